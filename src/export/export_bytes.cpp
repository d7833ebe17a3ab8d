#include "export/export_bytes.h"

#include "export/ansi_codes.h"

namespace {

void appendCellRecord(std::string& out, const ShadowCanvas& shadow, int row, int col) {
    // fgMap holds the colour plus 16 for a cell drawn blinking; the record takes
    // the plain colour from it and the blink from blinkMap, the field kept for it.
    const int fg = shadow.fgMap(row, col) & 15;
    out += ESC;
    out += '[' + std::to_string(row) + ';' + std::to_string(col) + 'H';
    out += ESC;
    out += '[' + ansiBackgroundCode(shadow.bgMap(row, col) & 7) + ansiForegroundCode(fg);
    out += shadow.blinkMap(row, col) == 1 ? ";5m" : "m";
    out += char(shadow.glyphMap(row, col));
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

std::string exportBytes(const ShadowCanvas& shadow, const std::string& resetPrefix) {
    std::string out = resetPrefix + 'm' + ESC + "[2J";
    // Cell records set colours without a reset first, so a bold left on would make
    // the first written cell play bright while the canvas shows it normal.
    if (headerLeavesBold(resetPrefix)) out += std::string{ESC} + "[0m";
    for (int row = 1; row <= shadow.rows(); ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            if (shadow.glyphMap(row, col) != 0) appendCellRecord(out, shadow, row, col);
        }
    }
    out += char(END_MARK);
    return out;
}

std::string exportBytes() {
    return exportBytes(shadowCanvas, editorState.ansiResetPrefix);
}

bool drawingFitsScreenFile(const ShadowCanvas& shadow) {
    return shadow.rows() <= CANVAS_ROWS;
}

bool drawingFitsScreenFile() {
    return drawingFitsScreenFile(shadowCanvas);
}
