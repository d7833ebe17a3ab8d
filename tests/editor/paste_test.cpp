// A paste larger than the drawing: the float keeps 5,000 lines of 80 columns, and
// what it could not keep is counted for row 24, as an opened file's notice counts it.
#include <string>

#include "editor/command_fixture.h"
#include "editor/paste.h"

namespace {

// Every line ends in a break, the last included, and that final break must not count as a further
// row: 5,000 lines fit exactly.
std::string lines(int count, const std::string& line) {
    std::string out;
    for (int k = 0; k < count; ++k) out += line + "\r\n";
    return out;
}

class PasteTest : public CommandTest {};

TEST_F(PasteTest, WhatTheFloatCannotHoldIsCounted) {
    const struct {
        const char* name;
        std::string text;
        int rows, cols;                    // the float's
        // Rows left out add up, blank ones too, while columns are those of the widest kept line
        // alone: lines of 95 and 83 give 15, not 18. With 80 x's before it, a Tab fills columns 81
        // to 88 and z takes 89, hence 9.
        std::size_t rowsBelow, colsBeyond; // left out
    } cases[] = {
        {"fits", lines(5000, std::string(80, 'a')), 5000, 80, 0, 0},
        {"13,000 lines", lines(13000, "art"), 5000, 3, 8000, 0},
        {"no last line break", lines(5000, "a") + "b", 5000, 1, 1, 0},
        {"blank lines past the last row count too", lines(5000, "a") + "\n\n\n", 5000, 1, 3, 0},
        {"a blank 5,000th line is kept", lines(4999, "a") + "\r\n", 5000, 1, 0, 0},
        {"the widest line", "abc\n" + std::string(95, 'x') + "\n" + std::string(83, 'y'), 3, 80, 0,
         15},
        {"a Tab past column 80", std::string(80, 'x') + "\tz", 1, 80, 0, 9},
        {"controls take no column", std::string(80, 'x') + "\x07\x01", 1, 80, 0, 0},
        {"lines past the last row count no columns", lines(5000, "a") + std::string(99, 'w'), 5000,
         1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PastedText pasted = pastedCells(c.text, state().penStyle());
        EXPECT_EQ(pasted.cells.rows, c.rows);
        EXPECT_EQ(pasted.cells.cols, c.cols);
        EXPECT_EQ(pasted.leftOut.rowsBelow, c.rowsBelow);
        EXPECT_EQ(pasted.leftOut.columnsBeyond, c.colsBeyond);
    }
    // The Tab starts at column 80, just before a stop, so it is one space wide and still fits; z
    // falls in column 81 and is cut.
    const PastedText cut =
        pastedCells(std::string(79, 'x') + "\tz\r\n" + std::string(85, 'q'), state().penStyle());
    EXPECT_EQ(cut.cells.at(1, 80).glyph, ' ') << "the Tab's first space";
    EXPECT_EQ(cut.cells.at(2, 80).glyph, 'q');
}

TEST_F(PasteTest, RowTwentyFourSaysWhatWasLeftOut) {
    const struct {
        // Zero counts give an empty notice, a count of one takes the singular, and a side with
        // nothing left out is not mentioned. In full words the last case would need 92 characters
        // on a row of 80, so it expects the short form.
        PasteLeftOut leftOut;
        const char* notice;
    } cases[] = {
        {{0, 0}, ""},
        {{8000, 0}, "Pasted: 8,000 rows below row 5,000 left out"},
        {{1, 1}, "Pasted: 1 row below row 5,000 and 1 column right of column 80 left out"},
        {{0, 20}, "Pasted: 20 columns right of column 80 left out"},
        // Too long for the row in full words: the counts alone, never cut.
        {{9876543210, 1234567}, "Pasted: 9,876,543,210 rows, 1,234,567 columns left out"},
    };
    for (const auto& c : cases) EXPECT_EQ(pasteLeftOutNotice(c.leftOut), c.notice);
}

} // namespace
