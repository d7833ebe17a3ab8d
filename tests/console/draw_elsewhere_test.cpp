#include <stdexcept>

#include "console_fixture.h"

namespace {

using DrawElsewhereTest = ConsoleTest;

TEST_F(DrawElsewhereTest, SetAttrTakesTheByteAsReadBack) {
    setAttr(151);
    putText("A");
    EXPECT_EQ(pageAttr(0, 1, 1), 151);
    EXPECT_EQ(currentAttr(), 151);
}

// Page 0 active and shown, 1 on 2 blinking (attribute 0xA1) current, the cursor
// at 5, 6; the scope draws on page 3 in other colours and leaves its own cursor.
TEST_F(DrawElsewhereTest, PutsBackPageColoursAndCursorButNotTheVisiblePage) {
    setPages(0, 0);
    setColors(17, 2);
    moveCursor(5, 6);
    {
        DrawElsewhere keep;
        setPages(3, 2);
        setColors(12, 0);
        moveCursor(20, 30);
        putText("X");
    }
    EXPECT_EQ(activePage(), 0);
    EXPECT_EQ(visiblePage(), 2) << "which page is shown is the scope's result";
    EXPECT_EQ(currentAttr(), 0xA1);
    EXPECT_EQ(cursorRow(), 5);
    EXPECT_EQ(cursorCol(), 6);
    EXPECT_EQ(pageText(3, 20, 30, 1), "X");
    setPages(0, 0);
    EXPECT_EQ(cursorView().row, 5);
    EXPECT_EQ(cursorView().col, 6);
}

// The position can stand away from the active page's mark (set on another page
// before a page switch): both come back as they were.
TEST_F(DrawElsewhereTest, KeepsTheActivePagesMarkApartFromThePosition) {
    setPages(1, 1);
    moveCursor(9, 9); // page 1's mark
    setPages(0, 1);
    moveCursor(3, 3); // page 0's mark and the position
    setPages(1, 1);   // position 3, 3; page 1's mark still 9, 9
    {
        DrawElsewhere keep;
        moveCursor(12, 40);
    }
    EXPECT_EQ(cursorRow(), 3);
    EXPECT_EQ(cursorCol(), 3);
    EXPECT_EQ(cursorView().row, 9);
    EXPECT_EQ(cursorView().col, 9);
}

TEST_F(DrawElsewhereTest, RestoresOnAnExceptionToo) {
    setColors(7, 0);
    moveCursor(2, 2);
    try {
        DrawElsewhere keep;
        setPages(2, 0);
        setColors(4, 1);
        throw std::runtime_error("out");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(activePage(), 0);
    EXPECT_EQ(currentAttr(), 7);
    EXPECT_EQ(cursorRow(), 2);
}

} // namespace
