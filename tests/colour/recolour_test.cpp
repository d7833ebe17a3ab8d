// Ctrl+B and Ctrl+F on a small canvas, read back cell by cell.
#include "colour/recolour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/editor_fixture.h"
#include "editor/history.h"
#include "editor/state.h"
#include "editor/status_line.h"
#include "support/context_fixture.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"

namespace {

// The sequence is left open, without its final m, because each recolouring appends its codes to
// it. ESC is made a string first so that + joins text.
const std::string PREFIX_START = std::string{ESC} + "[0";

// The canvas of the examples: a red "A" on blue at row 3, column 10, blinking; the
// status row beneath; the editing position elsewhere.
class RecolourTest : public ContextTest {
  protected:
    void SetUp() override {
        ContextTest::SetUp();
        // The colours are set before the page is cleared, so that its blanks carry attribute 7,
        // which the tests expect of cells a command leaves alone.
        setColors(7, 0);
        clearScreen();
        drawStatusLine(ctx());
        // The order is foreground, background, glyph, blink. The foreground 20 is red 4 plus 16
        // for blink, which goes with the separate blink flag of 1.
        writeShadow(doc(), 3, 10, {20, 1, 'A', 1});
        state().cursorRow = 7;
        state().cursorCol = 9;
        // Comes after the A is written, so that a modified flag of 1 later on is the doing of the
        // command under test.
        doc().history.markSaved(); // as a save leaves it
        setCursorShape(0);
    }

    // penAttr: the attribute byte of the pen the command leaves current.
    void expectNormalStateAfterwards(int penAttr) {
        EXPECT_EQ(doc().modified, 1);
        EXPECT_EQ(activePage(), canvasPage);
        EXPECT_EQ(visiblePage(), canvasPage);
        // SetUp stores 7, 9 in the state without a cursor move of its own. The command has to
        // bring the cursor there after its painting, visible and in the full shape.
        EXPECT_EQ(cursorView(), (CursorView{7, 9, true, 0, 7}));
        EXPECT_EQ(currentAttr(), penAttr);
        // Painting must stop at the canvas's last row, 23. The 7 on row 25 also holds for the test
        // with a blinking pen, because that one sets the pen without drawing the BLINK field,
        // which would read 0x87.
        for (int c = 1; c <= SCREEN_COLS; ++c) {
            EXPECT_EQ(pageCell(canvasPage, 24, c).attr, 7) << "row 24, column " << c;
            EXPECT_EQ(pageCell(canvasPage, 25, c).attr, 7) << "row 25, column " << c;
        }
    }
};

TEST_F(RecolourTest, BackgroundRepaintsEveryCellKeepingItsForegroundAndBlink) {
    term.typeNow("2");
    recolourBackground(ctx());
    // 0xA4 is blink 0x80, green 2 in the background bits and red 4. The shadow keeps the same
    // foreground as 20, blink included.
    EXPECT_EQ(pageCell(canvasPage, 3, 10), (Cell{'A', 0xA4}));
    EXPECT_EQ(shadowCanvas().fgMap(3, 10), 20);
    EXPECT_EQ(shadowCanvas().bgMap(3, 10), 2);
    EXPECT_EQ(shadowCanvas().blinkMap(3, 10), 1);
    EXPECT_EQ(shadowCanvas().glyphMap(3, 10), 'A');
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            if (r == 3 && c == 10) continue;
            ASSERT_EQ(pageCell(canvasPage, r, c), (Cell{32, 0x27})) << r << "," << c;
            ASSERT_EQ(shadowCanvas().bgMap(r, c), 2);
            ASSERT_EQ(shadowCanvas().fgMap(r, c), 7) << "a blank keeps its own foreground";
            ASSERT_EQ(shadowCanvas().glyphMap(r, c), 0);
            ASSERT_EQ(shadowCanvas().blinkMap(r, c), 0);
        }
    EXPECT_EQ(pageText(canvasPage, STATUS_ROW, BG_NAME_COL, 16), "GREEN           ");
    // ANSI numbers red and blue the other way round from the PC colours but agrees on green, so
    // background 2 becomes 42.
    EXPECT_EQ(doc().ansiResetPrefix, PREFIX_START + ";42");
    expectNormalStateAfterwards(0x27);
}

