#include "colour/recolour.h"

#include <string>

#include "colour/pickers.h"
#include "console/console.h"
#include "editor/ansi_colours.h"
#include "editor/state.h"

namespace {

constexpr int BLANK = 32;

// Rewrites one canvas cell as its glyph, whatever its code: a 12 or a 28 read back
// from the screen must not act as a control now.
void repaintCell(int row, int col, int ch, int fg, int bg) {
    moveCursor(row, col);
    setColors(fg, bg);
    putGlyph(uint8_t(ch));
}

// Hides the cursor while the scan moves it over the canvas.
void startScan() {
    setCursorShape(0);
}

void endScan() {
    moveCursor(editorState.cursorRow, editorState.cursorCol);
    setCursorShape(1, 0, 7);
    setColors(editorState.penFg, editorState.penBg);
    // Set again after the scan: an F2 while the menu waited may have cleared it.
    editorState.modified = 1;
}

// The prefix takes its parameters with the separator in front: ";44", ";1;31".
std::string backgroundCode(int bg) {
    return ";4" + std::to_string(ANSI_COLOUR_DIGIT[bg]);
}

std::string foregroundCode(int fg) {
    return ";" + ansiForegroundCode(fg);
}

} // namespace

void recolourBackground() {
    editorState.modified = 1;
    pickBackground();
    int bg = editorState.penBg;
    startScan();
    for (int r = 1; r <= CANVAS_ROWS; ++r) {
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            DecodedAttr cell = decodeAttr(readCellAttr(r, c));
            int fg = cell.foreground + 16 * cell.blink;
            repaintCell(r, c, readCellChar(r, c), fg, bg);
            shadowCanvas.fgMap[c][r] = uint8_t(fg);
            shadowCanvas.bgMap[c][r] = uint8_t(bg);
            if (cell.blink) shadowCanvas.blinkMap[c][r] = 1;
        }
    }
    editorState.ansiResetPrefix += backgroundCode(bg);
    endScan();
}

void recolourForeground() {
    editorState.modified = 1;
    pickForeground(FG_KEYS_UPPER);
    // The pen may carry blink (+16); the drawing is repainted in the plain colour.
    int fg = editorState.penFg & 15;
    startScan();
    for (int r = 1; r <= CANVAS_ROWS; ++r) {
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            int ch = readCellChar(r, c);
            if (ch == BLANK) continue;
            int bg = decodeAttr(readCellAttr(r, c)).background;
            repaintCell(r, c, ch, fg, bg);
            shadowCanvas.fgMap[c][r] = uint8_t(fg);
            shadowCanvas.bgMap[c][r] = uint8_t(bg);
            shadowCanvas.blinkMap[c][r] = 0;
        }
    }
    editorState.ansiResetPrefix += foregroundCode(fg);
    endScan();
}
