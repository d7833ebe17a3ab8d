/*
 * Scans a loaded screen row by row, left to right, for written cells whose glyph code is in a
 * fixed set, and turns the hits into text.
 */
#include "viewer/control_check.h"

namespace {

bool actsAsControl(int code) {
    return (code >= 7 && code <= 13) || code == 26 || code == 27;
}

} // namespace

std::vector<ControlCell> findControlCells(const LoadedScreen& screen) {
    std::vector<ControlCell> cells;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            const CanvasCell& c = screen.at(row, col);
            if (c.written() && actsAsControl(c.glyph)) cells.push_back({row, col, c.glyph});
        }
    }
    return cells;
}

// The file is laid out first, so results are screen positions, not byte offsets.
std::vector<ControlCell> findControlCells(std::string_view file) {
    return findControlCells(loadScreen(file));
}

// No cells give an empty string.
std::string describeControlCells(const std::vector<ControlCell>& cells) {
    std::string out;
    for (const ControlCell& c : cells) {
        out += "row " + std::to_string(c.row) + ", column " + std::to_string(c.col) + ": code " +
               std::to_string(c.code) + "\n";
    }
    return out;
}
