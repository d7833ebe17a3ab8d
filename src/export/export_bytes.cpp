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

// Whether the header's rendition ends with bold on: its parameters run from the
// reset, and a "1" from a bright Ctrl+F stays in force past the erase.
bool headerLeavesBold(const std::string& resetPrefix) {
    bool bold = false;
    size_t at = resetPrefix.find('[');
    while (at != std::string::npos) {
        const size_t end = resetPrefix.find(';', at + 1);
        const std::string code =
            resetPrefix.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        if (code == "1") bold = true;
        if (code == "0" || code == "22") bold = false;
        at = end;
    }
    return bold;
}

} // namespace

std::string exportBytes(const ShadowCanvas& canvas, const std::string& resetPrefix) {
    std::string out = resetPrefix + 'm' + ESC + "[2J";
    // Cell records set colours without a reset first, so a bold left on would make
    // the first written cell play bright while the canvas shows it normal.
    if (headerLeavesBold(resetPrefix)) out += std::string{ESC} + "[0m";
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
