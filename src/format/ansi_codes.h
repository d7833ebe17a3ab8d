// The bytes every file format here is made of beyond its glyphs. The colour codes
// of the records are Style's (cell/style.h), shared with the whole-screen
// recolouring.
#pragma once

#include <cstdint>

#include "cell/style.h"

// Starts every escape sequence (and is the Esc key's code).
inline constexpr char ESC = 27;

// Readers stop at this byte where a cell record would begin.
inline constexpr uint8_t END_MARK = 26;
