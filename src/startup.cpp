#include "startup.h"

#include "commands.h"
#include "console/console.h"
#include "editor/canvas.h"
#include "editor/glyph_sets.h"
#include "editor/main_loop.h"
#include "editor/state.h"
#include "editor/status_line.h"
#include "glyphs/help_page.h"
#include "screens/title_screen.h"

void startEditor(Terminal& terminal) {
    attachConsole(terminal);
    resetEditorState();
    initGlyphSets();
    showTitleScreen();
    setPages(canvasPage, canvasPage);
    canvas.clear();
    drawHelpPage();
    setPages(canvasPage, canvasPage);
    setColors(editorState.penFg(), editorState.penBg());
    drawStatusLine();
    registerKeyEvents();
    mainLoop(controlKeys());
}
