/*
 * Translates both ways between a cell and the two pixels stacked in it, bending a colour only when
 * both are bright and differ.
 */
#include "cell/half_blocks.h"

namespace {

constexpr uint8_t BLANK = 32;

bool bright(uint8_t colour) {
    return colour > 7;
}

} // namespace

HalfPixels pixelsOf(uint8_t glyph, uint8_t fg, uint8_t bg) {
    const auto colour = uint8_t(fg & 15);
    switch (glyph) {
    case UPPER_HALF:
        return {colour, bg};
    case LOWER_HALF:
        return {bg, colour};
    case FULL_BLOCK:
        return {colour, colour};
    default:
        return {bg, bg};
    }
}

PixelCell cellOfPixels(HalfPixels p, bool paintedUpper) {
    // Two pixels of 12 become a full block with 4 behind it, because 12 does not fit a background.
    if (p.upper == p.lower)
        return bright(p.upper) ? PixelCell{FULL_BLOCK, p.upper, uint8_t(p.upper - 8)}
                               : PixelCell{BLANK, p.upper, p.upper};
    if (!bright(p.lower)) return {UPPER_HALF, p.upper, p.lower};
    if (!bright(p.upper)) return {LOWER_HALF, p.lower, p.upper};
    // Both bright and different: the one not painted now goes to the background.
    if (paintedUpper) return {UPPER_HALF, p.upper, uint8_t(p.lower - 8), true};
    // Upper 9 under a freshly painted lower 12 gives ▄ in 12 on 1.
    return {LOWER_HALF, p.lower, uint8_t(p.upper - 8), true};
}
