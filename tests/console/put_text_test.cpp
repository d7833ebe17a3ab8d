/*
 * Checks text output on the 25 by 80 page: each test sets a cursor, colours or pages, writes with
 * putText or putGlyph, then reads back cells, attributes and the cursor. Writing changes only page
 * memory; the terminal sees the visible page when the program waits for input, so the last two
 * tests count presents around a wait.
 */
#include "console_fixture.h"

namespace {

struct Placement {
    int row, col;
};

struct PutTextCase {
    const char* name;
    Placement start;
    std::string text;
    bool lineBreak;
    Placement end;
    // Cells expected afterwards: row, column, text.
    std::vector<std::tuple<int, int, std::string>> cells;
};

using PutTextTable = ConsoleTest;

TEST_F(PutTextTable, WritesAndMovesAsTold) {
    // Text that fits a row but not the rest of this one moves down whole: ABCDE needs 5 cells,
    // columns 78-80 give 3, so it fills row 4 and ends at column 6. 85 characters fit no row, so
    // they split 80 and 5. Tab stops are at 9 and 17, so a tab from 3 writes 6 blanks.
    const PutTextCase cases[] = {
        {"column 80 wraps at once", {5, 80}, "A", false, {6, 1}, {{5, 80, "A"}}},
        {"status row stays put", {25, 60}, "INS", false, {25, 63}, {{25, 60, "INS"}}},
        {"text too long for the row starts on the next",
         {3, 78},
         "ABCDE",
         false,
         {4, 6},
         {{4, 1, "ABCDE"}, {3, 78, "   "}}},
        {"long text from column 1 is written in place",
         {7, 1},
         std::string(85, 'x'),
         false,
         {8, 6},
         {{7, 1, std::string(80, 'x')}, {8, 1, "xxxxx"}}},
        {"27 is stored as a glyph", {2, 2}, "\x1b", false, {2, 3}, {{2, 2, "\x1b"}}},
        {"0 and 8 are stored too",
         {2, 2},
         std::string("\0\b", 2),
         false,
         {2, 4},
         {{2, 2, std::string("\0\b", 2)}}},
        {"28 moves right without writing", {2, 5}, "\x1c", false, {2, 6}, {{2, 5, " "}}},
        {"28 in column 80 breaks the line", {2, 80}, "\x1c", false, {3, 1}, {}},
        {"29 moves left", {2, 5}, "\x1d", false, {2, 4}, {}},
        {"29 in column 1 goes to the row above", {2, 1}, "\x1d", false, {1, 80}, {}},
        {"29 at the top left stays", {1, 1}, "\x1d", false, {1, 1}, {}},
        {"13 and 10 break the line",
         {4, 7},
         "a\rb\nc",
         false,
         {6, 2},
         {{4, 7, "a"}, {5, 1, "b"}, {6, 1, "c"}}},
        {"tab fills to the next stop", {1, 3}, "\t", false, {1, 9}, {{1, 3, "      "}}},
        {"tab on a stop writes a full stop", {1, 9}, "\t", false, {1, 17}, {}},
        {"line break after the text", {10, 10}, "hi", true, {11, 1}, {{10, 10, "hi"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attachConsole(term);
        moveCursor(c.start.row, c.start.col);
        putText(c.text, c.lineBreak);
        EXPECT_EQ(cursorRow(), c.end.row);
        EXPECT_EQ(cursorCol(), c.end.col);
        // The count comes from size(), so the text that begins with 0 is compared whole; a case
        // without cells checks only the cursor.
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(cellText(0, r, col, int(text.size())), text);
    }
}

TEST_F(ConsoleTest, LineBreakOnRows24And25ScrollsRows1To24Only) {
    // Row r starts with its own letter, A to Y, so a letter tells how far its row has moved.
    for (int r = 1; r <= 25; ++r) {
        moveCursor(r, 1);
        putText(std::string(1, char('A' + r - 1)));
    }
    // Filling column 80 breaks the line on row 24: A scrolls off, both X's rise to row 23, and row
    // 24 is blank under the cursor.
    moveCursor(24, 80);
    putText("X");
    EXPECT_EQ(cellText(0, 1, 1, 1), "B");
    EXPECT_EQ(cellText(0, 23, 1, 1), "X");
    EXPECT_EQ(cellText(0, 23, 80, 1), "X");
    EXPECT_EQ(cellText(0, 24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(cellText(0, 25, 1, 1), "Y");
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorCol(), 1);

    // A break on row 25 scrolls the rows above once more, then leaves the cursor on row 24; Z
    // stays.
    moveCursor(25, 5);
    putText("Z", true);
    EXPECT_EQ(cellText(0, 25, 5, 1), "Z");
    EXPECT_EQ(cellText(0, 1, 1, 1), "C");
    EXPECT_EQ(cursorRow(), 24);
}

TEST_F(ConsoleTest, ControlCodesBellAndClear) {
    setColors(14, 1);
    moveCursor(3, 3);
    putText("\x07");
    EXPECT_EQ(term.bells, 1);
    EXPECT_EQ(cellText(0, 3, 3, 1), " ");
    EXPECT_EQ(cursorCol(), 3);

    putText("ab");
    setColors(2, 4);
    // The clear uses the colours now in force, not those of "ab": background 4 and foreground 2
    // give 0x42.
    putText("\x0c");
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorCol(), 1);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(readCellChar(r, c), 32);
            ASSERT_EQ(readCellAttr(r, c), 0x42);
        }
}

TEST_F(ConsoleTest, PutGlyphDrawsControlCodesAsGlyphs) {
    moveCursor(1, 1);
    // Through putText 7 would ring and 12 would clear; here six codes fill six cells, taking the
    // cursor from 1 to 7.
    for (int code : {7, 10, 12, 13, 28, 29}) putGlyph(uint8_t(code));
    EXPECT_EQ(cellText(0, 1, 1, 6), "\x07\x0a\x0c\x0d\x1c\x1d");
    EXPECT_EQ(cursorCol(), 7);
    EXPECT_EQ(term.bells, 0);
}

TEST_F(ConsoleTest, SetColorsBuildsTheAttributeByte) {
    // Foreground 23 is 16 + 7, and the 16 becomes the blink bit: 128 + 1 * 16 + 7 = 151.
    setColors(23, 1);
    putText("A");
    EXPECT_EQ(readCellAttr(1, 1), 151);
    setColors(15, 7);
    putText("B");
    EXPECT_EQ(readCellAttr(1, 2), 0x7f);
}

TEST_F(ConsoleTest, PagesAreIndependentAndWritesGoToTheActivePage) {
    // The first argument is the page written and read, the second the page shown.
    setPages(1, 0);
    putText("hidden");
    EXPECT_EQ(readCellChar(1, 1), 'h');
    setPages(0, 0);
    EXPECT_EQ(readCellChar(1, 1), 32);
    EXPECT_EQ(cellText(1, 1, 1, 6), "hidden");
}

TEST_F(ConsoleTest, EachPageKeepsItsOwnCursorMark) {
    setPages(1, 1);
    moveCursor(10, 20);
    setPages(0, 1);
    // This moves page 0's mark while page 1 is shown, so cursorView keeps 10, 20 until page 0 is
    // visible.
    moveCursor(5, 5);
    setCursorShape(1, 0, 7);
    EXPECT_EQ(cursorView().row, 10);
    EXPECT_EQ(cursorView().col, 20);
    setPages(0, 0);
    EXPECT_EQ(cursorView().row, 5);
    EXPECT_EQ(cursorView().col, 5);
    EXPECT_TRUE(cursorView().visible);
    EXPECT_EQ(cursorView().firstLine, 0);
}

TEST_F(ConsoleTest, OnlyTheVisiblePageReachesTheTerminalWhenWaiting) {
    setPages(1, 0);
    putText("help");
    setPages(0, 0);
    moveCursor(1, 1); // one cursor for all pages
    putText("canvas");
    EXPECT_EQ(term.presents, 0);
    term.type("x");
    waitForInput();
    EXPECT_EQ(term.presents, 1);
    EXPECT_EQ(term.rowText(1).substr(0, 6), "canvas");
}

// Keys typed at the notice would run blind once the window grows: they are dropped,
// F-keys and a lone Esc too.
TEST_F(ConsoleTest, TooSmallWindowShowsTheSizeAndDropsTheKeysTyped) {
    int f9Runs = 0;
    onKeyEvent(9, [&] { ++f9Runs; });
    term.setSize(20, 70);
    term.typeNow("ab" + std::string(keys::F(9)));
    EXPECT_EQ(pollKey(), "");
    term.type("c\x1b");
    waitForInput();
    EXPECT_NE(term.message.find("80 columns by 25 rows"), std::string::npos);
    EXPECT_NE(term.message.find("Keys pressed until then are ignored."), std::string::npos);
    waitForInput(); // the Esc's quiet spell
    EXPECT_EQ(pollKey(), "");
    // Growing the window replays nothing: the keys were discarded, not held as ModalKeys holds its
    // events.
    term.setSize(30, 100);
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(f9Runs, 0);
    term.type("d");
    EXPECT_EQ(waitKeyText(), "d");
    EXPECT_TRUE(term.message.empty()) << "the page is on view again";
    // The notice counts as no present; the one counted is the page drawn after the window grew.
    EXPECT_EQ(term.presents, 1);
}
} // namespace
