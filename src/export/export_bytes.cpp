#include "export/export_bytes.h"

#include "export/ansi_codes.h"

namespace {

void appendCellRecord(std::string& out, const ShadowCanvas& shadow, int row, int col) {
    // fgMap holds the colour plus 16 for a cell drawn blinking; the record takes
    // the plain colour from it and the blink from blinkMap, the field kept for it.
    const int fg = shadow.fgMap[row][col] & 15;
    out += ESC;
    out += '[' + std::to_string(row) + ';' + std::to_string(col) + 'H';
    out += ESC;
    out += '[' + ansiBackgroundCode(shadow.bgMap[row][col] & 7) + ansiForegroundCode(fg);
    out += shadow.blinkMap[row][col] == 1 ? ";5m" : "m";
    out += char(shadow.glyphMap[row][col]);
    out += ESC;
    out += "[0m";
}

} // namespace

std::string exportBytes(const ShadowCanvas& shadow, const std::string& resetPrefix) {
    std::string out = resetPrefix + 'm' + ESC + "[2J";
    for (int row = 1; row <= CANVAS_ROWS; ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            if (shadow.glyphMap[row][col] != 0) appendCellRecord(out, shadow, row, col);
        }
    }
    out += char(END_MARK);
    return out;
}

std::string exportBytes() {
    return exportBytes(shadowCanvas, editorState.ansiResetPrefix);
}
