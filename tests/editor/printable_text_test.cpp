#include "editor/printable_text.h"

#include <gtest/gtest.h>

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

} // namespace
