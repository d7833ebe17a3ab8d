/*
 * Checks leaving the editor and wiping the canvas at two levels: scripted keys fed to the whole
 * editor, with the screen read back, and direct calls of confirmExit and wipeCanvas on a prepared
 * state. Both levels compare the warning with one page built here by hand. confirmExit has three
 * outcomes to tell apart: it returns when the exit is cancelled, throws ProgramQuit when the
 * program ends, and ends in ScriptEnd when the keys run out while it still waits. In whole-editor
 * runs a finished program gives status 0 and one still waiting for keys gives -1. Loops over cases
 * start each case afresh, through a new runScript or another SetUp.
 */
#include <string>
#include <vector>

#include "colour/blink.h"
#include "editor/command_fixture.h"
#include "editor/history.h"
#include "screens/wipe_exit.h"

namespace {

// All 80 columns of row 25, padding included, because the tests compare the whole row.
const std::string START_UP_STATUS =
    "FRGND - WHITE             BKGND - BLACK                         CHRSET - 1      ";

// The exit warning as the user must see it, written out independently of the code
// that draws it: text and attribute of all 2,000 cells.
PageCells expectedWarning() {
    // Cells that no put below touches keep the value of an empty Cell, and they are compared too,
    // so a stray character anywhere on the warning page fails.
    PageCells page{};
    // Rows and columns count from 1, the array from 0: row 5, column 21 is index 4 * 80 + 20 =
    // 340. Text is not clipped, so one that passes column 80 would run on into the next row.
    auto put = [&](int row, int col, std::string_view text, uint8_t attr) {
        for (std::size_t i = 0; i < text.size(); ++i)
            page[(row - 1) * SCREEN_COLS + col - 1 + int(i)] = Cell{uint8_t(text[i]), attr};
    };
    put(5, 21, "* * * * *   W A R N I N G   * * * * *", 0x0C);
    put(8, 9, "The current screen has been modified, but has NOT been saved!", 0x07);
    // Must follow the sentence it recolours: NOT starts 46 characters into it, and 9 + 46 = 55.
    // Put first, it would be overwritten in light grey. SURE at column 40 follows its question for
    // the same reason (32 + 8).
    put(8, 55, "NOT", 0x82); // green, blinking
    put(12, 32, "Are you SURE???", 0x07);
    put(12, 40, "SURE", 0x0F);
    return page;
}

void expectWarningPage(const PageCells& actual) {
    PageCells want = expectedWarning();
    // EXPECT rather than ASSERT, so every wrong cell is listed with its place; index 340 reads as
    // row 5, column 21.
    for (int i = 0; i < SCREEN_ROWS * SCREEN_COLS; ++i)
        EXPECT_EQ(actual[i], want[i]) << "row " << i / 80 + 1 << ", column " << i % 80 + 1;
}

// --- The whole editor: what the user sees ------------------------------------

using ExitTest = DrawingTest;

// Nothing has been typed, yet Esc still warns: a drawing never exported counts as unsaved, even an
// empty one.
TEST_F(ExitTest, EscRightAfterStartUpShowsTheWarning) {
    EXPECT_EQ(runScript({"\x1b"}), -1);
    EXPECT_EQ(visiblePage(), warningPage);
    expectWarningPage(term.frame);
    EXPECT_EQ(term.cursor.row, 12);
    // The question ends at column 46, so the cursor waits one blank after it.
    EXPECT_EQ(term.cursor.col, 48);
    EXPECT_TRUE(term.cursor.visible);
}

TEST_F(ExitTest, OnlyYAndLowerYLeaveEveryOtherAnswerReturnsToTheDrawing) {
    const struct {
        std::string answer;
        bool leaves;
    } cases[] = {
        {"y", true},     {"Y", true},
        {"n", false},    {"N", false},
        {"\x1b", false}, {"\r", false},
        {" ", false},    {"q", false},
        {"\x04", false}, {std::string(keys::HOME), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << testing::PrintToString(c.answer));
        // The arrow's bytes come in one chunk and so count as one key; the Esc that asks to leave
        // is a chunk of its own below.
        runScript({"ab\x1b[B"}); // a drawing, and the cursor at row 2, column 3
        const PageCells drawing = term.frame;
        const CursorView at = term.cursor;

        const int status = runScript({"ab\x1b[B", "\x1b", c.answer});
        if (c.leaves) {
            EXPECT_EQ(status, 0);
            for (int page = 0; page < 4; ++page) EXPECT_TRUE(pageBlank(page)) << "page " << page;
            EXPECT_EQ(visiblePage(), canvasPage);
            continue;
        }
        EXPECT_EQ(status, -1);
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(activePage(), canvasPage);
        EXPECT_TRUE(term.frame == drawing) << "the drawing came back as it was";
        EXPECT_EQ(term.cursor, at);
        EXPECT_EQ(doc().modified, 1);
        // 27 is the code of Esc: neither the Esc that raised the warning nor one given as the
        // answer may end up in the drawing as a glyph.
        for (int col = 1; col <= 80; ++col)
            for (int row = 1; row <= 23; ++row)
                EXPECT_NE(shadowCanvas().glyphMap(row, col), 27) << col << ", " << row;
    }
}

TEST_F(ExitTest, TypingGoesOnInThePenAfterACancelledExit) {
    runScript({"ab\x1b[B", "\x1b", "n", "k"});
    EXPECT_EQ(shown(1, 1, 2), "ab");
    EXPECT_EQ(shown(2, 3, 1), "k");
    EXPECT_EQ(shownCell(2, 3).attr, 7);
    EXPECT_EQ(shown(25), START_UP_STATUS);
    EXPECT_EQ(term.cursor.row, 2);
    EXPECT_EQ(term.cursor.col, 4);
}

TEST_F(ExitTest, CtrlWEmptiesTheDrawingAndTypingStartsAtHome) {
    runScript({"abc\r\tdef", "\x17", "k"});
    EXPECT_EQ(shown(1), "k" + std::string(79, ' '));
    // Row 25 is left out because the wipe keeps the status row.
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(shown(r), std::string(80, ' ')) << r;
    // Insert mode stays on through the wipe, and the row says so.
    EXPECT_EQ(shown(25),
              "FRGND - WHITE             BKGND - BLACK                    INS  CHRSET - 1      ");
    EXPECT_EQ(term.cursor.row, 1);
    EXPECT_EQ(term.cursor.col, 2);
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 'k');
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), 0);
    EXPECT_EQ(shadowCanvas().glyphMap(2, 1), 0);
}

