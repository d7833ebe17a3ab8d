// The cells of a screen whose glyph bytes other viewers act on as control codes
// instead of drawing them: bell, backspace, tab, line feed, vertical tab, form
// feed, carriage return (7-13), the end mark (26) and escape (27).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "format/load_screen.h"

struct ControlCell {
    int row;
    int col;
    int code;
    bool operator==(const ControlCell&) const = default;
};

std::vector<ControlCell> findControlCells(const LoadedScreen& screen);
std::vector<ControlCell> findControlCells(std::string_view file);

// One "row R, column C: code N" line per cell.
std::string describeControlCells(const std::vector<ControlCell>& cells);
