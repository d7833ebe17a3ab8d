// Box-line junctions: the arms of each glyph and what joining two lines in a cell draws.
#include "cell/box_arms.h"

#include <gtest/gtest.h>

namespace {

// One-letter names so that the tables below read as rows of four arms.
constexpr Line N = Line::None;
constexpr Line S = Line::Single;
constexpr Line D = Line::Double;

TEST(BoxArms, EveryBoxGlyphAndItsArmsMeetAgain) {
    int boxes = 0;
    for (int g = 0; g < 256; ++g) {
        const Arms arms = armsOf(uint8_t(g));
        // No arms means the glyph is not a box line, so it has nothing to turn back into a glyph.
        if (arms.empty()) continue;
        ++boxes;
        EXPECT_EQ(glyphOfArms(arms), g) << g;
    }
    // Without this count the loop would also pass if armsOf found no arms for anything. 179 to 218
    // inclusive is 40 glyphs.
    EXPECT_EQ(boxes, 40); // 179-218, nothing else
    EXPECT_TRUE(armsOf(219).empty());
    EXPECT_TRUE(armsOf('-').empty());
}

TEST(BoxArms, GlyphsDrawTheirArms) {
    struct Case {
        uint8_t glyph;
        Arms arms; // up, down, left, right
    } cases[] = {
        {179, {S, S, N, N}}, {196, {N, N, S, S}}, {186, {D, D, N, N}}, {205, {N, N, D, D}},
        {218, {N, S, N, S}}, {201, {N, D, N, D}}, {213, {N, S, N, D}}, {214, {N, D, N, S}},
        {197, {S, S, S, S}}, {206, {D, D, D, D}}, {215, {D, D, S, S}}, {216, {S, S, D, D}},
        {207, {S, N, D, D}}, {208, {D, N, S, S}}, {198, {S, S, N, D}}, {182, {D, D, S, N}},
    };
    for (const Case& c : cases) EXPECT_EQ(armsOf(c.glyph), c.arms) << int(c.glyph);
}

// An arm given as N in the added line leaves the cell's own arm as it was, and an arm present in
// both takes the added style. For example 186 is {D, D, N, N}; adding {N, N, S, S} gives {D, D, S,
// S}, which is 215.
TEST(BoxArms, JoiningDrawsTheUnionOfArms) {
    const Arms hSingle{N, N, S, S}, hDouble{N, N, D, D};
    const Arms vDouble{D, D, N, N};
    struct Case {
        const char* what;
        uint8_t had;
        Arms added;
        uint8_t want;
    } cases[] = {
        {"a line on an empty cell", 32, hSingle, 196},
        {"single crosses single", 179, hSingle, 197},
        {"double crosses double", 186, hDouble, 206},
        {"single crosses double", 186, hSingle, 215},
        {"double crosses single", 179, hDouble, 216},
        {"meets from the left", 179, {N, N, S, N}, 180},
        {"meets from the right", 186, {N, N, N, D}, 204},
        {"meets from above", 196, {S, N, N, N}, 193},
        {"double meets single from below", 196, {N, D, N, N}, 210},
        {"a corner turns", 32, {N, S, N, S}, 218},
        {"a mixed corner", 32, {D, N, S, N}, 189},
        {"a line's end is straight", 32, {S, N, N, N}, 179},
        {"a double end", 32, {N, N, D, N}, 205},
        {"a line over another glyph", 'A', vDouble, 186},
        {"corner joined to a tee", 218, {N, N, S, N}, 194},
        // No glyph is single above and double below: the new line's style wins.
        {"double end on a single line", 179, {D, N, N, N}, 186},
        {"single end on a double tee", 203, {S, N, N, N}, 216},
        {"single right on a double line", 205, {N, N, N, S}, 196},
        {"same line again", 196, hSingle, 196},
        {"double over single in place", 196, hDouble, 205},
    };
    // The old glyph enters only through its arms, so a blank and 'A' are both simply replaced.
    // Where the union has no glyph, the whole axis takes the new style: 203 is {N, D, D, D}, a
    // single arm upwards would give {S, D, D, D}, and the result is 216, single vertically and
    // still double across.
    for (const Case& c : cases) EXPECT_EQ(joinArms(armsOf(c.had), c.added), c.want) << c.what;
    // With no arms on either side the answer is 0, not the blank 32.
    EXPECT_EQ(joinArms({}, {}), 0);
}

} // namespace
