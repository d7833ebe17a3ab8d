#include "viewer/control_check.h"

#include "viewer/screen_parser.h"

namespace {

bool actsAsControl(int code) {
    return (code >= 7 && code <= 13) || code == 26 || code == 27;
}

} // namespace

std::vector<ControlCell> findControlCells(std::string_view file) {
    std::vector<ControlCell> cells;
    for (const ScreenPiece& p : parseScreen(file)) {
        if (p.kind == ScreenPiece::Glyph && p.ofCell && actsAsControl(p.byte))
            cells.push_back({p.row, p.col, p.byte});
    }
    return cells;
}

std::string describeControlCells(const std::vector<ControlCell>& cells) {
    std::string out;
    for (const ControlCell& c : cells) {
        out += "row " + std::to_string(c.row) + ", column " + std::to_string(c.col) + ": code " +
               std::to_string(c.code) + "\n";
    }
    return out;
}
