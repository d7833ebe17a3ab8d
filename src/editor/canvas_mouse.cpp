// Terminals report a drag as the cells the pointer is in when it is sampled, so a
// fast stroke jumps cells: the line between two reports is filled in, as the pointer
// crossed it.
#include "editor/canvas_mouse.h"

#include <optional>
#include <set>
#include <utility>

#include "console/console.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/line_walk.h"
#include "editor/main_loop.h"
#include "editor/screen_view.h"
#include "editor/state.h"

namespace {

struct Stroke {
    bool pressed = false;                  // a left press on the canvas, not yet released
    bool painting = false;                 // dragged since: the step is open
    ScreenPos last{1, 1};                  // where the pointer was last reported, on the screen
    std::set<std::pair<int, int>> painted; // drawing cells, (row, column)
};

Stroke stroke;

// The cell of the drawing a screen cell shows, or nothing (rows 24 and 25).
std::optional<ScreenPos> drawingCellAt(ScreenPos screen) {
    const int row = drawingRowOf(screen.row);
    if (row == 0 || screen.col < 1 || screen.col > CANVAS_COLS) return std::nullopt;
    return ScreenPos{row, screen.col};
}

// p is a cell of the screen, as the terminal reports it.
void paintCell(ScreenPos p) {
    const std::optional<ScreenPos> at = drawingCellAt(p);
    if (!at) return;
    editorState.cursorRow = at->row;
    editorState.cursorCol = at->col;
    if (!stroke.painted.insert({at->row, at->col}).second) return;
    canvas.write(at->row, at->col, penCell(editorState.brush));
}

// Every cell of the line from one report to the next, both ends included.
void paintLine(ScreenPos from, ScreenPos to) {
    walkLine(from, to, paintCell);
}

void press(ScreenPos on) {
    endStroke();
    const std::optional<ScreenPos> at = drawingCellAt(on);
    if (!at) return;
    stroke.pressed = true;
    stroke.last = on;
    editorState.cursorRow = at->row;
    editorState.cursorCol = at->col;
}

void drag(ScreenPos to) {
    if (!stroke.pressed) return;
    if (!stroke.painting) {
        beginStep(); // with the editing position on the pressed cell
        stroke.painting = true;
    }
    paintLine(stroke.last, to);
    stroke.last = to;
}

// Rows one turn of the wheel scrolls the view by.
constexpr int WHEEL_ROWS = 3;

// A turn of the wheel is reported as a press of its button.
bool wheel(const MouseEvent& event) {
    if (event.kind != MouseEvent::Kind::Press) return false;
    if (event.button == MouseEvent::Button::WheelUp)
        scrollView(-WHEEL_ROWS);
    else if (event.button == MouseEvent::Button::WheelDown)
        scrollView(WHEEL_ROWS);
    else
        return false;
    return true;
}

} // namespace

void mouseOnCanvas(const MouseEvent& event) {
    if (visiblePage() != canvasPage) return;
    if (wheel(event)) {
        showEditingPosition();
        return;
    }
    if (event.button != MouseEvent::Button::Left) return;
    const ScreenPos at{event.row, event.col};
    switch (event.kind) {
    case MouseEvent::Kind::Press:
        press(at);
        break;
    case MouseEvent::Kind::Drag:
        drag(at);
        break;
    case MouseEvent::Kind::Release:
        if (stroke.painting) drag(at);
        endStroke();
        break;
    }
    showEditingPosition();
}

void endStroke() {
    if (stroke.painting) endStep();
    forgetStroke();
}

void forgetStroke() {
    stroke.pressed = false;
    stroke.painting = false;
    stroke.painted.clear();
}
