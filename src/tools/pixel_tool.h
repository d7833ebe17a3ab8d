// The pixel tool: the drawing as 80 x 2H pixels, each cell an upper and a lower one
// drawn with half blocks (half_blocks.h). Up and Down move the pixel cursor half a
// cell, Left and Right a cell, stopping at the drawing's edge; Space paints the pixel
// in the pen's colour, Backspace and Ctrl+D in its background; a left drag paints
// along the pointer (half a cell high where the terminal reports pixels, both
// halves of a cell elsewhere). A key's pixel is one undo step, a drag another. Its
// cursor and stroke are the session's (PixelToolState).
#pragma once

#include <cstdint>

#include "editor/tool_state.h"

class Context;
class Document;
struct Session;

// Alt+H: on, or off again.
void togglePixelTool(Context& ctx);

bool pixelToolOn(const Session& session);

// Where the pixel cursor stands.
PixelPos pixelCursor(Context& ctx);

// The colour a pixel shows (0-15).
uint8_t pixelColour(const Document& doc, PixelPos p);

// Paints one pixel, without blink, as part of the step that is open. True when a
// bright pixel of the same cell had to take its normal colour to fit.
bool paintPixel(Document& doc, PixelPos p, uint8_t colour);

// Row 24's word that a bright pixel gave way, once for what was just painted.
void sayBrightPixelGaveWay(Context& ctx);
