/*
 * Changes rectangles of cells in the drawing, with each operation grouped into one history step.
 * Erasing, filling and painting go cell by cell through eachCell, where a new cell depends on
 * nothing but the old one. Flipping and boxing depend on other cells too, so they build a finished
 * copy first and hand it to stampCells. Real stamps and the float's preview share forEachStamped,
 * so both clip and skip cells alike.
 */
#include "editor/block_edits.h"

#include "cell/box_arms.h"
#include "editor/context.h"

namespace {

// Writes as it goes, so change must not look at neighbours: those above and to the left already
// hold their new values.
template <typename Change> void eachCell(Document& doc, const BlockRect& r, Change change) {
    HistoryStep step(doc);
    Canvas& canvas = doc.canvas;
    for (int row = r.from.row; row <= r.to.row; ++row)
        for (int col = r.from.col; col <= r.to.col; ++col)
            canvas.write(row, col, change(canvas.cell(row, col), row, col));
}

// row and col are the neighbour's, dRow and dCol the direction taken to reach it. A neighbour
// outside the drawing has no arm.
Line armTowards(const Canvas& canvas, int row, int col, int dRow, int dCol) {
    if (row < 1 || row > canvas.rows() || col < 1 || col > CANVAS_COLS) return Line::None;
    const Arms arms = armsOf(canvas.cell(row, col).glyph);
    if (dRow < 0) return arms.down; // the neighbour above reaches down to us
    if (dRow > 0) return arms.up;
    return dCol < 0 ? arms.right : arms.left;
}

// A cell's arms that a neighbour meets with its own: a line that ends in the cell
// reaches no further.
Arms connectedArms(const Canvas& canvas, int row, int col) {
    // With a line coming from the left and nothing to the right, a horizontal glyph keeps its left
    // arm and loses its right one, so a box edge through it gets a tee, not a cross.
    Arms arms = armsOf(canvas.cell(row, col).glyph);
    if (armTowards(canvas, row - 1, col, -1, 0) == Line::None) arms.up = Line::None;
    if (armTowards(canvas, row + 1, col, 1, 0) == Line::None) arms.down = Line::None;
    if (armTowards(canvas, row, col - 1, 0, -1) == Line::None) arms.left = Line::None;
    if (armTowards(canvas, row, col + 1, 0, 1) == Line::None) arms.right = Line::None;
    return arms;
}

// The box's own arms in an edge cell.
Arms boxArms(const BlockRect& r, int row, int col) {
    Arms arms;
    // For rows 2-4 and columns 5-9, cell (2,5) gets down and right, (3,5) up and down, (3,7)
    // nothing. A one-row block becomes a plain line, a single cell gets no arms.
    if (col == r.from.col || col == r.to.col) {
        if (row > r.from.row) arms.up = Line::Single;
        if (row < r.to.row) arms.down = Line::Single;
    }
    if (row == r.from.row || row == r.to.row) {
        if (col > r.from.col) arms.left = Line::Single;
        if (col < r.to.col) arms.right = Line::Single;
    }
    return arms;
}

} // namespace

void eraseCells(Document& doc, const BlockRect& r) {
    eachCell(doc, r, [](CanvasCell, int, int) { return CanvasCell{}; });
}

void fillCells(Context& ctx, const BlockRect& r) {
    const CanvasCell fill = ctx.session.state.penCell(ctx.session.state.brush);
    eachCell(ctx.document, r, [fill](CanvasCell, int, int) { return fill; });
}

void paintCells(Context& ctx, const BlockRect& r) {
    const EditorState& s = ctx.session.state;
    eachCell(ctx.document, r, [&s](CanvasCell cell, int, int) {
        return cell.glyph == 0 ? cell : s.penCell(cell.glyph);
    });
}

void flipCells(Document& doc, const BlockRect& r, bool leftRight) {
    // The copy is needed because writing in place would overwrite cells whose mirror images are
    // still to be read.
    const CellBlock turned = flipped(copyCells(doc.canvas, r.from, r.rows(), r.cols()), leftRight);
    stampCells(doc, turned, r.from, false);
}

void drawBox(Context& ctx, const BlockRect& r) {
    const Canvas& canvas = ctx.document.canvas;
    // Decided from the drawing as it was, before any edge cell changes.
    CellBlock joined = copyCells(canvas, r.from, r.rows(), r.cols());
    for (int row = r.from.row; row <= r.to.row; ++row)
        for (int col = r.from.col; col <= r.to.col; ++col) {
            const Arms added = boxArms(r, row, col);
            // Inner cells keep their copied value and are stamped back unchanged.
            if (added.empty()) continue;
            CanvasCell& cell = joined.at(row - r.from.row + 1, col - r.from.col + 1);
            cell = ctx.session.state.penCell(joinArms(connectedArms(canvas, row, col), added));
        }
    stampCells(ctx.document, joined, r.from, false);
}

bool seeThrough(const CanvasCell& cell) {
    return cell.glyph == 0 || cell.glyph == ' ';
}

namespace {

// Calls put(row, col, cell) for each cell a stamp of cells at `at` writes into a
// drawing of rows rows.
template <typename Put>
void forEachStamped(const CellBlock& cells, ScreenPos at, bool seeThroughOn, int rows, Put put) {
    for (int r = 1; r <= cells.rows; ++r) {
        const int row = at.row + r - 1;
        // Three rows stamped at row 4999 of 5000 write rows 4999 and 5000. Nothing checks the top
        // or left, so at must be 1 or more both ways.
        if (row > rows) break;
        for (int c = 1; c <= cells.cols && at.col + c - 1 <= CANVAS_COLS; ++c) {
            const CanvasCell& cell = cells.at(r, c);
            if (seeThroughOn && seeThrough(cell)) continue;
            put(row, at.col + c - 1, cell);
        }
    }
}

} // namespace

void stampCells(Document& doc, const CellBlock& cells, ScreenPos at, bool seeThroughOn) {
    HistoryStep step(doc);
    Canvas& canvas = doc.canvas;
    forEachStamped(
        cells, at, seeThroughOn, canvas.rows(),
        [&canvas](int row, int col, const CanvasCell& cell) { canvas.write(row, col, cell); });
}

ShadowCanvas stampedCopy(const ShadowCanvas& drawing, const PlacedBlock& block) {
    ShadowCanvas copy = drawing;
    forEachStamped(block.cells, block.at, block.seeThroughOn, copy.rows(),
                   [&copy](int row, int col, const CanvasCell& cell) { copy.set(row, col, cell); });
    return copy;
}
