// The history's own store: random steps of every shape undone and redone exactly,
// with modified checked against a plain comparison all along; what a step of one
// value costs; the budget that drops the oldest steps.
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/canvas.h"
#include "editor/command_fixture.h"
#include "editor/history.h"
#include "editor/notice.h"

namespace {

// What a step puts back: the drawing, the prefix and the editing position.
struct Drawn {
    ShadowCanvas shadow;
    std::string prefix;
    ScreenPos editing;
    bool operator==(const Drawn&) const = default;
};

class HistoryTest : public CommandTest {
  protected:
    void TearDown() override { doc().history.setBudget(HISTORY_BUDGET); }

    Drawn current() {
        return {shadowCanvas(), doc().ansiResetPrefix, {state().cursorRow, state().cursorCol}};
    }

    // modified as it is defined: the drawing and prefix against the last save.
    void expectModifiedIsTheComparison() {
        const bool same =
            saved && saved->shadow == shadowCanvas() && saved->prefix == doc().ansiResetPrefix;
        EXPECT_EQ(doc().modified, same ? 0 : 1);
    }

    void save() {
        doc().history.markSaved();
        saved = current();
    }

    // Every cell written in its own row's background: glyphs a-g in turn, fg by row.
    void fillText(int bg) {
        HistoryStep step(doc());
        for (int r = 1; r <= canvas().rows(); ++r)
            for (int c = 1; c <= CANVAS_COLS; ++c)
                canvas().write(r, c,
                               {uint8_t('a' + (r * CANVAS_COLS + c) % 7),
                                {uint8_t(r % 16), uint8_t(bg), false}});
    }

    // As Ctrl+B does it: every cell's background, the rest kept.
    void recolourAll(int bg) {
        HistoryStep step(doc());
        for (int r = 1; r <= canvas().rows(); ++r)
            for (int c = 1; c <= CANVAS_COLS; ++c) {
                CanvasCell cell = canvas().cell(r, c);
                cell.style = cell.style.withBg(bg);
                canvas().write(r, c, cell);
            }
    }