// --- Commands called directly ------------------------------------------------

class WipeExitTest : public CommandTest {
  protected:
    // Runs confirmExit on the keys typed so far. False when the program ended.
    bool exitCancelled() {
        // Only ProgramQuit is turned into a result. Tests that expect the keys to run out call
        // confirmExit themselves and look for ScriptEnd.
        try {
            confirmExit(ctx());
            return true;
        } catch (const ProgramQuit&) {
            return false;
        }
    }

    // Writes something on every page, so that clearing shows.
    void scribbleOnAllPages() {
        // The first argument of setPages is the page written to, the second the page in view, so
        // the text lands on each page in turn while the canvas stays on screen.
        for (int page = 0; page < 4; ++page) {
            setPages(page, canvasPage);
            moveCursor(3, 3);
            putText("scribble");
        }
        setPages(canvasPage, canvasPage);
    }
};

TEST_F(WipeExitTest, EscAfterAnExportLeavesAtOnceAndClearsEveryPage) {
    scribbleOnAllPages();
    doc().history.markSaved(); // as a save leaves it
    EXPECT_FALSE(exitCancelled());
    // No key was typed either, so a warning would have run out of keys instead of ending the
    // program.
    EXPECT_EQ(term.waits, 0) << "no warning, no wait";
    for (int page = 0; page < 4; ++page) EXPECT_TRUE(pageBlank(page)) << "page " << page;
    EXPECT_EQ(visiblePage(), canvasPage);
}

