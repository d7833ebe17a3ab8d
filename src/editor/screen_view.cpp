/*
 * Composes the canvas page from the drawing, the view's top row and the overlay, and keeps the
 * editing position in sight. View and Overlay only record a change and mark the page as out of
 * date; composeCanvasPage does the drawing later, when the console calls the composer set by
 * showDrawingOnCanvasPage. Scrolling goes through topWithin, so the view stays within the drawing.
 */
#include "editor/screen_view.h"

#include <algorithm>

#include "console/console.h"
#include "editor/context.h"
#include "editor/status_line.h"

namespace {

Cell& pageCell(PageCells& page, int row, int col) {
    return page[std::size_t((row - 1) * SCREEN_COLS + (col - 1))];
}

// Foreground and background change places; blink stays, a bright foreground gives
// its normal form as the background.
Cell reversed(Cell c) {
    const Style style = styleOfAttribute(c.attr);
    // The & 7 keeps the new background in 0-7: yellow on blue (14 on 1) becomes 1 on 6.
    return {c.ch, attributeOf({style.bg(), uint8_t(style.fg() & 7), style.blink()})};
}

// The view's top row as near to top as the drawing lets it be: the last screen
// row shows the drawing's last row at most.
int topWithin(const Document& doc, int top) {
    // A drawing of 60 rows allows tops 1 to 38. For one of 10 rows the difference is negative, and
    // the inner max keeps clamp's upper bound from falling below its lower one.
    return std::clamp(top, 1, std::max(1, doc.canvas.rows() - VIEW_ROWS + 1));
}

void setTopIfChanged(View& view, int top) {
    if (top != view.top()) view.setTop(top);
}

} // namespace

// Each change of what the page is composed from has it composed again.
void View::setTop(int row) {
    top_ = row;
    invalidateCanvasPage();
}

void Overlay::put(ScreenPos at, CanvasCell cell) {
    cells_.push_back({at, OverlayCell::Kind::replace, cell});
    invalidateCanvasPage();
}

void Overlay::highlight(ScreenPos at) {
    cells_.push_back({at, OverlayCell::Kind::highlight, CanvasCell{}});
    invalidateCanvasPage();
}

void Overlay::clear() {
    cells_.clear();
    invalidateCanvasPage();
}

int screenRowOf(const View& view, int drawingRow) {
    // With top 10, drawing row 32 is on screen row 23, and row 33 is out of view.
    const int row = drawingRow - view.top() + 1;
    return row >= 1 && row <= VIEW_ROWS ? row : 0;
}

int drawingRowOf(const Context& ctx, int screenRow) {
    if (screenRow < 1 || screenRow > VIEW_ROWS) return 0;
    const int row = ctx.session.state.view.top() + screenRow - 1;
    return row <= ctx.document.canvas.rows() ? row : 0;
}

void followEditingPosition(Context& ctx) {
    EditorState& s = ctx.session.state;
    // The row is brought into the drawing first, since the new top is worked out from it.
    s.cursorRow = std::clamp(s.cursorRow, 1, ctx.document.canvas.rows());
    const int top = s.view.top();
    // With top 1, row 24 asks for top 2, just enough to show it on the last screen row.
    const int wanted = s.cursorRow < top                ? s.cursorRow
                       : s.cursorRow >= top + VIEW_ROWS ? s.cursorRow - VIEW_ROWS + 1
                                                        : top;
    setTopIfChanged(s.view, topWithin(ctx.document, wanted));
    showDrawingRow(ctx);
}

void scrollView(Context& ctx, int rows) {
    EditorState& s = ctx.session.state;
    const int top = s.view.top();
    // Only the distance really scrolled counts: in 60 rows, 3 down from top 37 stops at 38, so the
    // editing position moves by 1.
    const int moved = topWithin(ctx.document, top + rows) - top;
    setTopIfChanged(s.view, top + moved);
    s.cursorRow += moved;
    followEditingPosition(ctx);
}

void moveToEditingPosition(Context& ctx) {
    followEditingPosition(ctx);
    const EditorState& s = ctx.session.state;
    const int row = screenRowOf(s.view, s.cursorRow);
    moveCursor(row != 0 ? row : 1, s.cursorCol);
}

Cell shownCell(CanvasCell cell) {
    return {cell.written() ? cell.glyph : uint8_t(' '), attributeOf(cell.style)};
}

void composeCanvasPage(const Context& ctx, PageCells& page) {
    const Canvas& canvas = ctx.document.canvas;
    for (int r = 1; r <= VIEW_ROWS; ++r) {
        const int row = drawingRowOf(ctx, r);
        for (int c = 1; c <= CANVAS_COLS; ++c)
            pageCell(page, r, c) = row != 0 ? shownCell(canvas.cell(row, c)) : Cell{};
    }
    const EditorState& s = ctx.session.state;
    for (const OverlayCell& o : s.overlay.cells()) {
        const int r = screenRowOf(s.view, o.at.row);
        if (r == 0 || o.at.col < 1 || o.at.col > CANVAS_COLS) continue;
        Cell& shown = pageCell(page, r, o.at.col);
        // A highlight reverses what the page cell holds by now, so after a replacement at the same
        // position it reverses the replacement.
        shown = o.kind == OverlayCell::Kind::replace ? shownCell(o.cell) : reversed(shown);
    }
}

void showDrawingOnCanvasPage(Context& ctx) {
    // The context is captured by reference, so each composition reads its current state.
    setCanvasComposer([&ctx](PageCells& page) { composeCanvasPage(ctx, page); });
}
