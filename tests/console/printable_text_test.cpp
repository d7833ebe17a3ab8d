#include "console/printable_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// The page shows a character as its code page 437 glyph and escapes every other
// byte; standard error keeps UTF-8 but no control.
TEST(PrintableText, ControlsGoOnBothUtf8BecomesGlyphsOnThePage) {
    const struct {
        std::string in, page, oneLine;
    } cases[] = {
        {"plain name.ans ~", "plain name.ans ~", "plain name.ans ~"},
        {std::string("a\0b", 3), "a\\x00b", "a?b"},
        {"tab\there\nnew\x1b[2J\x1f", "tab\\x09here\\x0Anew\\x1B[2J\\x1F", "tab?here?new?[2J?"},
        {"del\x7f", "del\\x7F", "del?"},
        {"caf\xc3\xa9 \x9b", "caf\x82 \\x9B", "caf\xc3\xa9 ?"},
        {"csi \xc2\x9b"
         "6n, latin \xe9",
         "csi \\xC2\\x9B6n, latin \\xE9", "csi ?6n, latin \xe9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableText(c.in), c.page) << c.in;
        EXPECT_EQ(oneLineText(c.in), c.oneLine) << c.in;
    }
}

// A SAUCE record's fields are code page 437: glyphs stay, controls are escaped
// (two of them stand for names in a notice's pattern).
TEST(PrintableText, Cp437TextKeepsItsGlyphs) {
    EXPECT_EQ(printableCp437("Sea \xDB\x82"), "Sea \xDB\x82");
    EXPECT_EQ(printableCp437("a\x01\x02\x07\x7F"), "a\\x01\\x02\\x07\\x7F");
}

// Where the characters of UTF-8 text start: a byte that is not UTF-8 is one.
TEST(PrintableText, CharacterBoundaries) {
    const std::string text = "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80\xFFz";
    const size_t starts[] = {0, 1, 3, 6, 10, 11, 12};
    for (size_t i = 0; i + 1 < std::size(starts); ++i) {
        EXPECT_EQ(characterLength(text, starts[i]), starts[i + 1] - starts[i]) << i;
        EXPECT_EQ(characterStartBefore(text, starts[i + 1]), starts[i]) << i;
    }
    EXPECT_EQ(characterStartBefore(text, 0), 0u);
}

} // namespace
