// Ctrl+R: the generator, where symbols land, and the scatter through the editor.
#include "glyphs/scatter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/editor_fixture.h"
#include "editor/glyph_sets.h"
#include "editor/state.h"
#include "glyphs/help_page.h"
#include "glyphs/random.h"
#include "support/context_fixture.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"

namespace {

using CellSet = std::set<std::pair<int, int>>; // (row, column)

// The seeds include both ends of the 16-bit range and the values around zero. The replay is
// compared exactly, not within a tolerance, because equal seeds must give identical doubles.
TEST(ScatterRandom, IsRepeatableForASeedAndStaysInTheUnitInterval) {
    for (int seed : {-32768, -1, 0, 1, 518, 32767}) {
        SCOPED_TRACE(seed);
        ScatterRandom random{int16_t(seed)};
        double first[8];
        for (double& v : first) {
            v = random.next();
            ASSERT_GE(v, 0.0);
            ASSERT_LT(v, 1.0);
        }
        ScatterRandom again{int16_t(seed)};
        for (double v : first) ASSERT_EQ(again.next(), v);
    }
}

// Where a symbol lands for a seed, written down from the generator once: the
// scatter's positions must not drift. The tests take their cells from these
// tables alone: the edges of the seed range, and the seeds their keys and pens give
// ((fg + bg) x slot x set: 777 is set 3's "A", 798 set 2's ",", 1680 set 2's "F"
// in 4 blinking on 1).
const struct {
    // Held as an int to compare with computed seeds and narrowed to 16 bits at the call. 798 to
    // 800 serve the test that places three symbols with ",", and 1680 and 1681 the one that places
    // two blinking symbols.
    int seed;
    ScreenPos cell;
} PINNED[] = {{-32768, {15, 73}}, {-1, {2, 2}},     {0, {2, 43}},     {1, {8, 6}},
              {12345, {20, 13}},  {32767, {8, 18}}, {777, {6, 10}},   {798, {8, 74}},
              {799, {9, 66}},     {800, {11, 1}},   {1680, {20, 80}}, {1681, {3, 71}}};

// Set 2's "A" (slot 37) in pen 7 on 0: seed (7 + 0) x 37 x 2, and the 39 seeds
// after it in order.
constexpr int SET2_A_SEED = 518;
// Entry i belongs to seed 518 + i, so the 40 entries reach seed 557. Their order matters: moving
// one would pin the wrong cell to a seed.
const ScreenPos SET2_A_RUN[] = {
    {12, 34}, {14, 4},  {2, 77},  {13, 78}, {23, 55}, {17, 18}, {10, 3},  {2, 48},
    {22, 50}, {23, 33}, {3, 5},   {9, 51},  {17, 80}, {23, 23}, {19, 7},  {17, 65},
    {18, 50}, {20, 2},  {14, 79}, {17, 70}, {23, 42}, {14, 26}, {18, 80}, {8, 42},
    {18, 26}, {14, 37}, {6, 39},  {3, 9},   {4, 64},  {3, 34},  {12, 62}, {18, 61},
    {14, 22}, {20, 16}, {18, 39}, {15, 64}, {4, 43},  {8, 47},  {21, 69}, {23, 58}};

TEST(ScatterPosition, EachPinnedSeedLandsOnItsCell) {
    for (const auto& p : PINNED)
        EXPECT_EQ(scatterPosition(int16_t(p.seed), CANVAS_ROWS), p.cell) << p.seed;
    for (int i = 0; i < int(std::size(SET2_A_RUN)); ++i)
        EXPECT_EQ(scatterPosition(int16_t(SET2_A_SEED + i), CANVAS_ROWS), SET2_A_RUN[i])
            << SET2_A_SEED + i;
}

// The cell of a pinned seed.
ScreenPos pinnedCell(int seed) {
    // Seeds 518 to 557 index the run directly: seed 520 gives entry 2, row 2, column 77. Any other
    // seed is looked up in PINNED.
    const int inRun = seed - SET2_A_SEED;
    if (inRun >= 0 && inRun < int(std::size(SET2_A_RUN))) return SET2_A_RUN[inRun];
    for (const auto& p : PINNED)
        if (p.seed == seed) return p.cell;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and a cell off the canvas returned, which no written cell can match.
    ADD_FAILURE() << "seed " << seed << " is not pinned";
    return {0, 0};
}

// Every seed must give a cell after a few draws (a scatter of any count ends), and
// together the seeds reach every cell of the canvas, its edges included.
TEST(ScatterPosition, EverySeedLandsOnTheCanvasSoonAndAllCellsAreReached) {
    CellSet reached;
    // The counter is an int because a 16-bit one could never pass 32767 to end the loop.
    for (int seed = -32768; seed <= 32767; ++seed) {
        ScatterRandom random{int16_t(seed)};
        int draws = 0;
        bool found = false;
        // The limit makes a seed that finds no cell fail the test here, before scatterPosition is
        // called for it. This loop only checks that the draws end; the cell itself comes from the
        // call below.
        while (!found && draws < 400) {
            int x = int(random.next() * 100);
            ++draws;
            // A draw times 100 gives 0 to 99, so 0.805 becomes column 80 and is kept, while 0.81
            // is refused. A refused column costs one draw and no row is drawn for it; a refused
            // row starts again with a new column.
            if (x < 1 || x > 80) continue;
            int y = int(random.next() * 100);
            ++draws;
            found = y >= 1 && y <= 23;
        }
        ASSERT_TRUE(found) << "seed " << seed << " draws on and on";
        ScreenPos cell = scatterPosition(int16_t(seed), CANVAS_ROWS);
        ASSERT_GE(cell.col, 1);
        ASSERT_LE(cell.col, CANVAS_COLS);
        ASSERT_GE(cell.row, 1);
        ASSERT_LE(cell.row, CANVAS_ROWS);
        reached.insert({cell.row, cell.col});
    }
    // The 65536 seeds share far fewer cells, so many repeat; the set counts each cell once, and an
    // unreachable cell would leave it short.
    EXPECT_EQ(reached.size(), std::size_t(CANVAS_COLS * CANVAS_ROWS));
}

// Counts are cut towards zero and limited to 65536, the number of different 16-bit seeds, after
// which the same cells would only come round again. 65535.9 still gives 65535. The limit has to be
// applied to the double, since converting 1e30 to a long is undefined.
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

// Reads the record of the drawing, not the page, and takes glyph code 0 as not written. Two
// symbols on one cell count once.
CellSet writtenCells(const ShadowCanvas& shadow) {
    CellSet cells;
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            if (shadow.glyphMap(r, c) != 0) cells.insert({r, c});
    return cells;
}

// The cells a scatter of n symbols from a start seed must change.
CellSet expectedCells(int startSeed, long n) {
    CellSet cells;
    for (long i = 0; i < n; ++i) {
        ScreenPos cell = pinnedCell(int(startSeed + i));
        cells.insert({cell.row, cell.col});
    }
    return cells;
}

// What one whole period of seeds gives: every cell, as all seeds reach every cell.
CellSet everyCell() {
    CellSet cells;
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c) cells.insert({r, c});
    return cells;
}