TEST_F(WipeExitTest, ACancelledExitChangesNothingButThePagesShown) {
    typeAt(4, 4, "draw");
    setPen(13, 2);
    // The exit is asked for from the help page; cancelling must lead to the canvas, not back to
    // help.
    state().helpShown = 1;
    setPages(canvasPage, helpPage);
    PageCells canvas = pageCells(canvasPage);
    ShadowCanvas shadowBefore = shadowCanvas();
    term.type("x");
    EXPECT_TRUE(exitCancelled());
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(activePage(), canvasPage);
    EXPECT_EQ(state().helpShown, 0) << "the next F1 shows the help page";
    EXPECT_EQ(doc().modified, 1);
    // Background 2 in the high half and foreground 13 in the low: 0x20 + 0x0D.
    EXPECT_EQ(currentAttr(), 0x2D) << "the pen's colours";
    EXPECT_TRUE(pageCells(canvasPage) == canvas);
    EXPECT_TRUE(shadowBefore == shadowCanvas());
}

// A key event that brings another page into view while the warning waits (F1
// shows the help page): the next key brings the warning back and is no answer.
// (One that ends on the canvas brings the warning back at once: exit_events_test.)
TEST_F(WipeExitTest, AnAnswerTypedWhileTheWarningIsOutOfViewIsNotTaken) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
    } cases[] = {
        {"y typed after the page changed", {std::string(keys::F(1)), "y"}},
        {"y in the same burst", {std::string(keys::F(1)) + "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case; the F1 handler is set after it, so that nothing SetUp does
        // can undo it.
        SetUp();
        onKeyEvent(1, [] {
            int shown = visiblePage() == helpPage ? canvasPage : helpPage;
            setPages(canvasPage, shown);
        });
        for (const auto& chunk : c.chunks) term.type(chunk);
        // The y is used up in bringing the warning back, even when it was already queued behind
        // F1, so the wait finds no more keys.
        EXPECT_THROW(confirmExit(ctx()), ScriptEnd) << "still waiting for the answer";
        EXPECT_FALSE(term.quitCalled);
        EXPECT_EQ(visiblePage(), warningPage);
        EXPECT_EQ(activePage(), warningPage);
        expectWarningPage(term.frame);
        EXPECT_EQ(term.cursor.row, 12);
        EXPECT_EQ(term.cursor.col, 48);

        term.type("y");
        EXPECT_THROW(confirmExit(ctx()), ProgramQuit) << "an answer on view is taken";
    }
}

// F7/F8 while the warning waits: the indicator lands on the canvas page's status
// row, the warning stays in view with its cursor, and the pen keeps blink in step.
TEST_F(WipeExitTest, BlinkKeysWhileTheWarningWaitsWriteTheCanvasStatusRow) {
    onKeyEvent(7, [this] { blinkOn(ctx()); });
    onKeyEvent(8, [this] { blinkOff(ctx()); });
    // The pen's foreground carries blink as 16 added to the colour, 7 + 16 = 23. Pressing F7 twice
    // must stay at 23, not reach 39, and F8 without blink must stay at 7.
    const struct {
        std::string keys;
        std::string indicator;
        int penFg, penBlink;
    } cases[] = {
        {std::string(keys::F(7)), "BLINK", 23, 1},
        {std::string(keys::F(7)) + std::string(keys::F(7)), "BLINK", 23, 1},
        {std::string(keys::F(7)) + std::string(keys::F(8)), "     ", 7, 0},
        {std::string(keys::F(8)) + std::string(keys::F(8)), "     ", 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        SetUp();
        onKeyEvent(7, [this] { blinkOn(ctx()); });
        onKeyEvent(8, [this] { blinkOff(ctx()); });
        typeAt(2, 5, "z");
        term.type(c.keys);
        EXPECT_THROW(confirmExit(ctx()), ScriptEnd);
        EXPECT_EQ(pageText(canvasPage, 25, BLINK_COL, 5), c.indicator);
        // The rest of the status row must survive the writing of the indicator.
        EXPECT_EQ(pageText(canvasPage, 25, 1, 8), "FRGND - ");
        EXPECT_EQ(state().penFg(), c.penFg);
        EXPECT_EQ(state().penBlink(), c.penBlink);
        expectWarningPage(pageCells(warningPage));
        EXPECT_EQ(visiblePage(), warningPage);
        EXPECT_EQ(activePage(), warningPage);
        EXPECT_EQ(term.cursor.row, 12);
        EXPECT_EQ(term.cursor.col, 48);

        term.type("n");
        EXPECT_TRUE(exitCancelled());
        // Blink is the top bit of the attribute: 0x80 + 7 = 0x87.
        EXPECT_EQ(currentAttr(), c.penBlink ? 0x87 : 0x07) << "typing goes on in the pen";
    }
}

TEST_F(WipeExitTest, WipeEmptiesCanvasAndShadowAndKeepsPenAndModes) {
    // typedAttr is worked out from the pen: foreground 28 is 12 + 16 for blink, so on background 6
    // it gives 0x80 + 0x60 + 0x0C = 0xEC.
    const struct {
        int penFg, penBg, penBlink, insertMode, glyphSet;
        std::string status;
        uint8_t typedAttr;
    } cases[] = {
        {12, 1, 0, 0, 1,
         "FRGND - LIGHT RED         BKGND - BLUE                          CHRSET - 1      ", 0x1C},
        {28, 6, 1, 1, 3,
         "FRGND - LIGHT RED         BKGND - BROWN             BLINK  INS  CHRSET - 3      ", 0xEC},
        {7, 0, 0, 0, 1, START_UP_STATUS, 0x07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        SetUp();
        typeAt(1, 1, "abc");
        typeAt(23, 80, "z");
        setPen(c.penFg, c.penBg, c.penBlink);
        state().insertMode = c.insertMode;
        state().glyphSet = c.glyphSet;
        // Comes after the typing, which would count as a new change. It leaves the drawing saved,
        // so that modified being 1 at the end can only come from the wipe.
        doc().history.markSaved();
        state().helpShown = 1;
        doc().ansiResetPrefix = "\x1b[0;44;33";
        setPages(canvasPage, helpPage);
        moveTo(9, 9);

        wipeCanvas(ctx());

        for (int r = 1; r <= 24; ++r) EXPECT_EQ(text(r), std::string(80, ' ')) << r;
        // The cleared cells are light grey on black whatever the pen holds. ASSERT stops at the
        // first wrong cell instead of reporting up to 1,920.
        for (int r = 1; r <= 24; ++r)
            for (int col = 1; col <= 80; ++col) ASSERT_EQ(cell(r, col).attr, 7) << r << "," << col;
        EXPECT_EQ(text(25), c.status);
        EXPECT_EQ(cell(25, BLINK_COL).attr, c.penBlink ? 0x87 : 0x07);
        for (int col = 1; col <= 80; ++col)
            for (int r = 1; r <= 23; ++r) ASSERT_EQ(shadow(r, col), (Shadow{7, 0, 0, 0}));
        EXPECT_EQ(state().cursorRow, 1);
        EXPECT_EQ(state().cursorCol, 1);
        EXPECT_EQ(cursorRow(), 1);
        EXPECT_EQ(cursorCol(), 1);
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(activePage(), canvasPage);
        EXPECT_EQ(state().helpShown, 0);
        EXPECT_EQ(doc().ansiResetPrefix, "\x1b[0") << "an empty canvas plays back black";
        EXPECT_EQ(doc().modified, 1) << "the saved drawing is gone";
        EXPECT_EQ(state().penFg(), c.penFg);
        EXPECT_EQ(state().penBg(), c.penBg);
        EXPECT_EQ(state().penBlink(), c.penBlink);
        EXPECT_EQ(state().insertMode, c.insertMode);
        EXPECT_EQ(state().glyphSet, c.glyphSet);

        // The kept glyph set has been checked by now; set 1 is chosen so that k is stored as the
        // letter itself.
        state().glyphSet = 1;
        press("k");
        EXPECT_EQ(cell(1, 1), (Cell{'k', c.typedAttr}));
        // The shadow keeps the foreground with its 16 for blink and the blink flag as well, so the
        // second case expects 28, 6, k, 1.
        EXPECT_EQ(shadow(1, 1), (Shadow{c.penFg, c.penBg, 'k', c.penBlink}));
    }
}

} // namespace
