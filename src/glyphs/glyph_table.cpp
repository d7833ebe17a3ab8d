/*
 * Runs a modal loop that redraws the whole table, waits for one key and moves a local choice until
 * Enter or Esc. Drawing and mouse hits share the same grid constants, so a click maps back to the
 * glyph drawn there. Editor state is only read while the loop runs; a glyph is typed after the
 * canvas is back.
 */
#include "glyphs/glyph_table.h"

#include <string>

#include "console/console.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/typing.h"
#include "format/ansi_codes.h"

namespace {

constexpr int FIRST_ROW = 4; // glyph 0 at the top left
constexpr int FIRST_COL = 9;
constexpr int SPACING = 4; // columns between two glyphs of a row
constexpr int SIDE = 16;

int rowOf(int glyph) {
    return FIRST_ROW + glyph / SIDE;
}

// Glyph 65 is in grid row 4, column 1, so it lands on screen row 8, column 13.
int colOf(int glyph) {
    return FIRST_COL + SPACING * (glyph % SIDE);
}

void drawTable(const EditorState& s, int chosen) {
    setPages(glyphTablePage, glyphTablePage);
    setColors(7, 0);
    clearScreen();
    moveCursor(2, 9);
    putText("GLYPHS   arrows or a click choose   Enter types it   Esc leaves");
    for (int glyph = 0; glyph < 256; ++glyph) {
        moveCursor(rowOf(glyph), colOf(glyph));
        // The mask keeps the background within 0-7: pen colour 12 gives background 4.
        if (glyph == chosen)
            setColors(s.penBg(), s.pen.colour & 7);
        else
            setStyle(s.penStyle());
        putGlyph(uint8_t(glyph));
    }
    setColors(7, 0);
    moveCursor(FIRST_ROW + SIDE + 1, 9);
    putText("Glyph " + std::to_string(chosen) + "  ");
    moveCursor(rowOf(chosen), colOf(chosen));
}

// The choice after an arrow, wrapping within its row or column.
int stepped(int chosen, uint8_t scanCode) {
    const int row = chosen / SIDE, col = chosen % SIDE;
    switch (scanCode) {
    case scan::UP:
        // Adding SIDE before the remainder keeps it from going negative: row 0 steps up to row 15.
        return (row + SIDE - 1) % SIDE * SIDE + col;
    case scan::DOWN:
        return (row + 1) % SIDE * SIDE + col;
    case scan::LEFT:
        return row * SIDE + (col + SIDE - 1) % SIDE;
    case scan::RIGHT:
        return row * SIDE + (col + 1) % SIDE;
    default:
        return chosen;
    }
}

} // namespace

std::optional<uint8_t> glyphAtCell(int row, int col) {
    const int r = row - FIRST_ROW, c = col - FIRST_COL;
    // Only the glyph's own column counts, not the gaps: column 13 is grid column 1, column 14 is
    // nothing.
    if (r < 0 || r >= SIDE || c < 0 || c % SPACING != 0 || c / SPACING >= SIDE) return std::nullopt;
    return uint8_t(r * SIDE + c / SPACING);
}

void openGlyphTable(Context& ctx) {
    ModalKeys modal(F_KEY_EVENTS, ARROW_EVENTS);
    int chosen = ctx.session.state.brush;
    // Stays empty on Esc, which tells the two ways out of the loop apart.
    std::optional<uint8_t> typed;
    for (;;) {
        drawTable(ctx.session.state, chosen);
        const Key key = waitKey();
        if (key.isMouse()) {
            const MouseEvent& m = key.mouse;
            if (m.button == MouseEvent::Button::Left && m.kind == MouseEvent::Kind::Press)
                if (const std::optional<uint8_t> glyph = glyphAtCell(m.row, m.col)) chosen = *glyph;
            continue;
        }
        if (key.code == '\r') {
            typed = uint8_t(chosen);
            break;
        }
        if (key.code == ESC) break;
        if (key.code == 0) chosen = stepped(chosen, key.scan);
    }
    // The canvas page and the pen must be back before typing, or the glyph would go to the table's
    // page.
    setPages(canvasPage, canvasPage);
    backToPen(ctx);
    if (typed) typeGlyph(ctx, *typed);
}
