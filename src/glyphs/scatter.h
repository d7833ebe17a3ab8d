// Ctrl+R: one glyph of the active set placed at random cells of the drawing. The
// help page serves as the prompt screen for the count and the key, and is drawn
// again afterwards.
#pragma once

#include <cstdint>

#include "cell/cell.h"

class Context;

// Positions repeat with the seed, which wraps after this many values: placing more
// symbols than this changes nothing more.
inline constexpr long SCATTER_SEED_PERIOD = 65536;

// Runs the scatter in glyph sets 2-4; in set 1 it does nothing. F2-F10
// and the arrows are held until it has ended, so nothing draws over its prompts or
// the help page; F1 is answered after it through helpPending. Esc at either prompt
// leaves without placing anything, modified as it was.
void scatterGlyphs(Context& ctx);

// The cell a symbol lands on for a seed in a drawing of rows rows: the first
// acceptable draws of a generator started with it.
ScreenPos scatterPosition(int16_t seed, int rows);

// How many symbols a count entered at the prompt places: its whole part, none
// below 1, and never more than one seed period.
long scatterPlacements(double count);
