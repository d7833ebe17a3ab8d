// Picking a cell's colours and glyph: Alt+P at the editing position, a right click
// on the clicked cell. The pen takes the cell's foreground, background and blink,
// the brush its glyph (a cell never written leaves the brush as it was); row 24
// says what was picked.
#pragma once

#include "cell/cell.h"

class Context;

void pickCellAt(Context& ctx, ScreenPos at);

// Alt+P.
void pickCell(Context& ctx);
