#include "editor/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The page takes printable ASCII only; standard error keeps UTF-8 but no control.
TEST(PrintableText, ControlsGoOnBothUtf8OnlyOnThePage) {
    const struct {
        std::string in, page, oneLine;
    } cases[] = {
        {"plain name.ans ~", "plain name.ans ~", "plain name.ans ~"},
        {std::string("a\0b", 3), "a?b", "a?b"},
        {"tab\there\nnew\x1b[2J\x1f", "tab?here?new?[2J?", "tab?here?new?[2J?"},
        {"del\x7f", "del?", "del?"},
        {"caf\xc3\xa9 \x9b", "caf?? ?", "caf\xc3\xa9 \x9b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableText(c.in), c.page) << c.in;
        EXPECT_EQ(oneLineText(c.in), c.oneLine) << c.in;
    }
}

} // namespace
