/*
 * Makes the changes to the drawing's grid, with clear and resize built on write so that each lost
 * cell reaches the history and the canvas page is marked for redrawing.
 */
#include "editor/canvas.h"

#include <cassert>

#include "console/console.h"
#include "editor/history.h"
#include "editor/screen_view.h"
#include "editor/state.h"

namespace {

constexpr CanvasCell EMPTY_CELL{};

} // namespace

ShadowCanvas::ShadowCanvas(int rows) : CellGrid(CANVAS_COLS, rows) {
    assert(rows >= 1 && rows <= MAX_CANVAS_ROWS);
}

CanvasChange Canvas::write(int row, int col, CanvasCell after) {
    assert(after.style.fg() <= 15 && after.style.bg() <= 15);
    CanvasCell& stored = grid_.at(row, col);
    // stored refers into the grid, so the old cell must be copied into the change before the next
    // line overwrites it.
    const CanvasChange change{{row, col}, stored, after};
    stored = after;
    invalidateCanvasPage();
    history_.recordChange(change);
    return change;
}

void Canvas::clear() {
    HistoryStep step(history_); // one step, closed once the drawing is empty
    for (int r = 1; r <= rows(); ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            if (cell(r, c) != EMPTY_CELL) write(r, c, EMPTY_CELL);
    // Rows 1-23 are the composition's: they show the empty drawing.
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    setStyle(EMPTY_CELL.style);
    clearRows(VIEW_ROWS + 1, SCREEN_ROWS);
}

void Canvas::resize(int newRows) {
    assert(newRows >= 1 && newRows <= MAX_CANVAS_ROWS);
    HistoryStep step(history_); // the height and the cells it takes away, together
    for (int r = newRows + 1; r <= rows(); ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            if (cell(r, c) != EMPTY_CELL) write(r, c, EMPTY_CELL);
    // Shrinks last: going from 100 rows to 60, rows 61-100 must still exist while the loop records
    // their cells for undo.
    grid_.resize(newRows);
    invalidateCanvasPage();
}
