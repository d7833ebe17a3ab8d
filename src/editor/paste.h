// Text pasted into the terminal (a bracketed paste) as cells: its lines one under
// the other, in the pen's colours, for a float to hold. UTF-8 becomes code page 437
// as typing has it; a Tab is spaces to the next multiple of 8 of the line's own
// columns; CR LF, LF and CR end a line; other controls and characters code page 437
// lacks are left out. Lines are cut at 80 columns and at the drawing's row limit,
// and what was cut is counted; a shorter line is filled out with cells never written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/clipboard.h"

// What the float could not hold, counted as an opened file's notice counts it: the
// lines past the drawing's last row, and how far the widest line it kept went past
// column 80.
struct PasteLeftOut {
    std::size_t rowsBelow = 0;
    std::size_t columnsBeyond = 0;
    bool any() const { return rowsBelow > 0 || columnsBeyond > 0; }
};

struct PastedText {
    CellBlock cells;
    PasteLeftOut leftOut;
};

// The text's lines as cells in pen.
PastedText pastedCells(std::string_view utf8, Style pen);

// Row 24's word on what a paste left out ("Pasted: 8,000 rows below row 5,000 and
// 20 columns right of column 80 left out", the counts alone where that is too
// long), or "" when it left out nothing.
std::string pasteLeftOutNotice(const PasteLeftOut& leftOut);