const std::string CTRL_R = "\x12";
// F2 first leaves modified 0 before the scatter, to see whether it sets it.
const std::string EXPORT_FIRST = fkey(2);

class ScatterTest : public EditorTest {
  protected:
    // The prompts overwrite parts of the help page, rows 1, 4 and 25 among them, so a finished
    // scatter must have put back both the text and the key map of the current set.
    void expectHelpPageWhole() {
        EXPECT_EQ(pageText(helpPage, 1, 1, 80), std::string(80, ' '));
        EXPECT_EQ(pageText(helpPage, 25, 30, 18), "PRESS F1 TO RETURN");
        EXPECT_EQ(pageText(helpPage, 19, 40, 31), "  ^R = Random graphic placement");
        for (int k = 1; k <= KEY_COUNT; ++k) {
            ScreenPos cell = keyMapCell(k);
            uint8_t g = glyphTable[state().glyphSet][k];
            // A 0 in the table means the key has no glyph in this set, and its cell is then a
            // blank.
            ASSERT_EQ(pageCell(helpPage, cell.row, cell.col).ch, g ? g : ' ') << "slot " << k;
        }
    }

    ScopedTempDir dir;
};

// Set 1 has no glyphs to place, so Ctrl+R must neither prompt nor mark the drawing changed. The
// "x" in the first script shows that typing goes on as usual; the second leaves it out, so
// modified has to stay 0.
TEST_F(ScatterTest, InSetOneNothingHappens) {
    runScript({EXPORT_FIRST, CTRL_R, "x"});
    EXPECT_EQ(doc().modified, 1) << "only because x was typed";
    EXPECT_EQ(pageText(canvasPage, 1, 1, 2), "x ") << "Ctrl+R itself is not typed";
    EXPECT_EQ(writtenCells(shadowCanvas()), (CellSet{{1, 1}}));
    EXPECT_EQ(pageText(helpPage, 25, 30, 18), "PRESS F1 TO RETURN");

    runScript({EXPORT_FIRST, CTRL_R});
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(visiblePage(), canvasPage);
}

