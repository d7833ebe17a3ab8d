// The 59 keys that carry glyphs, in the order the help page draws the keyboard
// rows, and the glyph each of them types in the four glyph sets. Set 1 is the
// keyboard itself (blanks in the table); sets 2-4 hold code page 437 codes.
//
// Both tables are constant data, built when the program is compiled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int KEY_COUNT = 59;
inline constexpr int GLYPH_SET_COUNT = 4;

struct KeyLayout {
    // Character k-1 is the key of slot k (1-59).
    std::string_view keys;
    // Element k (1-59) holds character k of keys as a string; element 0 is unused.
    std::array<std::string_view, KEY_COUNT + 1> keyStrings;
};

// [set 1-4][slot 1-59] -> code 0-255, 0 = the key has no glyph in that set. Index 0
// of either dimension is unused.
using GlyphTable = std::array<std::array<uint8_t, KEY_COUNT + 1>, GLYPH_SET_COUNT + 1>;

extern const KeyLayout& keyLayout;
extern const GlyphTable& glyphTable;

// The slot (1-59) of the key string pollKey returned, or 0 when it is none of the 59
// key characters. Exact: lower-case letters give 0.
int keySlot(const std::string& key);
