/*
 * Checks what typing, inserting and deleting do to the canvas page, to the shadow entry behind
 * each cell, to the editing position and to the modified flag. A test sets the pen, places
 * characters with typeAt, moves to a cell, then presses a key or calls deleteLeft or toggleInsert.
 * Page and shadow are compared separately, because a shift has to carry a cell's glyph and colours
 * along in both. Where modified must be 0 before the step under test, markSaved comes after the
 * preparatory typing.
 */
#include <optional>
#include <string>

#include "editor/command_fixture.h"
#include "editor/history.h"
#include "editor/typing.h"

namespace {

class TypingTest : public CommandTest {
  protected:
    // A, B, C in columns 1-3 and Z in column 80 of a row, each in its own colours,
    // so that a cell that moves without its colours, or a shadow entry that stays
    // behind, shows. The pen is back to 7 on 0 afterwards.
    void drawColouredRow(int row) {
        // B and Z have a foreground of 16 or more together with blink 1: 18 shows as colour 2
        // blinking and 20 as colour 4, red, blinking.
        const struct {
            int col;
            char ch;
            int fg, bg, blink;
        } cells[] = {{1, 'A', 1, 0, 0}, {2, 'B', 18, 3, 1}, {3, 'C', 4, 7, 0}, {80, 'Z', 20, 0, 1}};
        for (const auto& c : cells) {
            setPen(c.fg, c.bg, c.blink);
            typeAt(row, c.col, std::string(1, c.ch));
        }
        setPen(7, 0);
    }
};

constexpr uint8_t PEN_ATTR = 0x9E; // yellow (14) blinking on blue (1)

// Every key, in every set, with insert mode off and on: the code it writes, or none.
// The row holds "ABC" in columns 1-3 and "Z" in column 80; the key is typed on the
// B. A key that writes nothing must not shift the row in insert mode, nor mark the
// drawing modified.
TEST_F(TypingTest, EachSetWritesItsCodeOrNothing) {
    // A key such as Home is two bytes, the first of them 0. It is built with its length, since
    // std::string would stop at the 0 of a bare literal and come out empty.
    const struct {
        int set;
        std::string key;
        std::optional<uint8_t> code;
        const char* why;
    } cases[] = {
        {1, "a", 'a', "set 1 types letters as they come"},
        {1, "A", 'A', "set 1 upper case"},
        {1, "?", '?', "set 1 any character"},
        {1, "\x07", 7, "Ctrl+G is drawn, no bell"},
        {1, "\x0a", 10, "Ctrl+J is drawn, no line break"},
        {1, "\x0c", 12, "Ctrl+L is drawn, the page is not cleared"},
        {1, "\x1c", 28, "code 28 is drawn, the cursor does not just move"},
        {1, "\x1d", 29, "code 29 is drawn"},
        {1, "\x01", 1, "Ctrl+A"},
        {1, "\xe1", 0xE1, "a code above 127"},
        {1, std::string("\0G", 2), std::nullopt, "Home types nothing"},
        {1, std::string("\0S", 2), std::nullopt, "Delete types nothing"},
        {1, std::string("\0\x1e", 2), std::nullopt, "Alt+A types nothing"},
        {2, "a", 1, "set 2 folds lower case: a is A's face"},
        {2, "A", 1, "set 2 A"},
        {2, "8", 111, "set 2 8 is the plain o"},
        {2, ",", 28, "set 2 comma is drawn as its glyph"},
        {2, ".", 29, "set 2 full stop"},
        {2, "\\", 27, "set 2 backslash"},
        {2, "I", std::nullopt, "no glyph in set 2"},
        {2, "i", std::nullopt, "folded, still no glyph in set 2"},
        {2, "?", std::nullopt, "not in the layout"},
        {2, "{", std::nullopt, "not in the layout"},
        {2, "\x01", std::nullopt, "a control character is not in the layout"},
        {2, std::string("\0G", 2), std::nullopt, "Home in set 2"},
        {2, "\x7f", 127, "the house, typed as UTF-8, is its own glyph in every set"},
        {2, "\xb0", 176, "so is a code above 127"},
        {4, "\x7f", 127, "the house in set 4"},
        {3, " ", 32, "the blank in set 3"},
        {3, "z", 237, "set 3 folds lower case"},
        {3, "`", 235, "set 3 grave accent"},
        {3, "@", std::nullopt, "no glyph in set 3"},
        {3, "\\", std::nullopt, "no glyph in set 3"},
        {4, "-", 219, "set 4 full block"},
        {4, "m", 214, "set 4 folds lower case"},
        {4, "~", std::nullopt, "not in the layout"},
        {4, " ", 32, "the blank in set 4"},
    };
    for (int insert = 0; insert <= 1; ++insert) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.why << ", set " << c.set << ", insert " << insert);
            // SetUp is called by hand so that every case starts on a new drawing; the test
            // framework calls it only once for the whole test.
            SetUp();
            typeAt(3, 1, "ABC");
            typeAt(3, 80, "Z");
            state().glyphSet = c.set;
            state().insertMode = insert;
            // Typing ABC and Z has already marked the drawing modified. Unless that is cleared,
            // the 1 expected after a key that writes would prove nothing, and the 0 after one that
            // does not would fail.
            doc().history.markSaved(); // as a save leaves it
            // Foreground 30 is 14 plus 16 for blink. The shadow keeps the 30 as it is, while the
            // cell's attribute is 128 + 1 * 16 + 14 = 0x9E.
            setPen(30, 1, 1);
            moveTo(3, 2);
            // Both snapshots come after the pen and the position are set, so a difference found
            // below can only come from the key.
            PageCells before = pageCells(canvasPage);
            Shadow shadowBefore = shadow(3, 2);