TEST_F(RecolourTest, ForegroundRepaintsNonBlankCellsSteadyOnTheirOwnBackground) {
    term.typeNow("E");
    recolourForeground(ctx());
    // Blink is dropped and the blue background stays: 1 times 16 plus 14 is 0x1E. The shadow's
    // foreground is plain 14, in step with its blink flag of 0.
    EXPECT_EQ(pageCell(canvasPage, 3, 10), (Cell{'A', 0x1E}));
    EXPECT_EQ(shadowCanvas().fgMap(3, 10), 14);
    EXPECT_EQ(shadowCanvas().bgMap(3, 10), 1);
    EXPECT_EQ(shadowCanvas().blinkMap(3, 10), 0);
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            if (r == 3 && c == 10) continue;
            // Blanks show no foreground, so they are passed over and stay at 7 on 0, on the page
            // and in the shadow alike.
            ASSERT_EQ(pageCell(canvasPage, r, c), (Cell{32, 0x07})) << r << "," << c;
            ASSERT_EQ(shadowCanvas().fgMap(r, c), 7);
            ASSERT_EQ(shadowCanvas().bgMap(r, c), 0);
        }
    EXPECT_EQ(pageText(canvasPage, STATUS_ROW, FG_NAME_COL, 16), "YELLOW          ");
    // Colours from 8 up are written as 1 for bright and then the base colour: 14 is 8 + 6, and PC
    // 6 is ANSI 33.
    EXPECT_EQ(doc().ansiResetPrefix, PREFIX_START + ";1;33");
    expectNormalStateAfterwards(0x0E);
}

TEST_F(RecolourTest, ForegroundTakesOnlyUpperCaseLetters) {
    // The small e is refused and the capital taken, unlike F9, which accepts both cases.
    term.typeNow("eE");
    recolourForeground(ctx());
    EXPECT_EQ(state().penFg(), 14);
    term.typeNow("a");
    // The a is refused, the input runs out and the wait throws ScriptEnd. The A therefore still
    // has the yellow of the first call.
    EXPECT_THROW(recolourForeground(ctx()), ScriptEnd);
    EXPECT_EQ(visiblePage(), menuPage) << "the menu still waits";
    EXPECT_EQ(pageCell(canvasPage, 3, 10), (Cell{'A', 0x1E})) << "nothing repainted yet";
}

TEST_F(RecolourTest, ForegroundRepaintsInThePlainColourWhileThePenBlinks) {
    state().pen = Pen{7, 0, 1};
    term.typeNow("4");
    recolourForeground(ctx());
    // Pen and cells part ways here: the pen gets 4 + 16 = 20 and draws with 0x84, while the
    // repainted cell and the appended code use the plain 4.
    EXPECT_EQ(state().penFg(), 20) << "the pen keeps its blink";
    EXPECT_EQ(pageCell(canvasPage, 3, 10), (Cell{'A', 0x14}));
    EXPECT_EQ(shadowCanvas().fgMap(3, 10), 4);
    EXPECT_EQ(shadowCanvas().blinkMap(3, 10), 0);
    EXPECT_EQ(doc().ansiResetPrefix, PREFIX_START + ";31");
    expectNormalStateAfterwards(0x84);
}

TEST_F(RecolourTest, CodesAppendInOrderOnePerUseEvenForTheColourInUse) {
    const struct {
        bool background;
        const char* key;
        const char* code;
    } steps[] = {
        {true, "1", ";44"}, {false, "C", ";1;31"}, {false, "2", ";32"},
        {true, "0", ";40"}, {true, "0", ";40"},    {false, "8", ";1;30"},
    };
    // The expected text grows along with the document's, so each step checks the entire prefix.
    // After the fifth it ends in ;40;40, the repeat being kept.
    std::string want = PREFIX_START;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        // Without this the flag would still be 1 from the step before, and the check below would
        // prove nothing.
        doc().history.markSaved(); // as a save leaves it
        term.typeNow(step.key);
        if (step.background)
            recolourBackground(ctx());
        else
            recolourForeground(ctx());
        want += step.code;
        EXPECT_EQ(doc().ansiResetPrefix, want);
        EXPECT_EQ(doc().modified, 1);
    }
}

