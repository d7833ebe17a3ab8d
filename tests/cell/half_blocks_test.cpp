// Half-block pixels: what a cell shows, and the cell that shows two pixels.
#include "cell/half_blocks.h"

#include <gtest/gtest.h>

namespace {

TEST(HalfBlocks, PixelsACellShows) {
    struct Case {
        uint8_t glyph, fg, bg;
        HalfPixels want;
    } cases[] = {
        {223, 12, 1, {12, 1}}, // ▀: foreground above
        {220, 12, 1, {1, 12}}, // ▄: foreground below
        {219, 14, 3, {14, 14}}, {32, 14, 3, {3, 3}},
        {'A', 14, 3, {3, 3}},  // any other glyph: its background twice
        {0, 7, 0, {0, 0}},     // never written
        {223, 28, 2, {12, 2}}, // blink is not a colour
    };
    // The foreground may carry blink as an added 16, so 28 has to come out as colour 12.
    for (const Case& c : cases) EXPECT_EQ(pixelsOf(c.glyph, c.fg, c.bg), c.want) << int(c.glyph);
}

// The cell's background here is one of the eight normal colours, so a bright pixel has to be the
// foreground. When both are bright, the painted one keeps its colour and the other loses 8: 12
// over 9 with the upper painted becomes 12 on 1, marked as approximated.
TEST(HalfBlocks, CellOfTwoPixels) {
    struct Case {
        const char* what;
        HalfPixels pixels;
        bool paintedUpper;
        PixelCell want;
    } cases[] = {
        {"two normal colours", {4, 1}, true, {223, 4, 1}},
        {"bright above, normal below", {12, 1}, true, {223, 12, 1}},
        {"normal above, bright below", {1, 12}, false, {220, 12, 1}},
        {"same normal colour", {2, 2}, true, {32, 2, 2}},
        {"same bright colour", {14, 14}, false, {219, 14, 6}},
        {"both bright, upper painted", {12, 9}, true, {223, 12, 1, true}},
        {"both bright, lower painted", {12, 9}, false, {220, 9, 4, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(cellOfPixels(c.pixels, c.paintedUpper), c.want) << c.what;
}

TEST(HalfBlocks, ACellShowsThePixelsItWasMadeOf) {
    for (int u = 0; u < 16; ++u)
        for (int l = 0; l < 16; ++l) {
            // The upper pixel counts as painted throughout, so it must come back exactly, even
            // when only the lower one is bright and the glyph has to be the lower half.
            const PixelCell cell = cellOfPixels({uint8_t(u), uint8_t(l)}, true);
            const HalfPixels shown = pixelsOf(cell.glyph, cell.fg, cell.bg);
            EXPECT_EQ(shown.upper, u);
            // Only a bright lower pixel can meet the reduced value: a mark set with l below 8
            // would ask for a negative colour.
            EXPECT_EQ(shown.lower, cell.approximated ? l - 8 : l);
        }
}

} // namespace
