// F3-F6: choose the glyph set that typing, the help page and the scatter use.
#pragma once

class Context;

// Makes set n (1-4) the active one, redraws the help page's key map and the set
// digit of the status row, and leaves the canvas page showing (or the help page,
// when F1 came during the redraw).
void selectGlyphSet(Context& ctx, int n);
