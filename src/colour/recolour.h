// Ctrl+B and Ctrl+F: the whole drawing repainted on a new background or in a new
// foreground, cell by cell from the drawing's own cells, and the matching
// whole-screen colour appended to ansiResetPrefix for the export's header. Esc at
// the picker leaves without a change: canvas, prefix and modified as they were.
#pragma once

class Context;

// Ctrl+B: the background picker, then every canvas cell on the new background,
// each keeping its own glyph, foreground and blink (blank cells included).
void recolourBackground(Context& ctx);

// Ctrl+F: the foreground picker (upper-case keys only), then every non-blank
// canvas cell in the new colour, steady, on its own background.
void recolourForeground(Context& ctx);