TEST_F(ScatterTest, PromptsStandOnTheHelpPageWhileTheKeyIsAwaited) {
    // The script stops after the count, so these checks see the editor still waiting for the
    // symbol key. The help page is active because the prompts are written on it.
    runScript({fkey(4), CTRL_R, "1\r"});
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(activePage(), helpPage);
    EXPECT_EQ(pageText(helpPage, 1, 1, 30), "Number of symbols to place? 1 ");
    EXPECT_EQ(pageText(helpPage, 2, 1, 80), std::string(80, ' '));
    EXPECT_EQ(pageText(helpPage, 4, 1, 53),
              "Press the key assigned to the symbol you wish to use ");
    EXPECT_EQ(pageText(helpPage, 25, 1, 80), std::string(80, ' '));
    // This is what makes an F1 pressed at the prompts wait.
    EXPECT_EQ(state().helpBusy, 1);
    EXPECT_EQ(doc().modified, 1);
}

TEST_F(ScatterTest, OneSymbolLandsWhereItsSeedSaysInThePenColours) {
    runScript({EXPORT_FIRST, fkey(4), CTRL_R, "1\r", "A", "z"});
    // Seed 518 lands on row 12, column 34.
    ScreenPos at = pinnedCell(SET2_A_SEED);
    EXPECT_EQ(pageCell(canvasPage, at.row, at.col), (Cell{1, 7}));
    EXPECT_EQ(shadowCanvas().glyphMap(at.row, at.col), 1);
    EXPECT_EQ(shadowCanvas().fgMap(at.row, at.col), 7);
    EXPECT_EQ(shadowCanvas().bgMap(at.row, at.col), 0);
    EXPECT_EQ(shadowCanvas().blinkMap(at.row, at.col), 0);
    CellSet want{{at.row, at.col}};
    want.insert({1, 1}); // the "z" typed afterwards, at the editing position
    EXPECT_EQ(writtenCells(shadowCanvas()), want);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(state().helpBusy, 0);
    EXPECT_EQ(doc().modified, 1);
    // The "z" went to column 1 and left the cursor at column 2, so the scatter did not move the
    // editing position.
    EXPECT_EQ(term.cursor, (CursorView{1, 2, true, 0, 7}));
    expectHelpPageWhole();
}

// Zero and negative counts still ask for the key, then place nothing and leave the saved drawing
// unmodified. "2.5" places two symbols, from seeds 518 and 519.
TEST_F(ScatterTest, CountsPlaceTheirWholePart) {
    const struct {
        const char* count;
        CellSet placed;
    } cases[] = {
        {"0", {}},
        {"-3", {}},
        {"2.5", expectedCells(SET2_A_SEED, 2)},
        {"40", expectedCells(SET2_A_SEED, 40)},
        {"1E30", everyCell()}, // one period of seeds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        runScript({EXPORT_FIRST, fkey(4), CTRL_R, std::string(c.count) + "\r", "A"});
        EXPECT_EQ(writtenCells(shadowCanvas()), c.placed);
        EXPECT_EQ(doc().modified, c.placed.empty() ? 0 : 1) << "the saved drawing, or not";
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(state().helpBusy, 0);
        expectHelpPageWhole();
    }
}

TEST_F(ScatterTest, AHugeCountReachesEveryCellAnyLongerRunWould) {
    runScript({fkey(4), CTRL_R, "1E30\r", "A"});
    EXPECT_EQ(writtenCells(shadowCanvas()).size(), std::size_t(CANVAS_COLS * CANVAS_ROWS));
}

