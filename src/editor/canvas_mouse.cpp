// Terminals report a drag as the cells the pointer is in when it is sampled, so a
// fast stroke jumps cells: the line between two reports is filled in, as the pointer
// crossed it.
#include "editor/canvas_mouse.h"

#include <bitset>
#include <cstdlib>

#include "console/console.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/main_loop.h"
#include "editor/state.h"

namespace {

struct Stroke {
    bool pressed = false;  // a left press on the canvas, not yet released
    bool painting = false; // dragged since: the step is open
    ScreenPos last{1, 1};  // where the pointer was last reported
    std::bitset<CANVAS_ROWS * CANVAS_COLS> painted;
};

Stroke stroke;

bool onCanvas(ScreenPos p) {
    return p.row >= 1 && p.row <= CANVAS_ROWS && p.col >= 1 && p.col <= CANVAS_COLS;
}

void paintCell(ScreenPos p) {
    if (!onCanvas(p)) return;
    const auto i = std::size_t((p.row - 1) * CANVAS_COLS + (p.col - 1));
    editorState.cursorRow = p.row;
    editorState.cursorCol = p.col;
    if (stroke.painted[i]) return;
    stroke.painted.set(i);
    canvas.write(p.row, p.col, penCell(editorState.brush));
}

// Every cell of the line from one report to the next, both ends included.
void paintLine(ScreenPos from, ScreenPos to) {
    const int dRow = std::abs(to.row - from.row), dCol = std::abs(to.col - from.col);
    const int stepRow = from.row < to.row ? 1 : -1, stepCol = from.col < to.col ? 1 : -1;
    int error = dCol - dRow;
    for (ScreenPos p = from;;) {
        paintCell(p);
        if (p == to) return;
        const int twice = 2 * error;
        if (twice > -dRow) {
            error -= dRow;
            p.col += stepCol;
        }
        if (twice < dCol) {
            error += dCol;
            p.row += stepRow;
        }
    }
}

void press(ScreenPos at) {
    endStroke();
    if (!onCanvas(at)) return;
    stroke.pressed = true;
    stroke.last = at;
    editorState.cursorRow = at.row;
    editorState.cursorCol = at.col;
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

} // namespace

void mouseOnCanvas(const MouseEvent& event) {
    if (visiblePage() != canvasPage || event.button != MouseEvent::Button::Left) return;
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
    stroke.painted.reset();
}
