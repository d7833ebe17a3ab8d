#include "editor/canvas.h"

#include <cassert>

#include "console/console.h"
#include "editor/history.h"

Canvas canvas;
const ShadowCanvas& shadowCanvas = canvas.shadow();

namespace {

constexpr CanvasCell EMPTY_CELL{};

[[maybe_unused]] bool onCanvas(int row, int col) {
    return row >= 1 && row <= CANVAS_ROWS && col >= 1 && col <= CANVAS_COLS;
}

} // namespace

CanvasCell penCell(uint8_t glyph) {
    const EditorState& s = editorState;
    return {glyph, uint8_t(s.penFg()), uint8_t(s.penBg()), uint8_t(s.penBlink())};
}

CanvasCell Canvas::cell(int row, int col) const {
    assert(onCanvas(row, col));
    return {shadow_.glyphMap[row][col], shadow_.fgMap[row][col], shadow_.bgMap[row][col],
            shadow_.blinkMap[row][col]};
}

CanvasChange Canvas::write(int row, int col, CanvasCell after) {
    assert(onCanvas(row, col));
    assert(after.fg <= 31 && after.bg <= 7 && after.blink <= 1);
    const CanvasChange change{{row, col}, cell(row, col), after};
    {
        DrawElsewhere keep;
        setPages(canvasPage, visiblePage());
        setColors(after.fg, after.bg);
        moveCursor(row, col);
        putGlyph(after.glyph != 0 ? after.glyph : uint8_t(' '));
    }
    shadow_.glyphMap[row][col] = after.glyph;
    shadow_.fgMap[row][col] = after.fg;
    shadow_.bgMap[row][col] = after.bg;
    shadow_.blinkMap[row][col] = after.blink;
    recordChange(change);
    return change;
}

void Canvas::clear() {
    HistoryStep step; // one step, closed once the shadow canvas is empty
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            if (cell(r, c) != EMPTY_CELL) recordChange({{r, c}, cell(r, c), EMPTY_CELL});
    {
        DrawElsewhere keep;
        setPages(canvasPage, visiblePage());
        setColors(EMPTY_CELL.fg, EMPTY_CELL.bg);
        clearScreen();
    }
    resetShadow();
}

void Canvas::resetShadow() {
    for (int r = 1; r <= CANVAS_ROWS; ++r) {
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            shadow_.glyphMap[r][c] = EMPTY_CELL.glyph;
            shadow_.fgMap[r][c] = EMPTY_CELL.fg;
            shadow_.bgMap[r][c] = EMPTY_CELL.bg;
            shadow_.blinkMap[r][c] = EMPTY_CELL.blink;
        }
    }
}
