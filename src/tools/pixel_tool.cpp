#include "tools/pixel_tool.h"

#include <optional>
#include <string>

#include "cell/half_blocks.h"
#include "console/console.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/line_walk.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/screen_view.h"
#include "editor/state.h"
#include "editor/tools.h"

namespace {

PixelPos cursor{1, 1};

// A left drag: its step is open from the press to the release (or the next key).
struct PixelStroke {
    bool on = false;
    PixelPos last{1, 1};
    bool cellsOnly = false; // the terminal reports cells: both halves are painted
    bool gaveWay = false;   // a bright pixel gave way: said when the stroke ends
};
PixelStroke stroke;

int pixelRows() {
    return 2 * canvas.rows();
}

int rowOf(PixelPos p) {
    return (p.y + 1) / 2;
}

bool upper(PixelPos p) {
    return p.y % 2 == 1;
}

void showStatus() {
    setToolStatus("PIXELS x " + std::to_string(cursor.x) + " y " + std::to_string(cursor.y) +
                  (upper(cursor) ? " upper" : " lower"));
}

// The editing position is the pixel cursor's cell.
void follow() {
    editorState.cursorCol = cursor.x;
    editorState.cursorRow = rowOf(cursor);
    backToPen();
    showStatus();
}

// The editing position may have moved without the tool (typing, the wheel, a change
// of the drawing's rows, undo): the pixel cursor goes to its cell, keeping its half,
// and never stays below the drawing's last row.
void catchUp() {
    const EditorState& s = editorState;
    if (rowOf(cursor) == s.cursorRow && cursor.x == s.cursorCol) return;
    cursor = {s.cursorCol, 2 * s.cursorRow - (upper(cursor) ? 1 : 0)};
    showStatus();
}

void moveCursor(Arrow arrow) {
    catchUp();
    switch (arrow) {
    case Arrow::Up:
        if (cursor.y > 1) --cursor.y;
        break;
    case Arrow::Down:
        if (cursor.y < pixelRows()) ++cursor.y;
        break;
    case Arrow::Left:
        if (cursor.x > 1) --cursor.x;
        break;
    case Arrow::Right:
        if (cursor.x < CANVAS_COLS) ++cursor.x;
        break;
    }
    follow();
}

// The word that a bright pixel gave way comes at the stroke's end, once: every report
// of the stroke is a key that would take a notice away.
void endPixelStroke() {
    if (!stroke.on) return;
    stroke.on = false;
    endStep();
    if (stroke.gaveWay) sayBrightPixelGaveWay();
}

void paintOne(uint8_t colour) {
    bool gaveWay = false;
    {
        HistoryStep step;
        gaveWay = paintPixel(cursor, colour);
    }
    if (gaveWay) sayBrightPixelGaveWay();
}

bool pixelKey(const Key& key) {
    endPixelStroke();
    catchUp();
    switch (key.code) {
    case ' ':
        paintOne(uint8_t(editorState.pen.colour));
        return true;
    case 8: // Backspace
    case 4: // Ctrl+D
        paintOne(uint8_t(editorState.pen.background));
        return true;
    default:
        return false;
    }
}

// Where a report points, as a pixel (the upper one where only the cell is known).
std::optional<PixelPos> pixelAt(const MouseEvent& event) {
    const int row = drawingRowOf(event.row);
    if (row == 0 || event.col < 1 || event.col > CANVAS_COLS) return std::nullopt;
    return PixelPos{event.col, 2 * row - (event.half == MouseEvent::Half::Lower ? 0 : 1)};
}

void paintAlong(PixelPos from, PixelPos to) {
    const uint8_t colour = uint8_t(editorState.pen.colour);
    bool gaveWay = false;
    // In cells, the line runs over cell rows and paints both halves of each.
    const auto unit = [&](PixelPos p) {
        return stroke.cellsOnly ? ScreenPos{rowOf(p), p.x} : ScreenPos{p.y, p.x};
    };
    walkLine(unit(from), unit(to), [&](ScreenPos at) {
        if (stroke.cellsOnly) {
            gaveWay |= paintPixel({at.col, 2 * at.row - 1}, colour);
            gaveWay |= paintPixel({at.col, 2 * at.row}, colour);
        } else {
            gaveWay |= paintPixel({at.col, at.row}, colour);
        }
    });
    stroke.gaveWay |= gaveWay;
}

// The left button is the tool's; the others (and every report while another page is
// shown) go on as usual.
bool pixelMouse(const MouseEvent& event) {
    if (visiblePage() != canvasPage || event.button != MouseEvent::Button::Left) return false;
    const std::optional<PixelPos> at = pixelAt(event);
    if (event.kind == MouseEvent::Kind::Press) {
        endPixelStroke();
        if (!at) return true;
        beginStep();
        stroke = PixelStroke{true, *at, event.half == MouseEvent::Half::Unknown, false};
        paintAlong(*at, *at);
    } else if (stroke.on && at) {
        paintAlong(stroke.last, *at);
        stroke.last = *at;
    }
    if (event.kind == MouseEvent::Kind::Release) endPixelStroke();
    if (at) {
        cursor = *at;
        follow();
    }
    return true;
}

void endPixelTool() {
    endPixelStroke();
    wantPixelMouse(false);
}

const Tool PIXEL_TOOL{moveCursor, pixelKey, pixelMouse, endPixelTool};

} // namespace

void togglePixelTool() {
    if (activeTool() == &PIXEL_TOOL) {
        endTool();
        return;
    }
    startTool(PIXEL_TOOL);
    cursor = {editorState.cursorCol, 2 * editorState.cursorRow - 1};
    wantPixelMouse(true);
    showStatus();
}

bool pixelToolOn() {
    return activeTool() == &PIXEL_TOOL;
}

PixelPos pixelCursor() {
    catchUp();
    return cursor;
}

uint8_t pixelColour(PixelPos p) {
    const CanvasCell cell = canvas.cell(rowOf(p), p.x);
    const HalfPixels pixels = pixelsOf(cell.glyph, cell.style.fg(), cell.style.bg());
    return upper(p) ? pixels.upper : pixels.lower;
}

bool paintPixel(PixelPos p, uint8_t colour) {
    const int row = rowOf(p);
    const CanvasCell cell = canvas.cell(row, p.x);
    HalfPixels pixels = pixelsOf(cell.glyph, cell.style.fg(), cell.style.bg());
    (upper(p) ? pixels.upper : pixels.lower) = colour;
    const PixelCell drawn = cellOfPixels(pixels, upper(p));
    canvas.write(row, p.x, CanvasCell{drawn.glyph, {drawn.fg, drawn.bg, false}});
    return drawn.approximated;
}

void sayBrightPixelGaveWay() {
    showNotice("Two bright pixels cannot share a cell: the other one took its normal colour",
               NoticeKind::warning);
}
