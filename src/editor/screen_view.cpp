#include "editor/screen_view.h"

#include <algorithm>

#include "console/console.h"
#include "editor/canvas.h"
#include "editor/state.h"
#include "editor/status_line.h"

namespace {

Cell& pageCell(PageCells& page, int row, int col) {
    return page[std::size_t((row - 1) * SCREEN_COLS + (col - 1))];
}

// Foreground and background change places; blink stays, a bright foreground gives
// its normal form as the background.
Cell reversed(Cell c) {
    const Style style = styleOfAttribute(c.attr);
    return {c.ch, attributeOf({style.bg(), uint8_t(style.fg() & 7), style.blink()})};
}

// The view's top row as near to top as the drawing lets it be: the last screen
// row shows the drawing's last row at most.
int topWithin(int top) {
    return std::clamp(top, 1, std::max(1, canvas.rows() - VIEW_ROWS + 1));
}

void setTopIfChanged(int top) {
    if (top != editorState.view.top()) editorState.view.setTop(top);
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

int screenRowOf(int drawingRow) {
    const int row = drawingRow - editorState.view.top() + 1;
    return row >= 1 && row <= VIEW_ROWS ? row : 0;
}

int drawingRowOf(int screenRow) {
    if (screenRow < 1 || screenRow > VIEW_ROWS) return 0;
    const int row = editorState.view.top() + screenRow - 1;
    return row <= canvas.rows() ? row : 0;
}

void followEditingPosition() {
    EditorState& s = editorState;
    s.cursorRow = std::clamp(s.cursorRow, 1, canvas.rows());
    const int top = s.view.top();
    const int wanted = s.cursorRow < top                ? s.cursorRow
                       : s.cursorRow >= top + VIEW_ROWS ? s.cursorRow - VIEW_ROWS + 1
                                                        : top;
    setTopIfChanged(topWithin(wanted));
    showDrawingRow();
}

void scrollView(int rows) {
    EditorState& s = editorState;
    const int top = s.view.top();
    const int moved = topWithin(top + rows) - top;
    setTopIfChanged(top + moved);
    s.cursorRow += moved;
    followEditingPosition();
}

void moveToEditingPosition() {
    followEditingPosition();
    const int row = screenRowOf(editorState.cursorRow);
    moveCursor(row != 0 ? row : 1, editorState.cursorCol);
}

Cell shownCell(CanvasCell cell) {
    return {cell.written() ? cell.glyph : uint8_t(' '), attributeOf(cell.style)};
}

void composeCanvasPage(PageCells& page) {
    for (int r = 1; r <= VIEW_ROWS; ++r) {
        const int row = drawingRowOf(r);
        for (int c = 1; c <= CANVAS_COLS; ++c)
            pageCell(page, r, c) = row != 0 ? shownCell(canvas.cell(row, c)) : Cell{};
    }
    for (const OverlayCell& o : editorState.overlay.cells()) {
        const int r = screenRowOf(o.at.row);
        if (r == 0 || o.at.col < 1 || o.at.col > CANVAS_COLS) continue;
        Cell& shown = pageCell(page, r, o.at.col);
        shown = o.kind == OverlayCell::Kind::replace ? shownCell(o.cell) : reversed(shown);
    }
}

void showDrawingOnCanvasPage() {
    setCanvasComposer(composeCanvasPage);
}