// In set 2 the keys "I" and "g" have empty slots, while "?", a space and "{" are not on the key
// map at all. Each script ends on the refused key, so the help page still in view means the prompt
// is waiting for another.
TEST_F(ScatterTest, KeysWithoutAGlyphAreRefusedAtTheKeyPrompt) {
    const std::string refused[] = {
        "I", "i", "?", " ", "g", "\r", std::string(keys::HOME), "{", "\x7f",
    };
    for (const std::string& key : refused) {
        SCOPED_TRACE("key code " + std::to_string(int(uint8_t(key[0]))));
        runScript({fkey(4), CTRL_R, "5\r", key});
        EXPECT_EQ(visiblePage(), helpPage) << "the prompt stays";
        EXPECT_EQ(writtenCells(shadowCanvas()), CellSet{});
    }
    // Four refused keys come before "A", and the symbol still lands on the cell of seed 518:
    // refused keys do not move the seed on.
    runScript({fkey(4), CTRL_R, "1\r", "I? g{", "A"});
    EXPECT_EQ(writtenCells(shadowCanvas()), expectedCells(SET2_A_SEED, 1));
}

TEST_F(ScatterTest, ALowerCaseLetterChoosesItsUpperCaseKey) {
    runScript({fkey(5), CTRL_R, "1\r", "a"});
    // The seed is pen 7 on 0, times slot 37, times set 3, which is 777: row 6, column 10. The
    // lower-case letter must use the slot of "A" for both the glyph and the seed.
    ScreenPos at = pinnedCell(7 * 37 * 3);
    EXPECT_EQ(pageCell(canvasPage, at.row, at.col).ch, 224);
    EXPECT_EQ(shadowCanvas().glyphMap(at.row, at.col), 224);
}

// Code 28 written as ordinary output would act as a control, so both the page and the record must
// hold the code itself. The three symbols use seeds 798 to 800.
TEST_F(ScatterTest, CodesThatWouldMoveTheCursorAreDrawnAsGlyphs) {
    runScript({fkey(4), CTRL_R, "3\r", ","}); // "," is code 28 in set 2
    CellSet want = expectedCells(7 * 57 * 2, 3);
    EXPECT_EQ(writtenCells(shadowCanvas()), want);
    for (auto [row, col] : want) {
        EXPECT_EQ(pageCell(canvasPage, row, col).ch, 28);
        EXPECT_EQ(shadowCanvas().glyphMap(row, col), 28);
    }
}

