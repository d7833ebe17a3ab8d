// Alt+U and Alt+E through the whole editor: each kind of step undone and redone,
// checked against the file F2 writes, the canvas page, the shadow canvas, the prefix
// and the editing position; redo dropped by a new change; modified after undo.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/command_fixture.h"
#include "editor/history.h"
#include "format/export_bytes.h"
#include "format/load_screen.h"
#include "support/temp_dir.h"

namespace {

const std::string ALT_U = "\x1bu",
                  ALT_E = "\x1b"
                          "e",
                  F2 = std::string(keys::F(2));

// ESC [ < button ; column ; row, M pressed or moved, m released.
std::string mouse(int button, int row, int col, char final = 'M') {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + final;
}
std::string press(int row, int col) {
    return mouse(0, row, col);
}
std::string dragTo(int row, int col) {
    return mouse(32, row, col);
}
std::string release(int row, int col) {
    return mouse(0, row, col, 'm');
}

// What the user has after a chunk of keys: the file, the canvas, the rest.
struct Snapshot {
    std::string file;
    std::vector<Cell> canvasRows; // rows 1-23 of the canvas page
    std::string row24;
    ShadowCanvas shadow;
    std::string prefix;
    ScreenPos editing;
    int modified;

    bool sameDrawing(const Snapshot& o) const {
        return canvasRows == o.canvasRows && shadow == o.shadow && prefix == o.prefix;
    }
};

class UndoTest : public DrawingTest {
  protected:
    void SetUp() override { dir_.emplace(); }
    void TearDown() override { dir_.reset(); }

    // Types the chunks; after the run, at(k) is the state once chunk k was done.
    void script(const std::vector<std::string>& chunks) {
        term = HeadlessTerminal{};
        quitStatus = -1;
        std::remove("TESSERAN.SCR");
        snapshots.clear();
        for (const std::string& chunk : chunks) type(chunk);
        term.onWait = [this] { snapshots[term.chunksReleased] = take(); };
        run();
    }

    const Snapshot& at(int chunk) { return snapshots.at(chunk); }

    Snapshot take() {
        const PageCells& page = pageCells(canvasPage);
        return {readWholeFile("TESSERAN.SCR"),
                std::vector<Cell>(page.begin(), page.begin() + CANVAS_ROWS * SCREEN_COLS),
                pageText(canvasPage, 24, 1, 20),
                shadowCanvas(),
                doc().ansiResetPrefix,
                {state().cursorRow, state().cursorCol},
                doc().modified};
    }

    std::map<int, Snapshot> snapshots;

