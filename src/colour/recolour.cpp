#include "colour/recolour.h"

#include <string>

#include "cell/style.h"
#include "colour/pickers.h"
#include "console/console.h"
#include "editor/context.h"
#include "editor/screen_view.h"

namespace {

constexpr int BLANK = 32;

// Hides the cursor while the scan moves it over the canvas.
void startScan() {
    setCursorShape(0);
}

void endScan(Context& ctx) {
    moveToEditingPosition(ctx);
    setCursorShape(1, 0, 7);
    setStyle(ctx.session.state.penStyle());
}

// The prefix takes its parameters with the separator in front: ";44", ";1;31".
std::string backgroundCode(int bg) {
    return ";" + sgrBackground(bg);
}

std::string foregroundCode(int fg) {
    return ";" + sgrForeground(fg);
}

} // namespace

void recolourBackground(Context& ctx) {
    Canvas& canvas = ctx.document.canvas;
    HistoryStep step(ctx.document);
    if (!pickBackground(ctx)) return;
    int bg = ctx.session.state.penBg();
    startScan();
    for (int r = 1; r <= canvas.rows(); ++r) {
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            // Each cell keeps its glyph, its foreground and its blink.
            CanvasCell cell = canvas.cell(r, c);
            cell.style = cell.style.withBg(bg);
            canvas.write(r, c, cell);
        }
    }
    ctx.document.ansiResetPrefix += backgroundCode(bg);
    endScan(ctx);
}

void recolourForeground(Context& ctx) {
    Canvas& canvas = ctx.document.canvas;
    HistoryStep step(ctx.document);
    if (!pickForeground(ctx, FG_KEYS_UPPER)) return;
    // The drawing is repainted in the pen's colour, steady whatever the pen's blink.
    int fg = ctx.session.state.pen.colour;
    startScan();
    for (int r = 1; r <= canvas.rows(); ++r) {
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            // Cells that show a blank keep their colours, those never written too.
            CanvasCell cell = canvas.cell(r, c);
            if (cell.glyph == 0 || cell.glyph == BLANK) continue;
            cell.style = cell.style.withFg(fg).withBlink(false);
            canvas.write(r, c, cell);
        }
    }
    ctx.document.ansiResetPrefix += foregroundCode(fg);
    endScan(ctx);
}