// F1 is held back while the prompts are up and carried out once when the scatter ends. Pressed
// twice, it still shows the help page instead of cancelling itself, and pressed between the digit
// and Enter it does not spoil the count.
TEST_F(ScatterTest, F1AtThePromptsShowsTheHelpPageOnceTheScatterHasEnded) {
    const struct {
        const char* name;
        Script chunks;
    } cases[] = {
        {"during the key prompt", {fkey(4), CTRL_R, "1\r", fkey(1), "A"}},
        {"during the count", {fkey(4), CTRL_R, "1" + fkey(1) + "\r", "A"}},
        {"twice", {fkey(4), CTRL_R, "1\r", fkey(1), fkey(1), "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runScript(c.chunks);
        EXPECT_EQ(visiblePage(), helpPage);
        EXPECT_EQ(activePage(), canvasPage);
        EXPECT_EQ(state().helpShown, 1);
        EXPECT_EQ(state().helpPending, 0);
        EXPECT_EQ(writtenCells(shadowCanvas()), expectedCells(SET2_A_SEED, 1));
        expectHelpPageWhole();
    }
}

TEST_F(ScatterTest, F1PressedBeforeTheKeyDoesNotHideThePrompts) {
    runScript({fkey(4), CTRL_R, "1\r", fkey(1)});
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(pageText(helpPage, 4, 1, 9), "Press the");
    // The request is only noted while the key is awaited; flipping the page now would take the
    // prompts out of view.
    EXPECT_EQ(state().helpPending, 1);
}

TEST_F(ScatterTest, OtherKeyEventsWaitUntilTheScatterHasEnded) {
    // Without a symbol key the scatter is still waiting, so neither F5, the arrow nor F9 may have
    // run, and the set is still 2.
    runScript({fkey(4), CTRL_R, "1\r", fkey(5) + std::string(keys::RIGHT) + fkey(9)});
    EXPECT_EQ(visiblePage(), helpPage) << "the prompts stay in view";
    EXPECT_EQ(state().glyphSet, 2);
    EXPECT_EQ(pageText(helpPage, 4, 1, 9), "Press the");

    runScript({fkey(4), CTRL_R, "1\r", fkey(5) + std::string(keys::RIGHT) + fkey(9), "A", "3"});
    // Had F5 run first, the seed would be 7 x 37 x 3 = 777 and the symbol would be on another
    // cell.
    EXPECT_EQ(writtenCells(shadowCanvas()), expectedCells(SET2_A_SEED, 1))
        << "set 2's glyph was placed";
    EXPECT_EQ(state().glyphSet, 3) << "F5 ran afterwards";
    EXPECT_EQ(pageText(canvasPage, STATUS_ROW, 74, 1), "3");
    EXPECT_EQ(state().cursorCol, 2) << "the arrow ran afterwards";
    // The held F9 opens the foreground picker after the scatter, so the "3" goes to the picker and
    // is not typed on the canvas.
    EXPECT_EQ(state().penFg(), 3) << "F9 ran afterwards and took the next key";
    EXPECT_EQ(visiblePage(), canvasPage);
}

// F10 at the count prompt: the prompt stays on view with its cursor and takes the
// digits; the picker opens once the scatter has ended and takes the key after it.
TEST_F(ScatterTest, APickerKeyAtTheCountPromptWaitsUntilTheScatterHasEnded) {
    runScript({fkey(4), CTRL_R, fkey(10), "1"});
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(shown(1, 1, 29), "Number of symbols to place? 1");
    EXPECT_EQ(term.cursor.row, 1);
    // The prompt with its blank takes 28 columns and the digit the 29th, so the cursor waits at
    // 30.
    EXPECT_EQ(term.cursor.col, 30);

    runScript({fkey(4), CTRL_R, fkey(10), "1", "\r", "A", "3"});
    EXPECT_EQ(writtenCells(shadowCanvas()), expectedCells(SET2_A_SEED, 1));
    // Had the picker opened at the prompt, it would have taken the "1" meant for the count.
    EXPECT_EQ(state().penBg(), 3);
    EXPECT_EQ(visiblePage(), canvasPage);
}

// The help page was already in view when the scatter began, but ending it does not restore that
// view: helpShown goes back to 0 along with the page.
TEST_F(ScatterTest, AScatterStartedOverTheHelpPageEndsOnTheCanvas) {
    runScript({fkey(4), fkey(1), CTRL_R, "1\r", "A"});
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(state().helpShown, 0);
}

// Blink is not bound to a key in these tests: the pen is set as F7 leaves it.
using ScatterGlyphs = ContextTest;

TEST_F(ScatterGlyphs, WithBlinkOnTheSymbolsBlinkAndRecordIt) {
    drawHelpPage();
    setPages(canvasPage, canvasPage);
    state().glyphSet = 2;
    state().pen = Pen{4, 1, 1};
    // Both answers are typed ahead, because scatterGlyphs is called directly and reads the count
    // and the key before it returns.
    term.typeNow("2\rF"); // key F: slot 40, code 6
    scatterGlyphs(ctx());
    // Blink adds 16 to the foreground, so the seed is (20 + 1) x 40 x 2 = 1680, and the second
    // symbol uses 1681.
    CellSet want = expectedCells((20 + 1) * 40 * 2, 2);
    EXPECT_EQ(writtenCells(shadowCanvas()), want);
    for (auto [row, col] : want) {
        // The page holds blink as the top bit, 0x80 + 1 x 16 + 4 = 0x94, while the record below
        // keeps foreground 20 and a separate blink value.
        EXPECT_EQ(pageCell(canvasPage, row, col), (Cell{6, 0x94}));
        EXPECT_EQ(shadowCanvas().fgMap(row, col), 20);
        EXPECT_EQ(shadowCanvas().bgMap(row, col), 1);
        EXPECT_EQ(shadowCanvas().blinkMap(row, col), 1);
    }
    EXPECT_EQ(currentAttr(), 0x94);
    EXPECT_EQ(deferKeyEvents(0), 0u) << "the held events are released";
}

} // namespace
