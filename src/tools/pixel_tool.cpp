#include "tools/pixel_tool.h"

#include <optional>
#include <string>

#include "cell/half_blocks.h"
#include "console/console.h"
#include "editor/context.h"
#include "editor/line_walk.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/screen_view.h"
#include "editor/tools.h"

namespace {

int rowOf(PixelPos p) {
    return (p.y + 1) / 2;
}

bool upper(PixelPos p) {
    return p.y % 2 == 1;
}

void showStatus(Context& ctx) {
    const PixelPos cursor = ctx.session.pixel.cursor;
    setToolStatus(ctx, "PIXELS x " + std::to_string(cursor.x) + " y " + std::to_string(cursor.y) +
                           (upper(cursor) ? " upper" : " lower"));
}

// The editing position is the pixel cursor's cell.
void follow(Context& ctx) {
    const PixelPos cursor = ctx.session.pixel.cursor;
    ctx.session.state.cursorCol = cursor.x;
    ctx.session.state.cursorRow = rowOf(cursor);
    backToPen(ctx);
    showStatus(ctx);
}

// The editing position may have moved without the tool (typing, the wheel, a change
// of the drawing's rows, undo): the pixel cursor goes to its cell, keeping its half,
// and never stays below the drawing's last row.
void catchUp(Context& ctx) {
    const EditorState& s = ctx.session.state;
    PixelPos& cursor = ctx.session.pixel.cursor;
    if (rowOf(cursor) == s.cursorRow && cursor.x == s.cursorCol) return;
    cursor = {s.cursorCol, 2 * s.cursorRow - (upper(cursor) ? 1 : 0)};
    showStatus(ctx);
}

void moveCursor(Context& ctx, Arrow arrow) {
    catchUp(ctx);
    PixelPos& cursor = ctx.session.pixel.cursor;
    switch (arrow) {
    case Arrow::Up:
        if (cursor.y > 1) --cursor.y;
        break;
    case Arrow::Down:
        if (cursor.y < 2 * ctx.document.canvas.rows()) ++cursor.y;
        break;
    case Arrow::Left:
        if (cursor.x > 1) --cursor.x;
        break;
    case Arrow::Right:
        if (cursor.x < CANVAS_COLS) ++cursor.x;
        break;
    }
    follow(ctx);
}

// The word that a bright pixel gave way comes at the stroke's end, once: every report
// of the stroke is a key that would take a notice away.
void endPixelStroke(Context& ctx) {
    PixelToolState::Stroke& stroke = ctx.session.pixel.stroke;
    if (!stroke.on) return;
    stroke.on = false;
    ctx.document.history.endStep();
    if (stroke.gaveWay) sayBrightPixelGaveWay(ctx);
}

void paintOne(Context& ctx, uint8_t colour) {
    bool gaveWay = false;
    {
        HistoryStep step(ctx.document);
        gaveWay = paintPixel(ctx.document, ctx.session.pixel.cursor, colour);
    }
    if (gaveWay) sayBrightPixelGaveWay(ctx);
}

bool pixelKey(Context& ctx, const Key& key) {
    endPixelStroke(ctx);
    catchUp(ctx);
    switch (key.code) {
    case ' ':
        paintOne(ctx, uint8_t(ctx.session.state.pen.colour));
        return true;
    case 8: // Backspace
    case 4: // Ctrl+D
        paintOne(ctx, uint8_t(ctx.session.state.pen.background));
        return true;
    default:
        return false;
    }
}

// Where a report points, as a pixel (the upper one where only the cell is known).
std::optional<PixelPos> pixelAt(const Context& ctx, const MouseEvent& event) {
    const int row = drawingRowOf(ctx, event.row);
    if (row == 0 || event.col < 1 || event.col > CANVAS_COLS) return std::nullopt;
    return PixelPos{event.col, 2 * row - (event.half == MouseEvent::Half::Lower ? 0 : 1)};
}

void paintAlong(Context& ctx, PixelPos from, PixelPos to) {
    PixelToolState::Stroke& stroke = ctx.session.pixel.stroke;
    Document& doc = ctx.document;
    const uint8_t colour = uint8_t(ctx.session.state.pen.colour);
    bool gaveWay = false;
    // In cells, the line runs over cell rows and paints both halves of each.
    const auto unit = [&](PixelPos p) {
        return stroke.cellsOnly ? ScreenPos{rowOf(p), p.x} : ScreenPos{p.y, p.x};
    };
    walkLine(unit(from), unit(to), [&](ScreenPos at) {
        if (stroke.cellsOnly) {
            gaveWay |= paintPixel(doc, {at.col, 2 * at.row - 1}, colour);
            gaveWay |= paintPixel(doc, {at.col, 2 * at.row}, colour);
        } else {
            gaveWay |= paintPixel(doc, {at.col, at.row}, colour);
        }
    });
    stroke.gaveWay |= gaveWay;
}

// The left button is the tool's; the others (and every report while another page is
// shown) go on as usual.
bool pixelMouse(Context& ctx, const MouseEvent& event) {
    if (visiblePage() != canvasPage || event.button != MouseEvent::Button::Left) return false;
    PixelToolState::Stroke& stroke = ctx.session.pixel.stroke;
    const std::optional<PixelPos> at = pixelAt(ctx, event);
    if (event.kind == MouseEvent::Kind::Press) {
        endPixelStroke(ctx);
        if (!at) return true;
        ctx.document.history.beginStep();
        stroke = PixelToolState::Stroke{true, *at, event.half == MouseEvent::Half::Unknown, false};
        paintAlong(ctx, *at, *at);
    } else if (stroke.on && at) {
        paintAlong(ctx, stroke.last, *at);
        stroke.last = *at;
    }
    if (event.kind == MouseEvent::Kind::Release) endPixelStroke(ctx);
    if (at) {
        ctx.session.pixel.cursor = *at;
        follow(ctx);
    }
    return true;
}

void endPixelTool(Context& ctx) {
    endPixelStroke(ctx);
    wantPixelMouse(false);
}

const Tool PIXEL_TOOL{moveCursor, pixelKey, pixelMouse, endPixelTool};

} // namespace

