/*
 * Replaces the connected area around the editing position, as whole cells or, with the pixel tool
 * on, as half-cell pixels. Either way returns before opening a history step when the new value
 * equals the old.
 */
#include "tools/flood_fill.h"

#include "editor/canvas.h"
#include "editor/flood_region.h"
#include "editor/history.h"
#include "editor/state.h"
#include "tools/pixel_tool.h"

namespace {

void fillCells() {
    const EditorState& s = editorState;
    const CanvasCell start = canvas.cell(s.cursorRow, s.cursorCol);
    const CanvasCell fill = penCell(s.brush);
    if (fill == start) return;
    HistoryStep step;
    // start is a copy, so the test keeps comparing with the old cell while spans are overwritten.
    floodSpans(
        canvas.rows(), CANVAS_COLS, {s.cursorRow, s.cursorCol},
        [&](int row, int col) { return canvas.cell(row, col) == start; },
        [&](int row, int left, int right) {
            for (int col = left; col <= right; ++col) canvas.write(row, col, fill);
        });
}

void fillPixels() {
    const PixelPos start = pixelCursor();
    const uint8_t from = pixelColour(start);
    const auto colour = uint8_t(editorState.pen.colour);
    if (from == colour) return;
    // The whole region is gathered before any painting, because painting one pixel can change the
    // colour of the other one in its cell.
    const std::vector<FloodCell> region =
        floodRegion(2 * canvas.rows(), CANVAS_COLS, {start.y, start.x}, [&](int y, int x) {
            return pixelColour({x, y}) == from;
        });
    bool gaveWay = false;
    {
        HistoryStep step;
        for (const FloodCell& pixel : region) gaveWay |= paintPixel({pixel.col, pixel.row}, colour);
    }
    if (gaveWay) sayBrightPixelGaveWay();
}

} // namespace

void floodFill() {
    if (pixelToolOn())
        fillPixels();
    else
        fillCells();
}