  private:
    std::optional<ScopedTempDir> dir_;
};

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// For each kind of step: the keys before it, saved with F2, the step's chunks, F2,
// Alt+U, F2, Alt+E, F2. Undo must give back the first file byte for byte and the
// drawing and editing position before the step; redo the second file and the
// drawing and position after it.
TEST_F(UndoTest, EachKindOfStepIsUndoneAndRedoneWhole) {
    const std::string LEFT(keys::LEFT);
    const struct {
        const char* name;
        std::vector<std::string> before, step;
        std::optional<ScreenPos> madeAt = {}; // when not where the step's keys began
    } cases[] = {
        {"a typed key", {"ab"}, {"c"}},
        {"a typed key in insert mode, with its shift", {"abcd", "\t", LEFT + LEFT + LEFT}, {"X"}},
        {"a glyph of set 4 in colour, blinking",
         {std::string(keys::F(6)), std::string(keys::F(9)), "C", std::string(keys::F(7))},
         {"a"}},
        {"a delete-left", {"abcd", LEFT}, {"\x04"}},
        {"a Backspace at the end of a full row",
         {repeat("0123456789", 8), std::string(keys::UP) + LEFT},
         {"\x7f"}},
        {"Ctrl+B, the whole screen and its code", {"ab", "\x02", "4"}, {"\x02", "1"}},
        {"Ctrl+F, the whole screen and its code", {"ab  cd"}, {"\x06", "E"}},
        {"a whole scatter", {std::string(keys::F(4)), "x"}, {"\x12", "300\r", "A"}},
        {"a wipe, with the prefix it reset", {"ab\rcd", "\x02", "1"}, {"\x17"}},
        {"a mouse stroke",
         {"#"},
         {press(3, 5), dragTo(6, 40), dragTo(2, 70), release(2, 70)},
         ScreenPos{3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> chunks = c.before;
        chunks.push_back(F2);
        const int saved = int(chunks.size());
        chunks.insert(chunks.end(), c.step.begin(), c.step.end());
        const int stepDone = int(chunks.size());
        for (const std::string& k : {F2, ALT_U, F2, ALT_E, F2}) chunks.push_back(k);
        script(chunks);
        ASSERT_EQ(snapshots.size(), chunks.size() + 1);

        const Snapshot &before = at(saved), &after = at(stepDone);
        const Snapshot &undone = at(stepDone + 2), &redone = at(stepDone + 4);
        ASSERT_FALSE(before.sameDrawing(after)) << "the step changed the drawing";
        EXPECT_EQ(at(stepDone + 3).file, before.file) << "undone, F2 writes the drawing before";
        EXPECT_EQ(at(stepDone + 5).file, at(stepDone + 1).file) << "redone, the one after";
        EXPECT_TRUE(undone.sameDrawing(before));
        EXPECT_TRUE(redone.sameDrawing(after));
        EXPECT_EQ(undone.editing, c.madeAt.value_or(before.editing)) << "where the change was made";
        EXPECT_EQ(redone.editing, after.editing);
        EXPECT_EQ(term.cursor.row, redone.editing.row);
        EXPECT_EQ(term.cursor.col, redone.editing.col);
    }
}

TEST_F(UndoTest, UndoBackToTheSavedDrawingClearsModifiedAndRedoSetsItAgain) {
    script({"ab", F2, "cd", ALT_U, ALT_U, ALT_E, ALT_U, ALT_U});
    EXPECT_EQ(at(2).modified, 0) << "saved";
    EXPECT_EQ(at(3).modified, 1);
    EXPECT_EQ(at(4).modified, 1) << "one key still to undo";
    EXPECT_EQ(at(5).modified, 0) << "back to what F2 wrote";
    EXPECT_EQ(at(6).modified, 1);
    EXPECT_EQ(at(7).modified, 0);
    EXPECT_EQ(at(8).modified, 1) << "past the saved drawing";

    script({"ab", F2, "cd", ALT_U, ALT_U, "\x1b"});
    EXPECT_EQ(quitStatus, 0) << "Esc leaves without the warning";

    script({"ab", F2, "cd", ALT_U, ALT_U, ALT_E, "\x1b"});
    EXPECT_EQ(quitStatus, -1) << "redone, Esc warns again";
    EXPECT_EQ(shown(5, 21, 37), "* * * * *   W A R N I N G   * * * * *");
}

TEST_F(UndoTest, ANewChangeAfterUndoDropsTheRedoSteps) {
    script({"abc", ALT_U, ALT_U, "x", ALT_E, ALT_E});
    EXPECT_EQ(canvasText(1, 1, 4), "ax  ");
    EXPECT_EQ(at(4).canvasRows, at(6).canvasRows) << "nothing to redo";
    EXPECT_EQ(state().cursorCol, 3);

    script({"abc", ALT_U, ALT_U, ALT_E, ALT_U, ALT_E, ALT_E, ALT_E});
    EXPECT_EQ(canvasText(1, 1, 4), "abc ") << "redo goes as far as undo went";
    EXPECT_EQ(state().cursorCol, 4);
}

TEST_F(UndoTest, WithNothingToUndoAltUAndAltESaySoAndChangeNothing) {
    script({ALT_U, ALT_E, "a", ALT_U, ALT_U, ALT_U});
    EXPECT_EQ(at(1).canvasRows, at(6).canvasRows);
    EXPECT_EQ(at(1).row24, "Nothing to undo     ");
    EXPECT_EQ(at(2).row24, "Nothing to redo     ");
    EXPECT_EQ(at(4).row24, std::string(20, ' '));
    EXPECT_EQ(at(5).row24, "Nothing to undo     ");
    EXPECT_EQ(canvasText(1, 1, 80), std::string(80, ' ')) << "Alt+U and Alt+E type nothing";
    EXPECT_EQ(at(2).editing, (ScreenPos{1, 1}));
    EXPECT_EQ(doc().modified, 1) << "nothing was ever saved";
    EXPECT_EQ(doc().history.undoableSteps(), 0u);
}

// Steps that changed nothing are not kept: Alt+U goes past them to a real change.
TEST_F(UndoTest, KeysThatChangeNothingAreNoSteps) {
    script({"ab", "\r", "\x04", "\x1b[B", ALT_U});
    EXPECT_EQ(canvasText(1, 1, 2), "a ");
    EXPECT_EQ(at(5).editing, (ScreenPos{1, 2}));
}

// The opened file is where the history begins: one Alt+U too many must not leave a
// blank drawing for F2 to write over the file.
TEST_F(UndoTest, TheOpenedFileIsTheHistorysStartAndItsDrawingTheSavedOne) {
    // Blue as the whole screen's background, a red A at row 3, column 5.
    const std::string house = "\x1b[0;44m\x1b[2J\x1b[3;5H\x1b[44;31mA\x1b[0m\x1a";
    writeWholeFile("house.scr", house);
    file = DrawingFile{"house.scr", loadScreen(house)};
    script({ALT_U, "x", ALT_U, ALT_U, ALT_E, ALT_E});
    const Snapshot& opened = at(0);
    EXPECT_EQ(opened.prefix, "\x1b[0;44");
    EXPECT_EQ(opened.shadow.glyphMap(3, 5), 'A');
    EXPECT_EQ(opened.modified, 0);
    EXPECT_EQ(doc().history.undoableSteps(), 1u) << "the typed key alone";
    for (int k : {1, 3, 4}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(at(k).sameDrawing(opened)) << "never the empty drawing";
        EXPECT_EQ(at(k).modified, 0);
    }
    for (int k : {1, 4}) EXPECT_EQ(at(k).row24, "Nothing to undo     ") << "chunk " << k;
    EXPECT_EQ(at(3).row24, std::string(20, ' ')) << "a real undo says nothing";
    EXPECT_EQ(at(2).modified, 1);
    EXPECT_TRUE(at(5).sameDrawing(at(2)));
    EXPECT_TRUE(at(6).sameDrawing(at(2))) << "no redo past the typed key";
    EXPECT_EQ(at(6).row24, "Nothing to redo     ");
}

// A drag paints the last glyph typed in the pen's colours; the stroke is one step.
TEST_F(UndoTest, AClickMovesTheEditingPositionAndADragPaintsTheBrushAsOneStep) {
    script({std::string(keys::F(9)) + "C", "*", press(5, 10), dragTo(5, 14), dragTo(8, 14),
            release(8, 14), "z", ALT_U, ALT_U});
    EXPECT_EQ(at(3).editing, (ScreenPos{5, 10})) << "the press moves the editing position";
    const Snapshot& stroke = at(6);
    for (int col = 10; col <= 14; ++col)
        EXPECT_EQ(stroke.shadow.glyphMap(5, col), '*') << "column " << col;
    for (int row = 6; row <= 8; ++row)
        EXPECT_EQ(stroke.shadow.glyphMap(row, 14), '*') << "row " << row << ": no gap";
    EXPECT_EQ(stroke.shadow.fgMap(7, 14), 12) << "the pen's colour";
    EXPECT_EQ(stroke.shadow.glyphMap(6, 13), 0) << "only cells the line crosses";
    EXPECT_EQ(stroke.editing, (ScreenPos{8, 14}));
    EXPECT_EQ(at(7).shadow.glyphMap(8, 14), 'z') << "typing goes on where the stroke ended";
    EXPECT_TRUE(at(9).sameDrawing(at(3))) << "the key, then the whole stroke";
    EXPECT_EQ(at(9).editing, (ScreenPos{5, 10}));
}

TEST_F(UndoTest, BeforeAnyKeyTheBrushIsAFullBlockAndAFastDragLeavesNoGap) {
    script({press(1, 1), dragTo(23, 80), release(23, 80)});
    // A line of 80 columns over 23 rows: one cell in every column, and no row left
    // out.
    int inRow[CANVAS_ROWS + 1] = {}, inCol[CANVAS_COLS + 1] = {};
    for (int row = 1; row <= CANVAS_ROWS; ++row)
        for (int col = 1; col <= CANVAS_COLS; ++col)
            if (shadowCanvas().glyphMap(row, col) != 0) {
                EXPECT_EQ(shadowCanvas().glyphMap(row, col), 219);
                ++inRow[row];
                ++inCol[col];
            }
    for (int row = 1; row <= CANVAS_ROWS; ++row) EXPECT_GE(inRow[row], 1) << "row " << row;
    for (int col = 1; col <= CANVAS_COLS; ++col) EXPECT_EQ(inCol[col], 1) << "column " << col;
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 219);
    EXPECT_EQ(shadowCanvas().glyphMap(23, 80), 219);
}

TEST_F(UndoTest, OnlyALeftPressOnTheCanvasShownDoesAnything) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
    } cases[] = {
        {"rows 24 and 25", {press(24, 5), dragTo(20, 5), release(20, 5), press(25, 60)}},
        {"beyond column 80", {press(10, 81), dragTo(10, 70), release(10, 70)}},
        {"the middle button", {mouse(1, 10, 10), mouse(33, 10, 20), mouse(1, 10, 20, 'm')}},
        {"the wheel", {mouse(64, 10, 10), mouse(65, 12, 10)}},
        {"a drag with no press", {dragTo(4, 4), dragTo(4, 8), release(4, 8)}},
        {"the help page shown",
         {std::string(keys::F(1)), press(3, 3), dragTo(3, 9), release(3, 9)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> chunks{"ab"};
        chunks.insert(chunks.end(), c.chunks.begin(), c.chunks.end());
        script(chunks);
        EXPECT_TRUE(at(int(chunks.size())).sameDrawing(at(1)));
        EXPECT_EQ(at(int(chunks.size())).editing, (ScreenPos{1, 3}));
        EXPECT_EQ(doc().history.undoableSteps(), 2u);
    }
}

} // namespace
