// Alt+F: fills, from the editing position, every cell 4-connected to it that holds
// the same glyph in the same colours, with the brush glyph in the pen's colours; with
// the pixel tool on, the connected pixels of the pixel cursor's colour, in the pen's
// colour. One undo step, without recursion (flood_region.h).
#pragma once

class Context;

void floodFill(Context& ctx);
