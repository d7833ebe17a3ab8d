#include "cell/box_arms.h"

#include <array>
#include <cstddef>

namespace {

constexpr Line N = Line::None;
constexpr Line S = Line::Single;
constexpr Line D = Line::Double;

struct BoxGlyph {
    uint8_t glyph;
    Arms arms; // up, down, left, right
};

// Codes 179-218: the box-drawing block of code page 437, in code order.
constexpr std::array<BoxGlyph, 40> BOX_GLYPHS{{
    {179, {S, S, N, N}}, // │
    {180, {S, S, S, N}}, // ┤
    {181, {S, S, D, N}}, // ╡
    {182, {D, D, S, N}}, // ╢
    {183, {N, D, S, N}}, // ╖
    {184, {N, S, D, N}}, // ╕
    {185, {D, D, D, N}}, // ╣
    {186, {D, D, N, N}}, // ║
    {187, {N, D, D, N}}, // ╗
    {188, {D, N, D, N}}, // ╝
    {189, {D, N, S, N}}, // ╜
    {190, {S, N, D, N}}, // ╛
    {191, {N, S, S, N}}, // ┐
    {192, {S, N, N, S}}, // └
    {193, {S, N, S, S}}, // ┴
    {194, {N, S, S, S}}, // ┬
    {195, {S, S, N, S}}, // ├
    {196, {N, N, S, S}}, // ─
    {197, {S, S, S, S}}, // ┼
    {198, {S, S, N, D}}, // ╞
    {199, {D, D, N, S}}, // ╟
    {200, {D, N, N, D}}, // ╚
    {201, {N, D, N, D}}, // ╔
    {202, {D, N, D, D}}, // ╩
    {203, {N, D, D, D}}, // ╦
    {204, {D, D, N, D}}, // ╠
    {205, {N, N, D, D}}, // ═
    {206, {D, D, D, D}}, // ╬
    {207, {S, N, D, D}}, // ╧
    {208, {D, N, S, S}}, // ╨
    {209, {N, S, D, D}}, // ╤
    {210, {N, D, S, S}}, // ╥
    {211, {D, N, N, S}}, // ╙
    {212, {S, N, N, D}}, // ╘
    {213, {N, S, N, D}}, // ╒
    {214, {N, D, N, S}}, // ╓
    {215, {D, D, S, S}}, // ╫
    {216, {S, S, D, D}}, // ╪
    {217, {S, N, S, N}}, // ┘
    {218, {N, S, N, S}}, // ┌
}};

Line either(Line had, Line added) {
    return added != Line::None ? added : had;
}

// Two arms of one axis: where both are drawn in different styles, the added line's
// style (the one it brings to this axis) wins for both.
void settleAxis(Line& a, Line& b, Line addedA, Line addedB) {
    if (a == Line::None || b == Line::None || a == b) return;
    const Line wins = addedA != Line::None ? addedA : addedB;
    if (wins == Line::None) return; // the cell's own disagreement: no glyph had it
    a = b = wins;
}

} // namespace

Arms armsOf(uint8_t glyph) {
    if (glyph < 179 || glyph > 218) return {};
    return BOX_GLYPHS[std::size_t(glyph - 179)].arms;
}

uint8_t glyphOfArms(Arms arms) {
    for (const BoxGlyph& box : BOX_GLYPHS)
        if (box.arms == arms) return box.glyph;
    return 0;
}

uint8_t joinArms(Arms had, Arms added) {
    Arms u{either(had.up, added.up), either(had.down, added.down), either(had.left, added.left),
           either(had.right, added.right)};
    if (u.empty()) return 0;
    settleAxis(u.up, u.down, added.up, added.down);
    settleAxis(u.left, u.right, added.left, added.right);
    // A line's end: the straight line of its one direction.
    const bool vertical = u.up != Line::None || u.down != Line::None;
    const bool horizontal = u.left != Line::None || u.right != Line::None;
    if (vertical && !horizontal && (u.up == Line::None || u.down == Line::None))
        u.up = u.down = either(u.up, u.down);
    if (horizontal && !vertical && (u.left == Line::None || u.right == Line::None))
        u.left = u.right = either(u.left, u.right);
    const uint8_t glyph = glyphOfArms(u);
    if (glyph != 0) return glyph;
    // Only a disagreement the cell already had can be left: the added style settles it.
    const Line style = either(either(either(added.up, added.down), added.left), added.right);
    if (u.up != Line::None && u.down != Line::None) u.up = u.down = style;
    if (u.left != Line::None && u.right != Line::None) u.left = u.right = style;
    return glyphOfArms(u);
}
