/*
 * Checks the help page in three ways: its fixed text, the glyphs drawn beside the key labels for
 * each glyph set, and the handlers that flip pages or choose a set. The fixture draws the page and
 * registers the keys; a test then calls drawKeyMap, selectGlyphSet or toggleHelp itself, or sends
 * key bytes through press(). Results are read from page memory with pageText and pageCell, or from
 * the terminal, which the tests read only after press() has shown the screen. HELP_SCREEN holds
 * the page without glyphs, and SET_2_ROWS and SET_4_ROWS replace its label rows once a set is
 * drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/glyph_sets.h"
#include "editor/history.h"
#include "editor/state.h"
#include "editor/status_line.h"
#include "glyphs/help_page.h"
#include "glyphs/select_glyph_set.h"
#include "support/context_fixture.h"
#include "support/screen_checks.h"

namespace {

// The help page as start-up leaves it: drawn on page 1, canvas page active and
// shown, F1 and F3-F6 registered as start-up registers them.
class HelpPageTest : public ContextTest {
  protected:
    void SetUp() override {
        ContextTest::SetUp();
        drawHelpPage();
        // drawHelpPage leaves the help page active, so without this the tests' own output would
        // land on it instead of the canvas.
        setPages(canvasPage, canvasPage);
        setColors(state().penFg(), state().penBg());
        onKeyEvent(1, [this] { toggleHelp(ctx()); });
        // Event n + 2 selects set n, so F3 gives set 1 and F6 gives set 4. n is captured by value
        // because the handlers run after the loop has ended.
        for (int n = 1; n <= 4; ++n) onKeyEvent(n + 2, [this, n] { selectGlyphSet(ctx(), n); });
    }

    // Types the bytes, lets the console take them all, and shows the screen.
    void press(std::string_view bytes) {
        term.typeNow(bytes);
        // Characters that come back are dropped, not typed on the canvas, so only registered key
        // events have an effect here.
        while (!pollKey().empty()) {
        }
        waitForInputUpTo(0);
    }

    // Pads to the full 80 columns, one byte for each cell. The text must not be longer than 80
    // bytes: the subtraction is unsigned and would wrap to a huge count.
    static std::string row(const std::string& text) {
        return text + std::string(80 - text.size(), ' ');
    }
    static std::string helpRow(int r) { return pageText(helpPage, r, 1, 80); }
};

// Row r of the page is entry r - 1, with trailing blanks left off for row() to add. Labels in the
// five key rows stand six columns apart, starting at column 3, 5 or 7, which leaves room for a
// glyph after each.
const std::string HELP_SCREEN[25] = {
    "",
    "  !     @     #     $     %     ^     &     *     (     )     _     +",
    "",
    "  1     2     3     4     5     6     7     8     9     0     -     =",
    "",
    "    Q     W     E     R     T     Y     U     I     O     P     [     ]",
    "",
    "      A     S     D     F     G     H     J     K     L     ;     '     `",
    "",
    "  \\     Z     X     C     V     B     N     M     ,     .     /",
    "",
    "",
    "",
    "",
    "F1  = Display Help Screen              <Esc> = Exit",
    "F3  = Select Character Set 1             ^F = Set Default Foreground",
    "F4  = Select Character Set 2             ^I = Toggle Insert Mode On/Off",
    "F5  = Select Character Set 3             ^D = Delete Character to Left",
    "F6  = Select Character Set 4             ^R = Random graphic placement",
    "F7  = Character Blink ON                 ^W = Wipe Screen",
    "F8  = Character Blink OFF",
    "F9  = Set Foreground Color             \x18\x19\x1a\x1b = Cursor movement",
    "F10 = Set Background Color",
    "PgDn: more keys",
    "                             PRESS F1 TO RETURN",
};

// One key row with its glyphs filled in: row counts from 1, and text holds raw glyph codes, not
// UTF-8, without trailing blanks.
struct KeyMapRow {
    int row;
    std::string text;
};

// Set 4 has a glyph for each of the 59 keys, which makes it the set to draw first when a test
// needs no cell left blank.
const KeyMapRow SET_4_ROWS[] = {
    {2, "  ! \xf1   @ \xf2   # \xf3   $ \xf4   % \xf5   ^ \xf6   & \xf7   * \xf8   ( \xf9   ) "
        "\xfa   _ \xfb   + \xfc"},
    {4, "  1 \xda   2 \xbf   3 \xc4   4 \xb3   5 \xc3   6 \xc5   7 \xc6   8 \xb5   9 \xbe   0 "
        "\xd4   - \xdb   = \xfe"},
    {6, "    Q \xc0   W \xd9   E \xc2   R \xc1   T \xb4   Y \xd8   U \xd5   I \xb8   O \xd1   P "
        "\xcf   [ \xdc   ] \xdf"},
    {8, "      A \xc9   S \xbb   D \xcd   F \xba   G \xcc   H \xce   J \xc7   K \xb6   L \xbd   ; "
        "\xd3   ' \xdd   ` \xde"},
    {10, "  \\ \xfd   Z \xc8   X \xbc   C \xcb   V \xca   B \xb9   N \xd7   M \xd6   , \xb7   . "
         "\xd2   / \xd0"},
};

// Set 2 has gaps: "^", "I", "G" and "M" are among the keys with nothing beside them. Several of
// its codes are below 32 and must still appear as glyphs.
const KeyMapRow SET_2_ROWS[] = {
    {2, "  ! \xa0   @ \xa1   # \xa2   $ \xa3   % \xf0   ^     &     *     (     )     _     +"},
    {4,
     "  1 \x8e   2 \x8f   3 \x90   4 \x93   5 \x94   6 \x95   7 \x96   8 o   9 \x98   0 \x99   - "
     "\x9a   = \x9b"},
    {6,
     "    Q \x11   W \x17   E \x05   R \x12   T \x14   Y \x19   U \x15   I     O \x0f   P \x10   "
     "[ \xb0   ] \xb1"},
    {8, "      A \x01   S \x13   D \x04   F \x06   G     H \x08   J     K     L     ;     '     `"},
    {10,
     "  \\ \x1b   Z \x1a   X \x18   C \x03   V \x16   B \x02   N \x0e   M     , \x1c   . \x1d   / "
     "\x9f"},
};

} // namespace

TEST_F(HelpPageTest, FixedTextCellForCell) {
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(helpRow(r), row(HELP_SCREEN[r - 1])) << "row " << r;
    // ASSERT stops at the first wrong cell, so one bad colour does not report the whole page.
    for (const Cell& c : pageCells(helpPage)) ASSERT_EQ(c.attr, 7);
}

// Drawing makes the help page active but does not show it. Callers therefore have to set the
// active page back themselves, as SetUp does.
TEST_F(HelpPageTest, DrawHelpPageLeavesHelpActiveAndCursorTopRight) {
    drawHelpPage();
    EXPECT_EQ(activePage(), helpPage);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorCol(), 80);
}

// Slots are numbered along the rows, 12 to a row and 11 in the last. Slot 23 is the 11th of the
// second row: its label is at column 3 + 10 x 6 = 63, so its glyph goes to column 65.
TEST_F(HelpPageTest, KeyMapCellsSitTwoRightOfTheirLabels) {
    EXPECT_EQ(keyMapCell(1), (ScreenPos{2, 5}));
    EXPECT_EQ(keyMapCell(23), (ScreenPos{4, 65}));
    EXPECT_EQ(keyMapCell(36), (ScreenPos{6, 73}));
    EXPECT_EQ(keyMapCell(48), (ScreenPos{8, 75}));
    EXPECT_EQ(keyMapCell(59), (ScreenPos{10, 65}));
    for (int k = 1; k <= KEY_COUNT; ++k) {
        ScreenPos p = keyMapCell(k);
        // The label is two columns left of the glyph, and strings count from 0, hence col - 3.
        EXPECT_EQ(HELP_SCREEN[p.row - 1][p.col - 3], keyLayout.keys[k - 1]) << k;
    }
}

TEST_F(HelpPageTest, KeyMapOfSetFour) {
    // A pen unlike the page's attribute 7 shows both that the map is not drawn in the pen's
    // colours and that the pen is put back: 1 x 16 + 12 is 0x1c.
    state().pen = Pen{12, 1, 0};
    state().glyphSet = 4;
    drawKeyMap(state());
    for (const auto& [r, text] : SET_4_ROWS) EXPECT_EQ(helpRow(r), row(text)) << "row " << r;
    for (int r = 11; r <= 25; ++r) EXPECT_EQ(helpRow(r), row(HELP_SCREEN[r - 1])) << "row " << r;
    EXPECT_EQ(pageText(helpPage, 4, 65, 1), "\xdb"); // the full block beside "-"
    EXPECT_EQ(activePage(), canvasPage);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(currentAttr(), 0x1c);
    // A busy flag left at 1 would make toggleHelp defer every later F1.
    EXPECT_EQ(state().helpBusy, 0);
    for (const Cell& c : pageCells(helpPage)) ASSERT_EQ(c.attr, 7);
    // The help page's cursor stands right after the last glyph cell.
    setPages(canvasPage, helpPage);
    // cursorView() gives the cursor of the visible page, so the help page has to be shown first.
    // The last slot's glyph is at column 65, which puts the cursor at 66.
    EXPECT_EQ(cursorView().row, 10);
    EXPECT_EQ(cursorView().col, 66);
}

TEST_F(HelpPageTest, SetTwoAfterSetThreeBlanksTheEmptySlots) {
    // Set 3 goes first so that the cells hold old glyphs; set 2 must overwrite them with blanks
    // where it has none of its own.
    selectGlyphSet(ctx(), 3);
    EXPECT_EQ(pageText(helpPage, 10, 53, 7), "\xae   . \xaf");
    selectGlyphSet(ctx(), 2);
    for (const auto& [r, text] : SET_2_ROWS) EXPECT_EQ(helpRow(r), row(text)) << "row " << r;
    EXPECT_EQ(pageText(helpPage, 6, 49, 1), " "); // beside "I"
    // "," and "." show their own set-2 glyphs (28, 29), drawn as glyphs.
    EXPECT_EQ(pageText(helpPage, 10, 53, 7), "\x1c   . \x1d");
}

// Set 4 fills every slot, so any cell that set 1 failed to blank would show up here.
TEST_F(HelpPageTest, SetOneShowsBlanksBesideEveryLabel) {
    selectGlyphSet(ctx(), 4);
    selectGlyphSet(ctx(), 1);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(helpRow(r), row(HELP_SCREEN[r - 1])) << "row " << r;
}

TEST_F(HelpPageTest, SelectGlyphSetWritesTheDigitAndRestoresThePen) {
    state().pen = Pen{4, 2, 1}; // 4 blinking
    state().cursorRow = 7;
    state().cursorCol = 33;
    // The console cursor is moved away from the editing position at row 7, column 33, so finding
    // it there afterwards shows that the selection put it back.
    moveCursor(3, 3);
    putText("x");
    doc().history.markSaved(); // as a save leaves it
    selectGlyphSet(ctx(), 3);
    EXPECT_EQ(state().glyphSet, 3);
    EXPECT_EQ(pageText(canvasPage, STATUS_ROW, SET_DIGIT_COL, 1), "3");
    EXPECT_EQ(pageAttr(canvasPage, STATUS_ROW, SET_DIGIT_COL), 7);
    // Blink is the top bit: 0x80 + 2 x 16 + 4 is 0xa4.
    EXPECT_EQ(currentAttr(), 0xa4);
    EXPECT_EQ(activePage(), canvasPage);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(cursorRow(), 7);
    EXPECT_EQ(cursorCol(), 33);
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(doc().modified, 0);
    // Nothing else on the canvas page changed.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // Two cells may differ: the "x" put there above and the set digit.
            if ((r == 3 && c == 3) || (r == STATUS_ROW && c == SET_DIGIT_COL)) continue;
            ASSERT_EQ(pageCell(canvasPage, r, c), Cell{}) << r << "," << c;
        }
}

TEST_F(HelpPageTest, ToggleHelpFlipsTheVisiblePageOnly) {
    state().cursorRow = 12;
    state().cursorCol = 40;
    moveCursor(12, 40);
    press(keys::F(1));
    EXPECT_EQ(state().helpShown, 1);
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(activePage(), canvasPage);
    EXPECT_EQ(term.rowText(25), row(HELP_SCREEN[24]));
    EXPECT_EQ(term.rowText(2), row(HELP_SCREEN[1]));
    // The terminal shows the help page's own cursor, left at the top right by drawHelpPage.
    EXPECT_EQ(term.cursor.row, 1);
    EXPECT_EQ(term.cursor.col, 80);
    // Typing meanwhile lands on the drawing.
    drawText(doc(), 12, 40, "hi");
    // drawText is called directly, so the test moves the editing position past the two letters
    // itself; F1 must bring the cursor back there.
    state().cursorCol = 42;
    press(keys::F(1));
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(term.rowText(12).substr(39, 2), "hi");
    EXPECT_EQ(term.cursor.row, 12);
    EXPECT_EQ(term.cursor.col, 42);
}

// helpPending is a flag, not a count, so a second F1 while busy does not cancel the first, and no
// page changes until the work ends.
TEST_F(HelpPageTest, F1WhileBusyIsDeferredOnce) {
    state().helpBusy = 1;
    toggleHelp(ctx());
    toggleHelp(ctx());
    EXPECT_EQ(state().helpPending, 1);
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(activePage(), canvasPage);
}

// F1 during the key-map redraw leaves helpPending set; the set selection makes
// the flip when it ends.
TEST_F(HelpPageTest, PendingF1ShowsTheHelpPageAfterTheSelection) {
    state().helpPending = 1;
    selectGlyphSet(ctx(), 3);
    // The request must be used up, or the next selection would flip the page again.
    EXPECT_EQ(state().helpPending, 0);
    EXPECT_EQ(state().helpShown, 1);
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(activePage(), canvasPage);
    EXPECT_EQ(pageText(helpPage, 4, 5, 1), "\xa4"); // set 3 beside "1"
}

// With no F1 pending, choosing a set while the help is shown goes back to the canvas. The new map
// is seen when F1 shows the page again.
TEST_F(HelpPageTest, F4WhileHelpShownReturnsToTheCanvas) {
    press(keys::F(1));
    ASSERT_EQ(visiblePage(), helpPage);
    press(keys::F(4));
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(state().glyphSet, 2);
    EXPECT_EQ(term.rowText(STATUS_ROW).substr(SET_DIGIT_COL - 1, 1), "2");
    EXPECT_EQ(cellAt(term.frame, STATUS_ROW, SET_DIGIT_COL).attr, 7);
    press(keys::F(1));
    EXPECT_EQ(visiblePage(), helpPage);
    for (const auto& [r, text] : SET_2_ROWS) EXPECT_EQ(term.rowText(r), row(text)) << "row " << r;
}

TEST_F(HelpPageTest, SameSetAgainRedrawsAndRewritesTheDigit) {
    // A wrong digit is planted first, so the test fails if choosing the set already in use skips
    // the redraw.
    moveCursor(STATUS_ROW, SET_DIGIT_COL);
    putText("9");
    press(keys::F(3));
    EXPECT_EQ(pageText(canvasPage, STATUS_ROW, SET_DIGIT_COL, 1), "1");
    EXPECT_EQ(state().glyphSet, 1);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(helpRow(r), row(HELP_SCREEN[r - 1])) << "row " << r;
}
