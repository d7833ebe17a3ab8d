/*
 * Finds a glyph's mirror image by searching the pair table of the requested axis. The tables are
 * separate because a glyph can have a different partner on each axis: 98 (b) becomes 100 (d) left
 * to right but 112 (p) top to bottom.
 */
#include "cell/mirror.h"

#include <array>
#include <span>
#include <utility>

namespace {

using Pair = std::pair<uint8_t, uint8_t>;

// Left and right swap; up and down stay.
constexpr std::array<Pair, 25> LEFT_RIGHT{{
    {16, 17},   // ► ◄
    {26, 27},   // → ←
    {40, 41},   // ( )
    {47, 92},   // / '\'
    {60, 62},   // < >
    {91, 93},   // [ ]
    {98, 100},  // b d
    {112, 113}, // p q
    {123, 125}, // { }
    {169, 170}, // ⌐ ¬
    {174, 175}, // « »
    {180, 195}, // ┤ ├
    {181, 198}, // ╡ ╞
    {182, 199}, // ╢ ╟
    {183, 214}, // ╖ ╓
    {184, 213}, // ╕ ╒
    {185, 204}, // ╣ ╠
    {187, 201}, // ╗ ╔
    {188, 200}, // ╝ ╚
    {189, 211}, // ╜ ╙
    {190, 212}, // ╛ ╘
    {191, 218}, // ┐ ┌
    {192, 217}, // └ ┘
    {221, 222}, // ▌ ▐
    {242, 243}, // ≥ ≤
}};

// Up and down swap; left and right stay.
constexpr std::array<Pair, 20> TOP_BOTTOM{{
    {24, 25},   // ↑ ↓
    {30, 31},   // ▲ ▼
    {33, 173},  // ! ¡
    {47, 92},   // / '\'
    {183, 189}, // ╖ ╜
    {184, 190}, // ╕ ╛
    {187, 188}, // ╗ ╝
    {191, 217}, // ┐ ┘
    {192, 218}, // └ ┌
    {193, 194}, // ┴ ┬
    {200, 201}, // ╚ ╔
    {202, 203}, // ╩ ╦
    {207, 209}, // ╧ ╤
    {208, 210}, // ╨ ╥
    {211, 214}, // ╙ ╓
    {212, 213}, // ╘ ╒
    {220, 223}, // ▄ ▀
    {244, 245}, // ⌠ ⌡
    {98, 112},  // b p
    {100, 113}, // d q
}};

// Matches either side of a pair, so one entry serves both directions and mirroring twice restores
// the glyph. That holds only while a code appears once per table, as the first match wins.
uint8_t partner(std::span<const Pair> pairs, uint8_t glyph) {
    for (const auto& [a, b] : pairs) {
        if (glyph == a) return b;
        if (glyph == b) return a;
    }
    return glyph;
}

} // namespace

uint8_t mirrorGlyph(uint8_t glyph, FlipAxis axis) {
    // The tables differ in length and so in type; the conditional needs both as spans.
    return partner(axis == FlipAxis::LeftRight ? std::span<const Pair>(LEFT_RIGHT)
                                               : std::span<const Pair>(TOP_BOTTOM),
                   glyph);
}
