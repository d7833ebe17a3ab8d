// Box lines as arms. Every box-drawing glyph of code page 437 is a cell with up to
// four arms (up, down, left, right), each none, single or double; joining two lines
// in a cell is the union of their arms, and the table below turns arms back into the
// glyph that draws them. The block's box and the line tool both join through here.
//
// Code page 437 has a glyph only where the two vertical arms share a style and the
// two horizontal arms share a style (╫ and ╪, never a line that is single above and
// double below), and none for a lone arm: joinArms settles both before looking up.
#pragma once

#include <cstdint>

enum class Line : uint8_t { None = 0, Single = 1, Double = 2 };

struct Arms {
    Line up = Line::None;
    Line down = Line::None;
    Line left = Line::None;
    Line right = Line::None;
    bool operator==(const Arms&) const = default;
    bool empty() const { return *this == Arms{}; }
};

// The arms a glyph draws; none for a glyph that is not a box line.
Arms armsOf(uint8_t glyph);

// The glyph that draws exactly these arms, or 0 where code page 437 has none.
uint8_t glyphOfArms(Arms arms);

// The glyph of a cell that had `had` and is crossed or met by a line drawing `added`:
// the union of the two, where an arm present in both takes the added style. Where
// code page 437 has no glyph for the union, the added line's style wins on the axis
// that disagrees; a lone arm becomes the straight line of its direction. 0 only when
// both are empty.
uint8_t joinArms(Arms had, Arms added);
