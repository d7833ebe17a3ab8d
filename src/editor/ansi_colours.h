// ANSI colour codes for the editor's colours, from the one table of the two colour
// orders (console/colour_order.h). The export writes its cell records with them, and
// the whole-screen recolouring the parameters it appends to the header's reset
// sequence, so both agree on every colour.
#pragma once

#include <string>

#include "console/colour_order.h"

// "4" and the digit and ";" for a background 0-7, e.g. "44;" for blue.
std::string ansiBackgroundCode(int bg);

// "3" and the digit for a colour 0-7, "1;3" and the digit for 8-15 (bold plus
// colour); no trailing separator.
std::string ansiForegroundCode(int fg);
