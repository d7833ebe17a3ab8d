// Ctrl+B and Ctrl+F: the whole drawing repainted on a new background or in a new
// foreground, read back cell by cell from the canvas page, and the matching
// whole-screen colour appended to ansiResetPrefix for the export's header. Esc at
// the picker leaves without a change: canvas, prefix and modified as they were.
#pragma once

// Ctrl+B: the background picker, then every canvas cell on the new background,
// each keeping its own foreground and blink (blank cells included, read back from
// the cell like the others).
void recolourBackground();

// Ctrl+F: the foreground picker (upper-case keys only), then every non-blank
// canvas cell in the new colour, steady, on its own background.
void recolourForeground();