            press(c.key);

            EXPECT_EQ(term.bells, 0);
            if (!c.code) {
                EXPECT_TRUE(pageCells(canvasPage) == before) << "the page changed";
                EXPECT_EQ(shadow(3, 2), shadowBefore);
                EXPECT_EQ(state().cursorCol, 2);
                EXPECT_EQ(doc().modified, 0);
                continue;
            }
            EXPECT_EQ(cell(3, 2), (Cell{*c.code, PEN_ATTR}));
            EXPECT_EQ(shadow(3, 2), (Shadow{30, 1, *c.code, 1}));
            EXPECT_EQ(text(3, 1, 1), "A");
            // With X typed on the B of ABC, insert gives AXBC and replacing gives AXC. The insert
            // also pushes the Z out of column 80, and the blank from column 79 takes its place.
            EXPECT_EQ(text(3, 3, 2), insert ? "BC" : "C ");
            EXPECT_EQ(text(3, 80, 1), insert ? " " : "Z");
            EXPECT_EQ(text(25, 1, 5), "FRGND") << "the status row is untouched";
            EXPECT_EQ(state().cursorRow, 3);
            EXPECT_EQ(state().cursorCol, 3);
            EXPECT_EQ(cursorRow(), 3);
            EXPECT_EQ(cursorCol(), 3);
            EXPECT_EQ(doc().modified, 1);
        }
    }
}

TEST_F(TypingTest, TypedCellTakesThePenAndTheCursorMovesOn) {
    setPen(14, 1);
    typeAt(5, 10, "a");
    EXPECT_EQ(cell(5, 10), (Cell{'a', 0x1E}));
    EXPECT_EQ(shadow(5, 10), (Shadow{14, 1, 'a', 0}));
    EXPECT_EQ(state().cursorCol, 11);
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(currentAttr(), 0x1E) << "the pen stays current";
}

TEST_F(TypingTest, AdvanceWrapsAtColumn80AndRow23WithoutScrolling) {
    typeAt(1, 1, "top");
    const struct { int row, endRow; } cases[] = {{12, 13}, {23, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        typeAt(c.row, 80, "x");
        EXPECT_EQ(text(c.row, 80, 1), "x");
        EXPECT_EQ(state().cursorRow, c.endRow);
        EXPECT_EQ(state().cursorCol, 1);
        EXPECT_EQ(cursorRow(), c.endRow);
        EXPECT_EQ(cursorCol(), 1);
    }
    EXPECT_EQ(text(1, 1, 3), "top") << "nothing scrolled";
    EXPECT_EQ(text(24), std::string(80, ' '));
    // The last round left the position at row 1, column 1, so the y lands on the t of top.
    press("y");
    EXPECT_EQ(text(1, 1, 3), "yop") << "typing goes on at row 1, column 1";
}

TEST_F(TypingTest, InsertShiftsTheRestOfTheRowWithItsColoursAndShadow) {
    drawColouredRow(4);
    Cell b = cell(4, 2), c = cell(4, 3);
    Shadow sb = shadow(4, 2), sc = shadow(4, 3);
    state().insertMode = 1;
    moveTo(4, 2);
    press("X");
    EXPECT_EQ(text(4, 1, 4), "AXBC");
    EXPECT_EQ(cell(4, 3), b);
    EXPECT_EQ(cell(4, 4), c);
    EXPECT_EQ(shadow(4, 3), sb);
    EXPECT_EQ(shadow(4, 4), sc);
    EXPECT_EQ(shadow(4, 5), (Shadow{7, 0, 0, 0})) << "an unwritten cell moved in";
    EXPECT_EQ(text(4, 80, 1), " ") << "column 80 is lost";
    EXPECT_EQ(shadow(4, 80).glyph, 0);
    EXPECT_EQ(state().cursorCol, 3) << "on the B";
    // The moved cells keep their own colours, so the pen's 7 has to be current again once the
    // shift is done.
    EXPECT_EQ(currentAttr(), 7) << "back to the pen";
    CursorView view = cursorView();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.firstLine, 0);
    EXPECT_EQ(view.lastLine, 7);
}

