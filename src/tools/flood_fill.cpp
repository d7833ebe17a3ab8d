/*
 * Fills the area around the editing position that matches its starting value, by whole cells or,
 * while the pixel tool is on, by half-cell pixels. Both ways return early when nothing would
 * change, and otherwise write inside one HistoryStep.
 */
#include "tools/flood_fill.h"

#include "editor/context.h"
#include "editor/flood_region.h"
#include "tools/pixel_tool.h"

namespace {

void fillCells(Context& ctx) {
    const EditorState& s = ctx.session.state;
    Canvas& canvas = ctx.document.canvas;
    const CanvasCell start = canvas.cell(s.cursorRow, s.cursorCol);
    const CanvasCell fill = s.penCell(s.brush);
    // The match test reads the canvas being written, so a filled cell must differ from start.
    if (fill == start) return;
    HistoryStep step(ctx.document);
    floodSpans(
        canvas.rows(), CANVAS_COLS, {s.cursorRow, s.cursorCol},
        [&](int row, int col) { return canvas.cell(row, col) == start; },
        [&](int row, int left, int right) {
            for (int col = left; col <= right; ++col) canvas.write(row, col, fill);
        });
}

void fillPixels(Context& ctx) {
    Document& doc = ctx.document;
    const PixelPos start = pixelCursor(ctx);
    const uint8_t from = pixelColour(doc, start);
    const auto colour = uint8_t(ctx.session.state.pen.colour);
    if (from == colour) return;
    // Two pixel rows per canvas row: 23 rows give 46. The region is complete before painting
    // starts, so painting cannot alter the match.
    const std::vector<FloodCell> region =
        floodRegion(2 * doc.canvas.rows(), CANVAS_COLS, {start.y, start.x}, [&](int y, int x) {
            return pixelColour(doc, {x, y}) == from;
        });
    bool gaveWay = false;
    {
        HistoryStep step(doc);
        for (const FloodCell& pixel : region)
            gaveWay |= paintPixel(doc, {pixel.col, pixel.row}, colour);
    }
    if (gaveWay) sayBrightPixelGaveWay(ctx);
}

} // namespace

void floodFill(Context& ctx) {
    if (pixelToolOn(ctx.session))
        fillPixels(ctx);
    else
        fillCells(ctx);
}
