// Ctrl+R: the generator, where symbols land, and the scatter through the editor.
#include "glyphs/scatter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/editor_fixture.h"
#include "editor/glyph_sets.h"
#include "editor/state.h"
#include "export/temp_dir.h"
#include "glyphs/help_page.h"
#include "glyphs/random.h"
#include "support/screen_checks.h"

namespace {

using CellSet = std::set<std::pair<int, int>>; // (row, column)

TEST(ScatterRandom, IsRepeatableForASeedAndStaysInTheUnitInterval) {
    for (int seed : {-32768, -1, 0, 1, 518, 32767}) {
        SCOPED_TRACE(seed);
        reseedRandom(int16_t(seed));
        double first[8];
        for (double& v : first) {
            v = nextRandom();
            ASSERT_GE(v, 0.0);
            ASSERT_LT(v, 1.0);
        }
        reseedRandom(int16_t(seed));
        for (double v : first) ASSERT_EQ(nextRandom(), v);
    }
}

// Every seed must give a cell after a few draws (a scatter of any count ends), and
// together the seeds reach every cell of the canvas, its edges included.
TEST(ScatterPosition, EverySeedLandsOnTheCanvasSoonAndAllCellsAreReached) {
    CellSet reached;
    for (int seed = -32768; seed <= 32767; ++seed) {
        reseedRandom(int16_t(seed));
        int draws = 0;
        bool found = false;
        while (!found && draws < 400) {
            int x = int(nextRandom() * 100);
            ++draws;
            if (x < 1 || x > 80) continue;
            int y = int(nextRandom() * 100);
            ++draws;
            found = y >= 1 && y <= 23;
        }
        ASSERT_TRUE(found) << "seed " << seed << " draws on and on";
        ScreenPos cell = scatterPosition(int16_t(seed));
        ASSERT_GE(cell.col, 1);
        ASSERT_LE(cell.col, CANVAS_COLS);
        ASSERT_GE(cell.row, 1);
        ASSERT_LE(cell.row, CANVAS_ROWS);
        reached.insert({cell.row, cell.col});
    }
    EXPECT_EQ(reached.size(), std::size_t(CANVAS_COLS * CANVAS_ROWS));
}

TEST(ScatterPlacements, WholePartNoneBelowOneAtMostOnePeriod) {
    const struct {
        double count;
        long placements;
    } cases[] = {
        {0, 0},         {-3, 0},          {0.99, 0},      {1, 1},        {2.5, 2},
        {23801, 23801}, {65535.9, 65535}, {65536, 65536}, {1e30, 65536}, {-1e30, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(scatterPlacements(c.count), c.placements) << c.count;
}

CellSet writtenCells() {
    CellSet cells;
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            if (shadowCanvas.glyphMap[r][c] != 0) cells.insert({r, c});
    return cells;
}

// The cells a scatter of n symbols from a start seed must change.
CellSet expectedCells(int startSeed, long n) {
    CellSet cells;
    for (long i = 0; i < n; ++i) {
        ScreenPos cell = scatterPosition(int16_t(startSeed + i));
        cells.insert({cell.row, cell.col});
    }
    return cells;
}

// Set 2, pen 7 on 0, key "A" (slot 37): the first seed is (7 + 0) x 37 x 2.
constexpr int SET2_A_SEED = 518;

const std::string CTRL_R = "\x12";
std::string fkey(int n) {
    return std::string(keys::F(n));
}

class ScatterTest : public EditorTest {
  protected:
    void expectHelpPageWhole() {
        EXPECT_EQ(pageText(helpPage, 1, 1, 80), std::string(80, ' '));
        EXPECT_EQ(pageText(helpPage, 25, 30, 18), "PRESS F1 TO RETURN");
        EXPECT_EQ(pageText(helpPage, 19, 40, 31), "  ^R = Random graphic placement");
        for (int k = 1; k <= KEY_COUNT; ++k) {
            ScreenPos cell = keyMapCell(k);
            uint8_t g = glyphTable[editorState.glyphSet][k];
            ASSERT_EQ(pageCell(helpPage, cell.row, cell.col).ch, g ? g : ' ') << "slot " << k;
        }
    }

    // Leaves modified 0 before the scatter, to see whether it sets it.
    void exportFirst() { type(fkey(2)); }

    ScopedTempDir dir;
};

TEST_F(ScatterTest, InSetOneNothingHappens) {
    exportFirst();
    type(CTRL_R);
    type("x");
    run();
    EXPECT_EQ(editorState.modified, 1) << "only because x was typed";
    EXPECT_EQ(pageText(canvasPage, 1, 1, 2), "x ") << "Ctrl+R itself is not typed";
    EXPECT_EQ(writtenCells(), (CellSet{{1, 1}}));
    EXPECT_EQ(pageText(helpPage, 25, 30, 18), "PRESS F1 TO RETURN");

    term = HeadlessTerminal{};
    exportFirst();
    type(CTRL_R);
    run();
    EXPECT_EQ(editorState.modified, 0);
    EXPECT_EQ(visiblePage(), canvasPage);
}

TEST_F(ScatterTest, PromptsStandOnTheHelpPageWhileTheKeyIsAwaited) {
    type(fkey(4));
    type(CTRL_R);
    type("1\r");
    run();
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(activePage(), helpPage);
    EXPECT_EQ(pageText(helpPage, 1, 1, 30), "Number of symbols to place? 1 ");
    EXPECT_EQ(pageText(helpPage, 2, 1, 80), std::string(80, ' '));
    EXPECT_EQ(pageText(helpPage, 4, 1, 53),
              "Press the key assigned to the symbol you wish to use ");
    EXPECT_EQ(pageText(helpPage, 25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(editorState.helpBusy, 1);
    EXPECT_EQ(editorState.modified, 1);
}

TEST_F(ScatterTest, OneSymbolLandsWhereItsSeedSaysInThePenColours) {
    exportFirst();
    type(fkey(4));
    type(CTRL_R);
    type("1\r");
    type("A");
    type("z");
    run();
    ScreenPos at = scatterPosition(SET2_A_SEED);
    EXPECT_EQ(pageCell(canvasPage, at.row, at.col), (Cell{1, 7}));
    EXPECT_EQ(shadowCanvas.glyphMap[at.row][at.col], 1);
    EXPECT_EQ(shadowCanvas.fgMap[at.row][at.col], 7);
    EXPECT_EQ(shadowCanvas.bgMap[at.row][at.col], 0);
    EXPECT_EQ(shadowCanvas.blinkMap[at.row][at.col], 0);
    CellSet want{{at.row, at.col}};
    want.insert({1, 1}); // the "z" typed afterwards, at the editing position
    EXPECT_EQ(writtenCells(), want);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(editorState.helpShown, 0);
    EXPECT_EQ(editorState.helpBusy, 0);
    EXPECT_EQ(editorState.modified, 1);
    EXPECT_EQ(editorState.pendingKey, "");
    EXPECT_EQ(term.cursor, (CursorView{1, 2, true, 0, 7}));
    expectHelpPageWhole();
}

TEST_F(ScatterTest, CountsPlaceTheirWholePart) {
    const struct {
        const char* count;
        long placed;
    } cases[] = {{"0", 0}, {"-3", 0}, {"2.5", 2}, {"40", 40}, {"1E30", SCATTER_SEED_PERIOD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        term = HeadlessTerminal{};
        exportFirst();
        type(fkey(4));
        type(CTRL_R);
        type(std::string(c.count) + "\r");
        type("A");
        run();
        EXPECT_EQ(writtenCells(), expectedCells(SET2_A_SEED, c.placed));
        EXPECT_EQ(editorState.modified, c.placed > 0 ? 1 : 0) << "the saved drawing, or not";
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(editorState.helpBusy, 0);
        expectHelpPageWhole();
    }
}

TEST_F(ScatterTest, AHugeCountReachesEveryCellAnyLongerRunWould) {
    type(fkey(4));
    type(CTRL_R);
    type("1E30\r");
    type("A");
    run();
    EXPECT_EQ(writtenCells().size(), std::size_t(CANVAS_COLS * CANVAS_ROWS));
}

TEST_F(ScatterTest, KeysWithoutAGlyphAreRefusedAtTheKeyPrompt) {
    const std::string refused[] = {
        "I", "i", "?", " ", "g", "\r", std::string(keys::HOME), "{", "\x7f",
    };
    for (const std::string& key : refused) {
        SCOPED_TRACE("key code " + std::to_string(int(uint8_t(key[0]))));
        term = HeadlessTerminal{};
        type(fkey(4));
        type(CTRL_R);
        type("5\r");
        type(key);
        run();
        EXPECT_EQ(visiblePage(), helpPage) << "the prompt stays";
        EXPECT_EQ(writtenCells(), CellSet{});
        EXPECT_EQ(editorState.pendingKey, "");
    }
    term = HeadlessTerminal{};
    type(fkey(4));
    type(CTRL_R);
    type("1\r");
    type("I? g{");
    type("A");
    run();
    EXPECT_EQ(writtenCells(), expectedCells(SET2_A_SEED, 1));
}

TEST_F(ScatterTest, ALowerCaseLetterChoosesItsUpperCaseKey) {
    type(fkey(5));
    type(CTRL_R);
    type("1\r");
    type("a");
    run();
    ScreenPos at = scatterPosition(7 * 37 * 3);
    EXPECT_EQ(pageCell(canvasPage, at.row, at.col).ch, 224);
    EXPECT_EQ(shadowCanvas.glyphMap[at.row][at.col], 224);
}

TEST_F(ScatterTest, CodesThatWouldMoveTheCursorAreDrawnAsGlyphs) {
    type(fkey(4));
    type(CTRL_R);
    type("3\r");
    type(","); // code 28 in set 2
    run();
    CellSet want = expectedCells(7 * 57 * 2, 3);
    EXPECT_EQ(writtenCells(), want);
    for (auto [row, col] : want) {
        EXPECT_EQ(pageCell(canvasPage, row, col).ch, 28);
        EXPECT_EQ(shadowCanvas.glyphMap[row][col], 28);
    }
}

TEST_F(ScatterTest, F1AtThePromptsShowsTheHelpPageOnceTheScatterHasEnded) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
    } cases[] = {
        {"during the key prompt", {fkey(4), CTRL_R, "1\r", fkey(1), "A"}},
        {"during the count", {fkey(4), CTRL_R, "1" + fkey(1) + "\r", "A"}},
        {"twice", {fkey(4), CTRL_R, "1\r", fkey(1), fkey(1), "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        term = HeadlessTerminal{};
        for (const auto& chunk : c.chunks) type(chunk);
        run();
        EXPECT_EQ(visiblePage(), helpPage);
        EXPECT_EQ(activePage(), canvasPage);
        EXPECT_EQ(editorState.helpShown, 1);
        EXPECT_EQ(editorState.helpPending, 0);
        EXPECT_EQ(writtenCells(), expectedCells(SET2_A_SEED, 1));
        expectHelpPageWhole();
    }
}

TEST_F(ScatterTest, F1PressedBeforeTheKeyDoesNotHideThePrompts) {
    type(fkey(4));
    type(CTRL_R);
    type("1\r");
    type(fkey(1));
    run();
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(pageText(helpPage, 4, 1, 9), "Press the");
    EXPECT_EQ(editorState.helpPending, 1);
}

TEST_F(ScatterTest, OtherKeyEventsWaitUntilTheScatterHasEnded) {
    type(fkey(4));
    type(CTRL_R);
    type("1\r");
    type(fkey(5) + std::string(keys::RIGHT) + fkey(9));
    run();
    EXPECT_EQ(visiblePage(), helpPage) << "the prompts stay in view";
    EXPECT_EQ(editorState.glyphSet, 2);
    EXPECT_EQ(pageText(helpPage, 4, 1, 9), "Press the");

    term = HeadlessTerminal{};
    type(fkey(4));
    type(CTRL_R);
    type("1\r");
    type(fkey(5) + std::string(keys::RIGHT) + fkey(9));
    type("A");
    type("3");
    run();
    EXPECT_EQ(writtenCells(), expectedCells(SET2_A_SEED, 1)) << "set 2's glyph was placed";
    EXPECT_EQ(editorState.glyphSet, 3) << "F5 ran afterwards";
    EXPECT_EQ(pageText(canvasPage, STATUS_ROW, 74, 1), "3");
    EXPECT_EQ(editorState.cursorCol, 2) << "the arrow ran afterwards";
    EXPECT_EQ(editorState.penFg(), 3) << "F9 ran afterwards and took the next key";
    EXPECT_EQ(visiblePage(), canvasPage);
}

TEST_F(ScatterTest, AScatterStartedOverTheHelpPageEndsOnTheCanvas) {
    type(fkey(4));
    type(fkey(1));
    type(CTRL_R);
    type("1\r");
    type("A");
    run();
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(editorState.helpShown, 0);
}

// Blink is not bound to a key in these tests: the pen is set as F7 leaves it.
TEST(ScatterGlyphs, WithBlinkOnTheSymbolsBlinkAndRecordIt) {
    HeadlessTerminal term;
    attachConsole(term);
    resetEditorState();
    initGlyphSets();
    drawHelpPage();
    setPages(canvasPage, canvasPage);
    editorState.glyphSet = 2;
    editorState.pen = Pen{4, 1, 1};
    term.typeNow("2\rF"); // key F: slot 40, code 6
    scatterGlyphs();
    CellSet want = expectedCells((20 + 1) * 40 * 2, 2);
    EXPECT_EQ(writtenCells(), want);
    for (auto [row, col] : want) {
        EXPECT_EQ(pageCell(canvasPage, row, col), (Cell{6, 0x80 | 1 << 4 | 4}));
        EXPECT_EQ(shadowCanvas.fgMap[row][col], 20);
        EXPECT_EQ(shadowCanvas.bgMap[row][col], 1);
        EXPECT_EQ(shadowCanvas.blinkMap[row][col], 1);
    }
    EXPECT_EQ(currentAttr(), 0x80 | 1 << 4 | 4);
    EXPECT_EQ(deferKeyEvents(0), 0u) << "the held events are released";
}

} // namespace
