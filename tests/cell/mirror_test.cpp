// Flipping glyphs: the mirror pairs of each axis, and a flip twice changes nothing.
#include "cell/mirror.h"

#include <gtest/gtest.h>

namespace {

TEST(Mirror, LeftRightPairs) {
    const uint8_t pairs[][2] = {
        {17, 16},   {222, 221}, {218, 191}, {201, 187}, {195, 180}, {47, 92},
        {40, 41},   {60, 62},   {192, 217}, {200, 188}, {204, 185}, {213, 184},
        {214, 183}, {212, 190}, {211, 189}, {198, 181}, {199, 182}, {27, 26},
    };
    // Each pair is listed once and checked in both directions, so the order within a pair does not
    // matter.
    for (const auto& p : pairs) {
        EXPECT_EQ(mirrorGlyph(p[0], FlipAxis::LeftRight), p[1]) << int(p[0]);
        EXPECT_EQ(mirrorGlyph(p[1], FlipAxis::LeftRight), p[0]) << int(p[1]);
    }
    // Up and down are not swapped by a left-right flip.
    for (int same : {223, 220, 194, 193, 30, 31, 179, 196, 197, int('A'), 177})
        EXPECT_EQ(mirrorGlyph(uint8_t(same), FlipAxis::LeftRight), same) << same;
}

TEST(Mirror, TopBottomPairs) {
    const uint8_t pairs[][2] = {
        {223, 220}, {218, 192}, {191, 217}, {201, 200}, {187, 188}, {194, 193},
        {203, 202}, {209, 207}, {210, 208}, {213, 212}, {214, 211}, {184, 190},
        {183, 189}, {30, 31},   {24, 25},   {47, 92},   {244, 245},
    };
    // The partner depends on the axis: corner 218 goes to 192 here but to 191 in a left-right
    // flip. The slash 47 becomes 92 either way.
    for (const auto& p : pairs) {
        EXPECT_EQ(mirrorGlyph(p[0], FlipAxis::TopBottom), p[1]) << int(p[0]);
        EXPECT_EQ(mirrorGlyph(p[1], FlipAxis::TopBottom), p[0]) << int(p[1]);
    }
    // The side halves, side tees and sideways arrows, which a left-right flip swaps, must stay as
    // they are here.
    for (int same : {221, 222, 195, 180, 16, 17, 179, 196, 197, int('A'), 177})
        EXPECT_EQ(mirrorGlyph(uint8_t(same), FlipAxis::TopBottom), same) << same;
}

// Covers all 256 glyphs, so no two can share a mirror image. A flip that changed nothing would
// pass as well, which is why the pairs are also checked one by one above.
TEST(Mirror, FlippingTwiceIsTheIdentity) {
    for (FlipAxis axis : {FlipAxis::LeftRight, FlipAxis::TopBottom})
        for (int g = 0; g < 256; ++g)
            EXPECT_EQ(mirrorGlyph(mirrorGlyph(uint8_t(g), axis), axis), g) << g;
}

} // namespace
