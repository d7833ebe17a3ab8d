// The one place the reader's tests and fuzz target put cells into the drawing: through
// the canvas's own write, as every command does.
#pragma once

#include <cstdint>

#include "editor/canvas.h"

inline void putShadowCell(int row, int col, uint8_t glyph, uint8_t fg, uint8_t bg, uint8_t blink) {
    canvas.write(row, col, CanvasCell{glyph, fg, bg, blink});
}
