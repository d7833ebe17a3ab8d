#include "format/export_bytes.h"

#include <vector>

#include "cell/style.h"
#include "format/ansi_codes.h"

namespace {

void appendCellRecord(std::string& out, const CanvasCell& cell, int row, int col) {
    out += ESC;
    out += '[' + std::to_string(row) + ';' + std::to_string(col) + 'H';
    out += ESC;
    out += '[';
    out += sgrBackground(cell.style.bg());
    out += ';';
    out += sgrForeground(cell.style.fg());
    out += cell.style.blink() ? ";5m" : "m";
    out += char(cell.glyph);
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

std::vector<std::string> prefixParameters(const std::string& resetPrefix) {
    std::vector<std::string> codes;
    const size_t open = resetPrefix.find('[');
    if (open == std::string::npos) return codes;
    size_t at = open + 1;
    for (;;) {
        const size_t end = resetPrefix.find(';', at);
        codes.push_back(resetPrefix.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos) return codes;
        at = end + 1;
    }
}

// Terminals give up on a rendition with too many parameters (tmux past about
// twenty, xterm about thirty) and then show none of it. Every Ctrl+B and Ctrl+F appends one, so a
// long prefix is cut to what is in force at its end: the background, bold, the
// foreground, each as the last code that set it left it.
std::string boundedPrefix(const std::string& resetPrefix) {
    const std::vector<std::string> codes = prefixParameters(resetPrefix);
    if (codes.size() <= HEADER_PARAMETERS_MAX) return resetPrefix;
    std::string background, foreground;
    bool bold = false;
    for (const std::string& code : codes) {
        if (code == "0" || code.empty()) {
            background.clear();
            foreground.clear();
            bold = false;
        } else if (code == "1") {
            bold = true;
        } else if (code == "22") {
            bold = false;
        } else if (code.size() == 2 && code[0] == '4') {
            background = code[1] == '9' ? "" : code;
        } else if (code.size() == 2 && code[0] == '3') {
            foreground = code[1] == '9' ? "" : code;
        }
    }
    std::string out = std::string{ESC} + "[0";
    if (!background.empty()) out += ";" + background;
    if (bold) out += ";1";
    if (!foreground.empty()) out += ";" + foreground;
    return out;
}

} // namespace

std::string exportBytes(const CellGrid& grid, const std::string& fullPrefix) {
    const std::string resetPrefix = boundedPrefix(fullPrefix);
    std::string out = resetPrefix + 'm' + ESC + "[2J";
    // Cell records set colours without a reset first, so a bold left on would make
    // the first written cell play bright while the canvas shows it normal.
    if (headerLeavesBold(resetPrefix)) out += std::string{ESC} + "[0m";
    for (int row = 1; row <= grid.rows(); ++row) {
        for (int col = 1; col <= grid.cols(); ++col) {
            const CanvasCell& cell = grid.cell(row, col);
            if (cell.written()) appendCellRecord(out, cell, row, col);
        }
    }
    out += char(END_MARK);
    return out;
}

bool drawingFitsScreenFile(const CellGrid& grid) {
    return grid.rows() <= CANVAS_ROWS;
}
