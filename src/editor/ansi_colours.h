// The mapping from the editor's colour numbers (PC order: blue in bit 0, red in
// bit 2) to ANSI colour codes (red in bit 0, blue in bit 2). The export writes its
// cell records with it, and the whole-screen recolouring the parameters it appends
// to the header's reset sequence, so both agree on every colour.
#pragma once

#include <array>
#include <string>

// The ANSI digit of each PC colour 0-7: its three bits read backwards.
inline constexpr std::array<int, 8> ANSI_COLOUR_DIGIT = {0, 4, 2, 6, 1, 5, 3, 7};

// "4" and the digit and ";" for a background 0-7, e.g. "44;" for blue.
std::string ansiBackgroundCode(int bg);

// "3" and the digit for a colour 0-7, "1;3" and the digit for 8-15 (bold plus
// colour); no trailing separator.
std::string ansiForegroundCode(int fg);
