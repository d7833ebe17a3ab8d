// The two small values the editor's records are made of: a position and a cell of
// the drawing.
#pragma once

#include <cstdint>

// A cell of a page or of the drawing: row first, as everywhere in the program.
struct ScreenPos {
    int row;
    int col;
    bool operator==(const ScreenPos&) const = default;
};

// One cell of the drawing.
struct CanvasCell {
    uint8_t glyph = 0; // 0-255; 0: nothing written since the canvas was cleared
    uint8_t fg = 7;    // 0-31: the colour, plus 16 when drawn blinking (as setColors)
    uint8_t bg = 0;    // 0-7
    uint8_t blink = 0; // the blink switch recorded for the export, 0 or 1
    bool operator==(const CanvasCell&) const = default;
};
