// Half-block pixels: a cell seen as an upper and a lower pixel. ▀ shows its
// foreground above and its background below, ▄ the other way round, █ its
// foreground in both and any other glyph its background in both. Backgrounds are
// 0-7, so two different bright pixels cannot share a cell: the pixel not being
// painted then takes its normal-intensity colour.
#pragma once

#include <cstdint>

inline constexpr uint8_t UPPER_HALF = 223; // ▀
inline constexpr uint8_t LOWER_HALF = 220; // ▄
inline constexpr uint8_t FULL_BLOCK = 219; // █

struct HalfPixels {
    uint8_t upper; // colours 0-15
    uint8_t lower;
    bool operator==(const HalfPixels&) const = default;
};

struct PixelCell {
    uint8_t glyph;
    uint8_t fg;                // 0-15, never blinking
    uint8_t bg;                // 0-7
    bool approximated = false; // a bright pixel was made normal to fit
    bool operator==(const PixelCell&) const = default;
};

// The two pixels a cell shows (fg may carry the blink's 16; it is ignored).
HalfPixels pixelsOf(uint8_t glyph, uint8_t fg, uint8_t bg);

// The cell that shows the two pixels; paintedUpper says which one was just painted
// and so keeps its colour when the other has to give way.
PixelCell cellOfPixels(HalfPixels pixels, bool paintedUpper);
