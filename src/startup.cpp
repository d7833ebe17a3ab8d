#include "startup.h"

#include <string>

#include "commands.h"
#include "console/console.h"
#include "editor/block_tool.h"
#include "editor/canvas.h"
#include "editor/glyph_sets.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "editor/status_line.h"
#include "files/keep_drawing.h"
#include "files/open_drawing.h"
#include "glyphs/help_page.h"
#include "screens/title_screen.h"

void startEditor(Terminal& terminal, const DrawingFile& file) {
    attachConsole(terminal);
    // An ending with a float up keeps what the screen shows, the float stamped.
    onEnding([] { return keepUnsavedDrawing(floatOnView()); });
    resetEditorState();
    showTitleScreen();
    setPages(canvasPage, canvasPage);
    canvas.clear();
    const std::string leftOut = openDrawing(file);
    drawHelpPage();
    setPages(canvasPage, canvasPage);
    setStyle(editorState.penStyle());
    drawStatusLine();
    registerKeyEvents();
    // Until the next key, as any notice.
    if (!leftOut.empty()) showNotice(leftOut, NoticeKind::warning);
    mainLoop(mainLoopKeys());
}