void togglePixelTool(Context& ctx) {
    if (activeTool(ctx.session) == &PIXEL_TOOL) {
        endTool(ctx);
        return;
    }
    startTool(ctx, PIXEL_TOOL);
    ctx.session.pixel.cursor = {ctx.session.state.cursorCol, 2 * ctx.session.state.cursorRow - 1};
    wantPixelMouse(true);
    showStatus(ctx);
}

bool pixelToolOn(const Session& session) {
    return activeTool(session) == &PIXEL_TOOL;
}

PixelPos pixelCursor(Context& ctx) {
    catchUp(ctx);
    return ctx.session.pixel.cursor;
}

uint8_t pixelColour(const Document& doc, PixelPos p) {
    const CanvasCell cell = doc.canvas.cell(rowOf(p), p.x);
    const HalfPixels pixels = pixelsOf(cell.glyph, cell.style.fg(), cell.style.bg());
    return upper(p) ? pixels.upper : pixels.lower;
}

bool paintPixel(Document& doc, PixelPos p, uint8_t colour) {
    const int row = rowOf(p);
    const CanvasCell cell = doc.canvas.cell(row, p.x);
    HalfPixels pixels = pixelsOf(cell.glyph, cell.style.fg(), cell.style.bg());
    (upper(p) ? pixels.upper : pixels.lower) = colour;
    const PixelCell drawn = cellOfPixels(pixels, upper(p));
    doc.canvas.write(row, p.x, CanvasCell{drawn.glyph, {drawn.fg, drawn.bg, false}});
    return drawn.approximated;
}

void sayBrightPixelGaveWay(Context& ctx) {
    showNotice(ctx, "Two bright pixels cannot share a cell: the other one took its normal colour",
               NoticeKind::warning);
}
