// Reads an exported screen as the run of pieces it is made of: the header's reset
// and erase, then per written cell a cursor position, a rendition and one glyph
// byte, then the end mark. The glyph is the byte right after a record's rendition,
// whatever its value, so a drawing's codes 26 and 27 stay glyphs; a byte 26 ends
// the screen only where a record would begin.
//
// Files from elsewhere read as the same pieces: a sequence of another kind becomes
// a Dropped piece, any other byte a loose glyph, so nothing but the sequences a
// screen is made of can come out of a parse.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct ScreenPiece {
    enum Kind {
        Erase,     // ESC[2J
        Position,  // ESC[row;colH, row 1-25, column 1-80
        Rendition, // ESC[...m with the codes 0, 1, 5, 30-37, 40-47 only
        Glyph,     // one byte to show as its code page 437 glyph
        Dropped,   // any other escape sequence, left out whole
    };
    Kind kind;
    int row = 0; // Position; for a cell's glyph, the cell
    int col = 0;
    std::vector<int> codes = {}; // Rendition
    uint8_t byte = 0;            // Glyph
    bool ofCell = false;         // Glyph: the glyph of a cell record (row and col set)
};

// The pieces up to the end mark (or the end of the bytes).
std::vector<ScreenPiece> parseScreen(std::string_view bytes);
