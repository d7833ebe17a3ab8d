// Text pasted into the terminal (a bracketed paste) as cells: its lines one under
// the other, in the pen's colours, for a float to hold. UTF-8 becomes code page 437
// as typing has it; a Tab is spaces to the next multiple of 8 of the line's own
// columns; CR LF, LF and CR end a line; other controls and characters code page 437
// lacks are left out. Lines are cut at 80 columns and at the drawing's row limit;
// a shorter line is filled out with cells never written.
#pragma once

#include <string_view>

#include "editor/clipboard.h"

CellBlock pastedCells(std::string_view utf8);
