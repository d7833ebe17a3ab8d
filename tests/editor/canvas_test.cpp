#include <gtest/gtest.h>

#include "console/headless_terminal.h"
#include "editor/canvas.h"
#include "support/screen_checks.h"

namespace {

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        attachConsole(term);
        resetEditorState();
    }
    HeadlessTerminal term;
};

// The exit warning waits on its own page while a key event may change the drawing:
// the canvas page is written, the warning page keeps its colours and cursor.
TEST_F(CanvasTest, WritesTheCanvasPageWhicheverPageIsActive) {
    setPages(warningPage, warningPage);
    setColors(15, 0);
    moveCursor(12, 48);
    CanvasChange change = canvas.write(5, 9, CanvasCell{'Q', 20, 1, 1});
    EXPECT_EQ(pageCell(canvasPage, 5, 9), (Cell{'Q', 0x80 | 1 << 4 | 4}));
    EXPECT_EQ(shadowAt(5, 9), (Shadow{20, 1, 'Q', 1}));
    EXPECT_EQ(pageCell(warningPage, 5, 9), (Cell{32, 7}));
    EXPECT_EQ(activePage(), warningPage);
    EXPECT_EQ(visiblePage(), warningPage);
    EXPECT_EQ(currentAttr(), 15);
    EXPECT_EQ(cursorRow(), 12);
    EXPECT_EQ(cursorCol(), 48);
    EXPECT_EQ(cursorView().row, 12) << "the shown cursor stays on the warning";
    EXPECT_EQ(change.pos, (ScreenPos{5, 9}));
    EXPECT_EQ(change.before, CanvasCell{});
    EXPECT_EQ(change.after, (CanvasCell{'Q', 20, 1, 1}));
}

TEST_F(CanvasTest, GlyphsAreDrawnAsThemselvesAndNothingWrittenShowsABlank) {
    canvas.write(23, 80, CanvasCell{12, 7, 0, 0}); // a form feed would clear the page
    canvas.write(1, 1, CanvasCell{0, 14, 4, 0});   // never written, recoloured
    EXPECT_EQ(pageCell(canvasPage, 23, 80), (Cell{12, 7}));
    EXPECT_EQ(pageCell(canvasPage, 1, 1), (Cell{32, 4 << 4 | 14}));
    EXPECT_EQ(pageText(canvasPage, 24), std::string(80, ' ')) << "nothing scrolled";
}

TEST_F(CanvasTest, ClearEmptiesPageAndShadowAndLeavesColoursAndCursor) {
    canvas.write(3, 3, CanvasCell{'x', 4, 2, 0});
    setColors(9, 1);
    moveCursor(7, 7);
    canvas.clear();
    EXPECT_TRUE(pageBlank(canvasPage));
    expectShadowEmpty();
    EXPECT_EQ(currentAttr(), 1 << 4 | 9);
    EXPECT_EQ(cursorRow(), 7);
}

} // namespace