TEST_F(RecolourTest, CellsHoldingControlCodesAreRewrittenAsTheirGlyphs) {
    // 12 would clear the page and 28 move the cursor if written as text.
    writeShadow(doc(), 5, 5, {4, 0, 12, 0});
    writeShadow(doc(), 5, 6, {4, 0, 28, 0});
    // Code 7 would ring the bell if sent as text, which the bell count catches. It sits in the
    // last cell of the canvas, the end of the repainted area.
    writeShadow(doc(), 23, 80, {4, 0, 7, 0});
    writeShadow(doc(), 6, 1, {4, 0, 255, 0}); // shows blank, yet is no blank
    // Both passes work on the same canvas: 3 sets the backgrounds, then B sets foreground 11,
    // which together make 0x3B. The blank at 5, 7 takes part in the first pass only and ends at
    // 0x37.
    for (const char* key : {"3", "B"}) {
        SCOPED_TRACE(key);
        term.typeNow(key);
        if (key[0] == '3')
            recolourBackground(ctx());
        else
            recolourForeground(ctx());
        EXPECT_EQ(pageCell(canvasPage, 5, 5).ch, 12);
        EXPECT_EQ(pageCell(canvasPage, 5, 6).ch, 28);
        EXPECT_EQ(pageCell(canvasPage, 23, 80).ch, 7);
        EXPECT_EQ(pageCell(canvasPage, 6, 1).ch, 255);
        EXPECT_EQ(pageCell(canvasPage, 3, 10).ch, 'A');
        EXPECT_EQ(term.bells, 0);
    }
    EXPECT_EQ(pageCell(canvasPage, 5, 5).attr, 0x3B) << "codes 255 and 7 count as non-blank";
    EXPECT_EQ(pageCell(canvasPage, 6, 1).attr, 0x3B);
    EXPECT_EQ(pageCell(canvasPage, 5, 7).attr, 0x37);
}

TEST_F(RecolourTest, BackgroundOnANeverWrittenCanvasRecordsTheBackgroundOnly) {
    // Takes away the A that SetUp wrote, so the loops below skip no cell: 3, 10 must come out as
    // blank as the rest.
    canvas().clear();
    term.typeNow("6");
    recolourBackground(ctx());
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            ASSERT_EQ(pageCell(canvasPage, r, c), (Cell{32, 0x67}));
            ASSERT_EQ(shadowCanvas().bgMap(r, c), 6);
            ASSERT_EQ(shadowCanvas().glyphMap(r, c), 0);
        }
}

// Through the main loop, with an export while the menu waits.
class RecolourEditorTest : public EditorTest {
  protected:
    // A member, so that the directory outlives run() and the exported file can still be looked for
    // in it.
    ScopedTempDir dir;
};

TEST_F(RecolourEditorTest, AnExportWhileTheMenuWaitsLeavesTheRecolouringUnsaved) {
    type("A");
    type("\x02");
    // F2 is carried out inside the menu's wait, and the menu then takes the 3. The repaint thus
    // comes after the export, which is why the drawing must count as modified again.
    type(keys::F(2));
    type("3");
    run();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "TESSERAN.SCR")) << "the export ran";
    EXPECT_EQ(state().penBg(), 3);
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(pageCell(canvasPage, 1, 1), (Cell{'A', 0x37}));
    EXPECT_EQ(pageText(canvasPage, 1, 2, 2), "  ") << "neither Ctrl+B nor the colour key is typed";
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), 0);
}

TEST_F(RecolourEditorTest, EscAfterAnExportWhileTheMenuWaitedStillWarns) {
    type("A");
    type("\x02");
    type(keys::F(2));
    type("3");
    type("\x1b");
    run();
    // -1 means that the editor did not quit. The Esc has led to the warning page, where the script
    // runs out.
    EXPECT_EQ(quitStatus, -1) << "the editor must not leave without asking";
    EXPECT_EQ(visiblePage(), warningPage);
    EXPECT_NE(shown(5).find("W A R N I N G"), std::string::npos);
}

TEST_F(RecolourEditorTest, ControlKeysRunTheirCommandsAndAreNotTyped) {
    type("xy");
    type("\x06");
    type("9");
    run();
    EXPECT_EQ(pageCell(canvasPage, 1, 1), (Cell{'x', 0x09}));
    EXPECT_EQ(pageCell(canvasPage, 1, 2), (Cell{'y', 0x09}));
    EXPECT_EQ(pageText(canvasPage, 1, 3, 1), " ");
    // 9 is bright 8 plus PC blue 1, which ANSI numbers 4, hence 1 and 34.
    EXPECT_EQ(doc().ansiResetPrefix, PREFIX_START + ";1;34");
    EXPECT_EQ(term.cursor.row, 1);
    EXPECT_EQ(term.cursor.col, 3);
}

} // namespace
