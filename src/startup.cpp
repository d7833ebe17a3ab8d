#include "startup.h"

#include <string>

#include "commands.h"
#include "console/console.h"
#include "editor/block_tool.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/screen_view.h"
#include "editor/status_line.h"
#include "files/keep_drawing.h"
#include "files/open_drawing.h"
#include "glyphs/help_page.h"
#include "screens/title_screen.h"

void startEditor(Context& ctx, Terminal& terminal, const DrawingFile& file) {
    attachConsole(terminal);
    // An ending with a float up keeps what the screen shows, the float stamped.
    onEnding([&ctx] { return keepUnsavedDrawing(ctx.document, floatOnView(ctx.session)); });
    showDrawingOnCanvasPage(ctx);
    showTitleScreen(ctx.document);
    setPages(canvasPage, canvasPage);
    ctx.document.canvas.clear();
    const std::string leftOut = openDrawing(ctx.document, file);
    drawHelpPage();
    setPages(canvasPage, canvasPage);
    setStyle(ctx.session.state.penStyle());
    drawStatusLine(ctx);
    registerKeyEvents(ctx);
    // Until the next key, as any notice.
    if (!leftOut.empty()) showNotice(ctx, leftOut, NoticeKind::warning);
    mainLoop(ctx, mainLoopKeys());
}