    std::optional<Drawn> saved;
};

TEST_F(HistoryTest, RandomStepsAreUndoneAndRedoneExactlyAndModifiedFollowsTheComparison) {
    std::mt19937 rng(20);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
    // Few glyphs, so that neighbours are often equal and runs form.
    const auto anyCell = [&] {
        static constexpr uint8_t GLYPHS[] = {0, 'a', 'b', 219};
        return CanvasCell{GLYPHS[pick(0, 3)],
                          {uint8_t(pick(0, 15)), uint8_t(pick(0, 7)), pick(0, 1) == 1}};
    };
    const auto anyPos = [&] { return ScreenPos{pick(1, canvas().rows()), pick(1, CANVAS_COLS)}; };

    std::vector<Drawn> done{current()};
    for (int n = 0; n < 80; ++n) {
        {
            HistoryStep step(doc());
            switch (pick(0, 5)) {
            case 0: { // one cell
                const ScreenPos at = anyPos();
                canvas().write(at.row, at.col, anyCell());
                break;
            }
            case 1: { // one value over a stretch of cells, across row ends
                const CanvasCell value = anyCell();
                const ScreenPos from = anyPos();
                for (int k = 0, i = (from.row - 1) * CANVAS_COLS + from.col - 1;
                     k < pick(1, 400) && i < canvas().rows() * CANVAS_COLS; ++k, ++i)
                    canvas().write(i / CANVAS_COLS + 1, i % CANVAS_COLS + 1, value);
                break;
            }
            case 2: // one field of every cell
                recolourAll(pick(0, 7));
                break;
            case 3: // scattered, some cells twice, some put back as they were
                for (int k = 0; k < 300; ++k) {
                    const ScreenPos at = anyPos();
                    const CanvasCell was = canvas().cell(at.row, at.col);
                    canvas().write(at.row, at.col, anyCell());
                    if (k % 5 == 0) canvas().write(at.row, at.col, was);
                }
                break;
            case 4: // taller than a byte counts, or shorter
                canvas().resize(pick(1, 400));
                break;
            case 5:
                doc().ansiResetPrefix += ";4" + std::to_string(pick(0, 7));
                break;
            }
            const ScreenPos at = anyPos();
            state().cursorRow = at.row;
            state().cursorCol = at.col;
        }
        if (pick(0, 7) == 0) save();
        expectModifiedIsTheComparison();
        if (doc().history.undoableSteps() == done.size())
            done.push_back(current());
        else
            done.back() = current(); // changed nothing: no step, only the position
    }
    ASSERT_EQ(doc().history.undoableSteps() + 1, done.size());

    for (std::size_t k = done.size() - 1; k > 0; --k) {
        ASSERT_TRUE(doc().history.undoStep());
        EXPECT_EQ(current().shadow, done[k - 1].shadow) << "undo to step " << k - 1;
        EXPECT_EQ(current().prefix, done[k - 1].prefix);
        expectModifiedIsTheComparison();
    }
    EXPECT_FALSE(doc().history.undoStep());
    for (std::size_t k = 1; k < done.size(); ++k) {
        ASSERT_TRUE(doc().history.redoStep());
        EXPECT_TRUE(current() == done[k]) << "redo of step " << k;
        expectModifiedIsTheComparison();
    }
    EXPECT_FALSE(doc().history.redoStep());
}

// An opened file: what was before it cannot come back, its own writes (a new
// height among them) are no step, and it is the saved drawing.
// Every style a cell may hold, 16 backgrounds among them, comes back from a step that
// changed only backgrounds and from one that changed everything.
TEST_F(HistoryTest, EveryStyleComesBackExactly) {
    for (int i = 0; i < 16 * 16 * 2; ++i)
        canvas().write(1 + i / CANVAS_COLS, 1 + i % CANVAS_COLS,
                       {uint8_t('a' + i % 26), {uint8_t(i % 16), uint8_t(i / 16 % 16), i >= 256}});
    const Drawn before = current();
    recolourAll(3);
    const Drawn recoloured = current();
    {
        HistoryStep step(doc());
        for (int r = 1; r <= canvas().rows(); ++r)
            for (int c = 1; c <= CANVAS_COLS; ++c) canvas().write(r, c, {'#', {15, 15, true}});
    }
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_EQ(current(), recoloured);
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_EQ(current(), before);
    ASSERT_TRUE(doc().history.redoStep());
    EXPECT_EQ(current(), recoloured);
}

TEST_F(HistoryTest, AHistoryStartIsTheOldestDrawingUndoAndRedoReach) {
    fillText(1);
    recolourAll(2);
    ASSERT_TRUE(doc().history.undoStep()); // a redo step too
    {
        HistoryStart start(doc());
        canvas().resize(40);
        fillText(3);
        doc().ansiResetPrefix = "\x1b[0;44";
    }
    saved = current();
    EXPECT_EQ(doc().history.undoableSteps(), 0u);
    EXPECT_EQ(doc().modified, 0);
    EXPECT_FALSE(doc().history.undoStep());
    EXPECT_FALSE(doc().history.redoStep());
    EXPECT_TRUE(current() == *saved);

    recolourAll(5);
    expectModifiedIsTheComparison();
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_TRUE(current() == *saved);
    EXPECT_EQ(doc().modified, 0);
    EXPECT_FALSE(doc().history.undoStep()) << "no further back than the start";
    EXPECT_EQ(canvas().rows(), 40);
}

// A step keeps the position it was made at, whatever the row.
TEST_F(HistoryTest, UndoPutsBackAnEditingPositionBelowRow255) {
    canvas().resize(MAX_CANVAS_ROWS);
    state().cursorRow = 4321;
    state().cursorCol = 77;
    for (uint8_t glyph : {'x', 'y'}) { // as typing does it
        HistoryStep step(doc());
        canvas().write(4321, state().cursorCol++, state().penCell(glyph));
    }
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_EQ(current().editing, (ScreenPos{4321, 78}));
    EXPECT_EQ(shadowCanvas().glyphMap(4321, 78), 0);
    EXPECT_EQ(shadowCanvas().glyphMap(4321, 77), 'x');
    ASSERT_TRUE(doc().history.redoStep());
    EXPECT_EQ(current().editing, (ScreenPos{4321, 79}));
}

TEST_F(HistoryTest, AStepOfOneValueCostsItsRunsNotItsCells) {
    // A drawing of one background, full of glyphs: its recolouring is one run,
    // however tall the drawing.
    for (int rows : {CANVAS_ROWS, MAX_CANVAS_ROWS}) {
        SCOPED_TRACE(rows);
        SetUp();
        canvas().resize(rows);
        fillText(1);
        const std::size_t before = doc().history.bytes();
        recolourAll(4);
        EXPECT_LT(doc().history.bytes() - before, 64u);
    }
    // Backgrounds in runs of 5 cells: the step is the runs it replaced, at most
    // two bytes each (a length under 128, a background).
    SetUp();
    canvas().resize(MAX_CANVAS_ROWS);
    {
        HistoryStep step(doc());
        for (int i = 0; i < MAX_CANVAS_ROWS * CANVAS_COLS; ++i)
            canvas().write(i / CANVAS_COLS + 1, i % CANVAS_COLS + 1,
                           {'#', {7, uint8_t(i / 5 % 7 + 1), false}});
    }
    const std::size_t before = doc().history.bytes();
    recolourAll(0);
    const std::size_t runs = MAX_CANVAS_ROWS * CANVAS_COLS / 5;
    EXPECT_LE(doc().history.bytes() - before, 2 * runs + 64);
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_EQ(shadowCanvas().bgMap(MAX_CANVAS_ROWS, CANVAS_COLS), 399999 / 5 % 7 + 1);
}

// Typed keys of about a dozen bytes each against a budget of a few hundred.
TEST_F(HistoryTest, OverItsBudgetTheHistoryDropsTheOldestStepsAndSaysSoOnce) {
    doc().history.setBudget(300);
    typeAt(1, 1, "ab");
    save();
    std::vector<Drawn> typed{current()};
    for (int k = 0; k < 60; ++k) {
        press(std::string(1, char('c' + k % 20)));
        typed.push_back(current());
    }
    EXPECT_LE(doc().history.bytes(), 300u);
    const std::size_t kept = doc().history.undoableSteps();
    ASSERT_GT(kept, 5u);
    ASSERT_LT(kept, 60u);
    EXPECT_EQ(text(24, 1, 48), "Undo history full: the oldest steps are dropped ");
    EXPECT_EQ(cell(24, 1).attr, 7) << "a plain report";

    for (std::size_t k = 1; k <= kept; ++k) {
        ASSERT_TRUE(doc().history.undoStep());
        EXPECT_TRUE(current() == typed[60 - k]);
    }
    EXPECT_FALSE(doc().history.undoStep()) << "the dropped steps are gone";
    EXPECT_EQ(doc().modified, 1) << "the step from the saved drawing was dropped";
    for (std::size_t k = 0; k < kept; ++k) ASSERT_TRUE(doc().history.redoStep());
    EXPECT_TRUE(current() == typed.back());

    clearNotice(ctx());
    for (int k = 0; k < 30; ++k) press("z");
    EXPECT_EQ(text(24), std::string(80, ' ')) << "only the first drop is told";
}

} // namespace
