// The one table between the two orders of the eight colours: the PC's, which the
// console, the drawing and the file's attribute bytes use (blue in bit 0, red in
// bit 2), and ANSI's, which terminals and SGR codes use (red in bit 0, blue in
// bit 2). Every translation between them, on screen or in a file, reads it here.
#pragma once

#include <array>

// The ANSI colour number (the digit of SGR 3x and 4x) of each PC colour 0-7: its
// three bits read backwards.
inline constexpr std::array<int, 8> ANSI_COLOUR_DIGIT = {0, 4, 2, 6, 1, 5, 3, 7};
