#include "startup.h"

#include "colour/status_line.h"
#include "commands.h"
#include "console/console.h"
#include "editor/main_loop.h"
#include "editor/state.h"
#include "screens/title_screen.h"

void startEditor(Terminal& terminal) {
    attachConsole(terminal);
    resetEditorState();
    showTitleScreen();
    setPages(canvasPage, canvasPage);
    setColors(7, 0);
    clearScreen();
    setPages(canvasPage, canvasPage);
    setColors(editorState.penFg, editorState.penBg);
    drawStatusLine();
    registerKeyEvents();
    mainLoop(controlKeys());
}
