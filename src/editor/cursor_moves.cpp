// The keys that move the editing position. The arrows wrap at the drawing's edge,
// the others stop there, so the editing position never leaves columns 1-80 and
// the drawing's rows; the view follows it (followEditingPosition).
#include <algorithm>

#include "console/console.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/screen_view.h"

void showEditingPosition(Context& ctx) {
    if (activePage() == canvasPage) {
        moveToEditingPosition(ctx);
        return;
    }
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveToEditingPosition(ctx);
}

void backToPen(Context& ctx) {
    if (activePage() == canvasPage) setStyle(ctx.session.state.penStyle());
    showEditingPosition(ctx);
}

void cursorUp(Context& ctx) {
    EditorState& s = ctx.session.state;
    s.cursorRow = s.cursorRow == 1 ? ctx.document.canvas.rows() : s.cursorRow - 1;
    showEditingPosition(ctx);
}

void cursorDown(Context& ctx) {
    EditorState& s = ctx.session.state;
    s.cursorRow = s.cursorRow == ctx.document.canvas.rows() ? 1 : s.cursorRow + 1;
    showEditingPosition(ctx);
}

void cursorLeft(Context& ctx) {
    EditorState& s = ctx.session.state;
    s.cursorCol = s.cursorCol == 1 ? CANVAS_COLS : s.cursorCol - 1;
    showEditingPosition(ctx);
}

void cursorRight(Context& ctx) {
    EditorState& s = ctx.session.state;
    s.cursorCol = s.cursorCol == CANVAS_COLS ? 1 : s.cursorCol + 1;
    showEditingPosition(ctx);
}

namespace {

// The view moves by as much as the editing position, where the drawing lets it, so
// the position keeps its screen row.
void moveByScreen(Context& ctx, int rows) {
    EditorState& s = ctx.session.state;
    const int target = std::clamp(s.cursorRow + rows, 1, ctx.document.canvas.rows());
    scrollView(ctx, target - s.cursorRow);
    s.cursorRow = target;
    showEditingPosition(ctx);
}

} // namespace

void pageUp(Context& ctx) {
    moveByScreen(ctx, -VIEW_ROWS);
}

void pageDown(Context& ctx) {
    moveByScreen(ctx, VIEW_ROWS);
}

void lineStart(Context& ctx) {
    ctx.session.state.cursorCol = 1;
    showEditingPosition(ctx);
}

void lineEnd(Context& ctx) {
    ctx.session.state.cursorCol = CANVAS_COLS;
    showEditingPosition(ctx);
}

void firstRow(Context& ctx) {
    ctx.session.state.cursorRow = 1;
    showEditingPosition(ctx);
}

void lastRow(Context& ctx) {
    ctx.session.state.cursorRow = ctx.document.canvas.rows();
    showEditingPosition(ctx);
}
