#include <gtest/gtest.h>

#include "cell/style.h"

// The PC's colour order read backwards is ANSI's; the codes files carry follow it.
TEST(Style, ColourNumbersAndFileCodes) {
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    const char* backgrounds[] = {"40", "44", "42", "46", "41", "45", "43", "47"};
    const char* foregrounds[] = {"30",   "34",   "32",   "36",   "31",   "35",   "33",   "37",
                                 "1;30", "1;34", "1;32", "1;36", "1;31", "1;35", "1;33", "1;37"};
    const char* bright[] = {"30", "34", "32", "36", "31", "35", "33", "37",
                            "90", "94", "92", "96", "91", "95", "93", "97"};
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(ansiColour(n), ansi[n]) << n;
        EXPECT_EQ(ansiColour(ansiColour(n)), n) << n;
        EXPECT_EQ(sgrForeground(n), foregrounds[n]) << n;
        EXPECT_EQ(sgrBrightForeground(n), bright[n]) << n;
    }
    for (int n = 0; n < 8; ++n) EXPECT_EQ(sgrBackground(n), backgrounds[n]) << n;
}

// Bit 7 blink, bits 6-4 the background, bits 3-0 the foreground; setColors' form
// of a blinking foreground is the colour plus 16.
TEST(Style, AttributeAndBlinkingForeground) {
    struct Case {
        Style style;
        uint8_t attribute;
        int blinkingFg;
    } cases[] = {
        {{7, 0, false}, 0x07, 7},
        {{12, 1, true}, 0x9C, 28},
        {{0, 7, false}, 0x70, 0},
        {{15, 4, true}, 0xCF, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attributeOf(c.style), c.attribute);
        EXPECT_EQ(styleOfAttribute(c.attribute), c.style);
        EXPECT_EQ(blinkingForeground(c.style), c.blinkingFg);
        EXPECT_EQ(styleOfColours(c.blinkingFg, c.style.bg()), c.style);
    }
    for (int a = 0; a < 256; ++a) EXPECT_EQ(attributeOf(styleOfAttribute(uint8_t(a))), a) << a;
}

// Each field of its own: 16 foregrounds and 16 backgrounds, and a change of one
// leaves the others.
TEST(Style, FieldsChangeOneAtATime) {
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg) {
            const Style s(fg, bg, (fg + bg) % 2 == 0);
            EXPECT_EQ(s.fg(), fg);
            EXPECT_EQ(s.bg(), bg);
            EXPECT_EQ(s.blink(), (fg + bg) % 2 == 0);
            EXPECT_EQ(s.withFg(15 - fg), Style(15 - fg, bg, s.blink()));
            EXPECT_EQ(s.withBg(15 - bg), Style(fg, 15 - bg, s.blink()));
            EXPECT_EQ(s.withBlink(!s.blink()), Style(fg, bg, !s.blink()));
        }
    EXPECT_EQ(Style{}, Style(7, 0, false)) << "7 on 0, steady";
}
