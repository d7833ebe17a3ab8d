// The bytes of an exported screen, built from the drawing and the header's
// reset prefix as a value; writing them out is the save step's business.
//
// Layout, one run of bytes without line breaks:
//   header   ansiResetPrefix "m" ESC "[2J"; a prefix of more than
//            HEADER_PARAMETERS_MAX parameters is written as what is in force at
//            its end instead: ESC "[0", the last background, "1" when bold is on,
//            the last foreground (each only when set)
//   records  for each written cell in row order (the drawing's rows, then columns 1-80):
//            ESC "[" row ";" col "H"  ESC "[" background foreground ("m" | ";5m")
//            glyph (one raw byte, any value)  ESC "[0m"
//   END_MARK and nothing after it.
#pragma once

#include <cstddef>
#include <string>

#include "cell/grid.h"

inline constexpr size_t HEADER_PARAMETERS_MAX = 16;

std::string exportBytes(const CellGrid& grid, const std::string& resetPrefix);

// Whether the drawing is a whole screen file: one screen of rows. The bytes of a
// taller one hold its lower rows' records too (row numbers past 23), which this
// editor reads back but a screen of 25 rows cannot show: whoever saves in the
// screen format under a screen file's name asks here first.
bool drawingFitsScreenFile(const CellGrid& grid);
