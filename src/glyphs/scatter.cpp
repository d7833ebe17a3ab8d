#include "glyphs/scatter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "console/console.h"
#include "editor/context.h"
#include "editor/glyph_sets.h"
#include "editor/screen_view.h"
#include "format/ansi_codes.h"
#include "glyphs/help_page.h"
#include "glyphs/random.h"

namespace {

// Every key event but F1: F2-F10 and the arrows would draw over the prompts or the
// help page, or move the prompts' cursor.
constexpr unsigned HELD_DURING_SCATTER = (F_KEY_EVENTS | ARROW_EVENTS) & ~(1u << 1);

// A draw covers 0-99, or 0 to the last row for a drawing taller than that; only
// values on the drawing are kept. A drawing of up to 99 rows thus gets the cells a
// drawing of 23 rows gets, and more.
constexpr int DRAW_RANGE = 100;

int draw(ScatterRandom& random, int range) {
    return int(random.next() * range);
}

void showPrompts() {
    setPages(helpPage, helpPage);
    setColors(7, 0);
    clearScreen();
}

// Waits for a key with a glyph in the active set (letters count in either case),
// or for a lone Esc, which gives nothing. Every other key, the blank included, is
// dropped without a word.
std::optional<int> waitForGlyphKey(int glyphSet) {
    for (;;) {
        const Key key = waitKey();
        if (key.code == ESC) return std::nullopt;
        if (key.code == 0) continue;
        char ch = char(key.code);
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
        int slot = keySlot(std::string(1, ch));
        if (slot != 0 && glyphTable[glyphSet][slot] != 0) return slot;
    }
}

void placeSymbols(Context& ctx, long placements, int16_t scatterSeed, uint8_t glyph) {
    Canvas& canvas = ctx.document.canvas;
    const CanvasCell symbol = ctx.session.state.penCell(glyph);
    for (long i = 1; i <= placements; ++i) {
        ScreenPos at = scatterPosition(scatterSeed, canvas.rows());
        scatterSeed = int16_t(scatterSeed + 1); // wraps from 32767 to -32768
        // Drawn as a glyph, not a control: codes 28 and 29 of set 2 show as themselves.
        canvas.write(at.row, at.col, symbol);
    }
}

// The help page gets its text and key map back; a deferred F1 is honoured.
void restoreHelpPage(Context& ctx) {
    EditorState& s = ctx.session.state;
    drawHelpPage();
    drawKeyMap(s);
    setPages(canvasPage, canvasPage);
    setStyle(s.penStyle());
    moveToEditingPosition(ctx);
    finishHelpRedraw(s);
}

} // namespace

ScreenPos scatterPosition(int16_t seed, int rows) {
    ScatterRandom random(seed);
    for (;;) {
        // The column is drawn first.
        int col = draw(random, DRAW_RANGE);
        if (col < 1 || col > CANVAS_COLS) continue;
        int row = draw(random, std::max(DRAW_RANGE, rows + 1));
        if (row >= 1 && row <= rows) return {row, col};
    }
}

long scatterPlacements(double count) {
    if (!(count >= 1)) return 0;
    if (count >= double(SCATTER_SEED_PERIOD)) return SCATTER_SEED_PERIOD;
    return long(std::floor(count));
}

void scatterGlyphs(Context& ctx) {
    HistoryStep step(ctx.document); // every placement together
    EditorState& s = ctx.session.state;
    if (s.glyphSet == 1) return;
    s.helpBusy = 1;
    // Keys held meanwhile run at the next poll once it has ended, in the order they came.
    ModalKeys modal(HELD_DURING_SCATTER);

    showPrompts();
    std::optional<int> slot;
    std::optional<double> count = promptNumberOrCancel("Number of symbols to place");
    if (count) {
        putText("", true);
        putText("", true);
        putText("Press the key assigned to the symbol you wish to use", true);
        slot = waitForGlyphKey(s.glyphSet);
    }

    setPages(canvasPage, canvasPage);
    setStyle(s.penStyle());
    // Esc at either prompt leaves the drawing, and whether it was saved, as it was.
    if (slot) {
        uint8_t glyph = glyphTable[s.glyphSet][*slot];
        // At most (31 + 7) x 59 x 4, well inside 16 bits.
        auto scatterSeed = int16_t((s.penFg() + s.penBg()) * *slot * s.glyphSet);
        // Each symbol is the same glyph in the same colours, and positions repeat with
        // the seed: one period of seeds gives the canvas any larger count would.
        placeSymbols(ctx, scatterPlacements(*count), scatterSeed, glyph);
    }

    moveToEditingPosition(ctx);
    setCursorShape(1, 0, 7);
    restoreHelpPage(ctx);
}
