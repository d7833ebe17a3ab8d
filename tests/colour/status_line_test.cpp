#include <string>

#include "colour/blink.h"
#include "editor/command_fixture.h"

namespace {

using StatusLineTest = CommandTest;

// The row shows the state it is drawn in; with the start-up state that is the
// start-up text. The wipe draws it with whatever pen and modes are current.
TEST_F(StatusLineTest, RowShowsTheCurrentPenAndModes) {
    const struct {
        int penFg, penBg, penBlink, insertMode, glyphSet;
        std::string row;
        int penAttr; // current afterwards
    } cases[] = {
        {7, 0, 0, 0, 1,
         "FRGND - WHITE             BKGND - BLACK                         CHRSET - 1      ", 0x07},
        {15, 7, 0, 0, 4,
         "FRGND - HI-INTENS. WHITE  BKGND - WHITE                         CHRSET - 4      ", 0x7F},
        {16, 4, 1, 1, 2,
         "FRGND - BLACK             BKGND - RED               BLINK  INS  CHRSET - 2      ", 0xC0},
        // A blinking pen is named by its plain colour.
        {29, 5, 1, 0, 3,
         "FRGND - LIGHT MAGENTA     BKGND - MAGENTA           BLINK       CHRSET - 3      ", 0xDD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        setPen(c.penFg, c.penBg, c.penBlink);
        state().insertMode = c.insertMode;
        state().glyphSet = c.glyphSet;
        moveTo(6, 7);
        drawStatusLine(ctx());
        EXPECT_EQ(text(25), c.row);
        for (int col = 1; col <= 80; ++col) {
            bool blinkField = col >= BLINK_COL && col < BLINK_COL + 5 && c.penBlink;
            EXPECT_EQ(cell(25, col).attr, blinkField ? 0x87 : 0x07) << col;
        }
        EXPECT_EQ(cursorRow(), 6);
        EXPECT_EQ(cursorCol(), 7);
        EXPECT_TRUE(cursorView().visible);
        EXPECT_EQ(cursorView().firstLine, 0);
        EXPECT_EQ(cursorView().lastLine, 7);
        EXPECT_EQ(currentAttr(), c.penAttr);
    }
}

// F7 and F8 keep the two forms of blink in step: penBlink (recorded with each
// cell) and the +16 of penFg (what makes typed cells blink). Pressing either twice
// changes nothing more.
TEST_F(StatusLineTest, BlinkKeysKeepPenBlinkAndPenFgInStep) {
    const struct {
        int startFg;
        std::string presses; // 7 and 8
        int penFg, penBlink;
        std::string indicator;
    } cases[] = {
        {7, "7", 23, 1, "BLINK"},  {7, "77", 23, 1, "BLINK"},   {7, "78", 7, 0, "     "},
        {7, "788", 7, 0, "     "}, {0, "7", 16, 1, "BLINK"},    {0, "78", 0, 0, "     "},
        {7, "8", 7, 0, "     "},   {15, "787", 31, 1, "BLINK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fg " << c.startFg << ", F" << c.presses);
        SetUp();
        setPen(c.startFg, 1);
        moveTo(4, 4);
        for (char p : c.presses) p == '7' ? blinkOn(ctx()) : blinkOff(ctx());
        EXPECT_EQ(state().penFg(), c.penFg);
        EXPECT_EQ(state().penBlink(), c.penBlink);
        EXPECT_EQ(text(25, BLINK_COL, 5), c.indicator);
        EXPECT_EQ(cell(25, BLINK_COL).attr, c.penBlink ? 0x87 : 0x07);
        EXPECT_EQ(cursorRow(), 4);
        EXPECT_EQ(cursorCol(), 4);
        press("q");
        EXPECT_EQ(cell(4, 4).attr, (c.penBlink << 7 | 1 << 4 | (c.penFg & 15)));
        EXPECT_EQ(shadow(4, 4), (Shadow{c.penFg, 1, 'q', c.penBlink}));
    }
}

// While the help page is shown, the indicator still goes to the canvas page's
// status row, and the help page stays in view.
TEST_F(StatusLineTest, BlinkIndicatorLandsOnTheCanvasPageWhileHelpIsShown) {
    setPages(canvasPage, helpPage);
    PageCells help = pageCells(helpPage);
    blinkOn(ctx());
    EXPECT_EQ(text(25, BLINK_COL, 5), "BLINK");
    EXPECT_TRUE(pageCells(helpPage) == help);
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(activePage(), canvasPage);
}

} // namespace
