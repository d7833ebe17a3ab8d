// The two small values a drawing is made of: a position and a cell.
#pragma once

#include <cstdint>

#include "cell/style.h"

// A cell of a page or of the drawing: row first, as everywhere in the program.
struct ScreenPos {
    int row;
    int col;
    bool operator==(const ScreenPos&) const = default;
};

// One cell of a drawing: a code page 437 glyph in a style.
struct CanvasCell {
    uint8_t glyph = 0; // 0-255; 0: nothing written since the drawing was cleared
    Style style;
    bool written() const { return glyph != 0; }
    bool operator==(const CanvasCell&) const = default;
};
