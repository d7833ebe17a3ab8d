// Mirror images of code page 437 glyphs, for flipping a block: one table of pairs
// for each axis. A glyph without a partner is its own mirror image (a letter, ░, █).
#pragma once

#include <cstdint>

enum class FlipAxis : uint8_t {
    LeftRight, // columns reversed: ◄ becomes ►, ┌ becomes ┐
    TopBottom, // rows reversed: ▀ becomes ▄, ┌ becomes └
};

// The glyph that looks like `glyph` seen in a mirror along the axis.
uint8_t mirrorGlyph(uint8_t glyph, FlipAxis axis);
