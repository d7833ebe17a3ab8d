// Terminals report a drag as the cells the pointer is in when it is sampled, so a
// fast stroke jumps cells: the line between two reports is filled in, as the pointer
// crossed it.
#include "editor/canvas_mouse.h"

#include <optional>

#include "console/console.h"
#include "editor/context.h"
#include "editor/line_walk.h"
#include "editor/main_loop.h"
#include "editor/screen_view.h"

namespace {

// The cell of the drawing a screen cell shows, or nothing (rows 24 and 25).
std::optional<ScreenPos> drawingCellAt(const Context& ctx, ScreenPos screen) {
    const int row = drawingRowOf(ctx, screen.row);
    if (row == 0 || screen.col < 1 || screen.col > CANVAS_COLS) return std::nullopt;
    return ScreenPos{row, screen.col};
}

void moveEditingPosition(Context& ctx, ScreenPos at) {
    ctx.session.state.cursorRow = at.row;
    ctx.session.state.cursorCol = at.col;
}

// p is a cell of the screen, as the terminal reports it.
void paintCell(Context& ctx, ScreenPos p) {
    const std::optional<ScreenPos> at = drawingCellAt(ctx, p);
    if (!at) return;
    moveEditingPosition(ctx, *at);
    if (!ctx.session.stroke.painted.insert({at->row, at->col}).second) return;
    ctx.document.canvas.write(at->row, at->col, ctx.session.state.penCell(ctx.session.state.brush));
}

void press(Context& ctx, ScreenPos on) {
    endStroke(ctx);
    const std::optional<ScreenPos> at = drawingCellAt(ctx, on);
    if (!at) return;
    MouseStroke& stroke = ctx.session.stroke;
    stroke.pressed = true;
    stroke.last = on;
    moveEditingPosition(ctx, *at);
}

// Every cell of the line from the last report to this one, both ends included.
void drag(Context& ctx, ScreenPos to) {
    MouseStroke& stroke = ctx.session.stroke;
    if (!stroke.pressed) return;
    if (!stroke.painting) {
        ctx.document.history.beginStep(); // with the editing position on the pressed cell
        stroke.painting = true;
    }
    walkLine(stroke.last, to, [&ctx](ScreenPos p) { paintCell(ctx, p); });
    stroke.last = to;
}

// Rows one turn of the wheel scrolls the view by.
constexpr int WHEEL_ROWS = 3;

// A turn of the wheel is reported as a press of its button.
bool wheel(Context& ctx, const MouseEvent& event) {
    if (event.kind != MouseEvent::Kind::Press) return false;
    if (event.button == MouseEvent::Button::WheelUp)
        scrollView(ctx, -WHEEL_ROWS);
    else if (event.button == MouseEvent::Button::WheelDown)
        scrollView(ctx, WHEEL_ROWS);
    else
        return false;
    return true;
}

} // namespace

void mouseOnCanvas(Context& ctx, const MouseEvent& event) {
    if (visiblePage() != canvasPage) return;
    if (wheel(ctx, event)) {
        showEditingPosition(ctx);
        return;
    }
    if (event.button != MouseEvent::Button::Left) return;
    const ScreenPos at{event.row, event.col};
    switch (event.kind) {
    case MouseEvent::Kind::Press:
        press(ctx, at);
        break;
    case MouseEvent::Kind::Drag:
        drag(ctx, at);
        break;
    case MouseEvent::Kind::Release:
        if (ctx.session.stroke.painting) drag(ctx, at);
        endStroke(ctx);
        break;
    }
    showEditingPosition(ctx);
}

void endStroke(Context& ctx) {
    MouseStroke& stroke = ctx.session.stroke;
    if (stroke.painting) ctx.document.history.endStep();
    stroke.pressed = false;
    stroke.painting = false;
    stroke.painted.clear();
}
