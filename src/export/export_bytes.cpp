#include "export/export_bytes.h"

#include "export/ansi_codes.h"

namespace {

void appendCellRecord(std::string& out, const ShadowCanvas& canvas, int col, int row) {
    // A cell drawn blinking stores its colour plus 16; whether it blinks is told by
    // blinkMap alone, since the two can disagree after the foreground picker.
    const int fg = canvas.fgMap[col][row] & 15;
    out += ESC;
    out += '[' + std::to_string(row) + ';' + std::to_string(col) + 'H';
    out += ESC;
    out += '[' + ansiBackgroundCode(canvas.bgMap[col][row] & 7) + ansiForegroundCode(fg);
    out += canvas.blinkMap[col][row] == 1 ? ";5m" : "m";
    out += char(canvas.glyphMap[col][row]);
    out += ESC;
    out += "[0m";
}

} // namespace

std::string exportBytes(const ShadowCanvas& canvas, const std::string& resetPrefix) {
    std::string out = resetPrefix + 'm' + ESC + "[2J";
    for (int row = 1; row <= CANVAS_ROWS; ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            if (canvas.glyphMap[col][row] != 0) appendCellRecord(out, canvas, col, row);
        }
    }
    out += char(END_MARK);
    return out;
}

std::string exportBytes() {
    return exportBytes(shadowCanvas, editorState.ansiResetPrefix);
}