TEST_F(TypingTest, InsertInColumn80OnlyReplacesColumn80) {
    drawColouredRow(4);
    PageCells before = pageCells(canvasPage);
    state().insertMode = 1;
    moveTo(4, 80);
    press("Q");
    EXPECT_EQ(text(4, 80, 1), "Q");
    EXPECT_EQ(shadow(4, 80), (Shadow{7, 0, 'Q', 0}));
    // Nothing lies to the right of column 80, so the insert has nothing to shift, and columns 1 to
    // 79 must keep both characters and colours.
    for (int col = 1; col < 80; ++col) EXPECT_EQ(cell(4, col), cellAt(before, 4, col)) << col;
    EXPECT_EQ(state().cursorRow, 5);
    EXPECT_EQ(state().cursorCol, 1);
}

TEST_F(TypingTest, DeleteLeftPullsTheRowLeftWithItsColoursAndShadow) {
    for (std::string_view name : {"Ctrl+D", "Backspace"}) {
        SCOPED_TRACE(name);
        SetUp();
        drawColouredRow(6);
        typeAt(6, 4, "D");
        Cell c = cell(6, 3), d = cell(6, 4), z = cell(6, 80);
        Shadow sc = shadow(6, 3), sd = shadow(6, 4), sz = shadow(6, 80);
        doc().history.markSaved(); // as a save leaves it
        // The row is ABCD with the position on the C: the B to its left goes, and C and D move to
        // columns 2 and 3.
        moveTo(6, 3);
        deleteLeft(ctx());
        EXPECT_EQ(text(6, 1, 4), "ACD ");
        EXPECT_EQ(cell(6, 2), c);
        EXPECT_EQ(cell(6, 3), d);
        EXPECT_EQ(shadow(6, 2), sc);
        EXPECT_EQ(shadow(6, 3), sd);
        EXPECT_EQ(state().cursorCol, 2) << "on the C";
        EXPECT_EQ(doc().modified, 1);
        // The red blinking Z moves to 79; column 80 is a blank in its colours.
        EXPECT_EQ(cell(6, 79), z);
        EXPECT_EQ(shadow(6, 79), sz);
        EXPECT_EQ(cell(6, 80), (Cell{32, z.attr}));
        // The blank that fills column 80 has glyph 32 in the shadow, a written space, unlike the 0
        // of a cell never written.
        EXPECT_EQ(shadow(6, 80), (Shadow{sz.fg, sz.bg, 32, sz.blink}));
        EXPECT_EQ(currentAttr(), 7) << "back to the pen";
        EXPECT_TRUE(cursorView().visible);
        EXPECT_EQ(cursorView().firstLine, 0);
    }
}

TEST_F(TypingTest, DeleteLeftInColumn1ChangesNothing) {
    drawColouredRow(2);
    PageCells before = pageCells(canvasPage);
    doc().history.markSaved(); // as a save leaves it
    moveTo(2, 1);
    // There is no cell to the left here, and the row is not joined to the one above.
    deleteLeft(ctx());
    EXPECT_TRUE(pageCells(canvasPage) == before);
    EXPECT_EQ(state().cursorCol, 1);
    EXPECT_EQ(doc().modified, 0);
}

// Cells holding codes that are controls to putText (bell, line feed, form feed,
// cursor moves) are moved as the glyphs they are.
TEST_F(TypingTest, ShiftsMoveControlCodeCellsAsGlyphs) {
    typeAt(7, 1, "\x07\x0a\x0c\x1c\x1d");
    state().insertMode = 1;
    moveTo(7, 1);
    // The i pushes the five codes one column right, and the deletion from column 2 takes it out
    // again, so they are shifted once each way.
    press("i");
    EXPECT_EQ(text(7, 1, 6), "i\x07\x0a\x0c\x1c\x1d");
    moveTo(7, 2);
    deleteLeft(ctx());
    EXPECT_EQ(text(7, 1, 6), "\x07\x0a\x0c\x1c\x1d ");
    EXPECT_EQ(text(25, 1, 5), "FRGND") << "the page was not cleared";
    EXPECT_EQ(term.bells, 0);
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(shadow(7, col).glyph, cell(7, col).ch) << col;
}

TEST_F(TypingTest, TabShowsAndHidesTheInsertIndicator) {
    setPen(14, 1);
    moveTo(9, 30);
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        toggleInsert(ctx());
        EXPECT_EQ(state().insertMode, on);
        EXPECT_EQ(text(25, INSERT_COL, 3), on ? "INS" : "   ");
        // The indicator is drawn in 7 whatever the pen is; here the pen is 0x1E, which must be
        // current again afterwards.
        for (int col = INSERT_COL; col < INSERT_COL + 3; ++col) EXPECT_EQ(cell(25, col).attr, 7);
        // INS takes columns 60 to 62, so these are the two columns on either side of it.
        EXPECT_EQ(text(25, 58, 2) + text(25, 63, 2), "    ") << "nothing around it";
        EXPECT_EQ(cursorRow(), 9);
        EXPECT_EQ(cursorCol(), 30);
        EXPECT_EQ(currentAttr(), 0x1E);
    }
}

} // namespace
