// Drawings taller than the screen: the keys that move through them, the view that
// follows, the wheel, the row in the status line, Alt+R's height and the commands
// that act on every row.
#include <fstream>
#include <iterator>
#include <string>

#include "editor/history.h"
#include "editor/screen_view.h"
#include "editor_fixture.h"
#include "files/document_record.h"
#include "files/keep_drawing.h"
#include "format/export_bytes.h"
#include "format/load_screen.h"
#include "glyphs/scatter.h"
#include "support/temp_dir.h"

namespace {

// The wheel strings are SGR mouse reports in the order button, column, row: 64 is the wheel up and
// 65 the wheel down, both at column 40 of screen row 10.
const std::string PGUP = "\x1b[5~", PGDN = "\x1b[6~", HOME = "\x1b[H", END = "\x1b[F",
                  CTRL_HOME = "\x1b[1;5H", CTRL_END = "\x1b[1;5F", UP = "\x1b[A", DOWN = "\x1b[B",
                  WHEEL_UP = "\x1b[<64;40;10M", WHEEL_DOWN = "\x1b[<65;40;10M", ALT_R = "\x1br",
                  ALT_U = "\x1bu";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A screen file of rows rows, each holding its own number from column 1.
std::string numberedRows(int rows) {
    std::string bytes = "\x1b[0m\x1b[2J";
    for (int row = 1; row <= rows; ++row)
        bytes += "\x1b[" + std::to_string(row) + ";1H" + std::to_string(row);
    return bytes + "\x1a";
}

// Each runScript starts again from the drawing in file, so after one open(100) a test can run
// several scripts that each begin with 100 rows.
class TallDrawingTest : public EditorTest {
  protected:
    void open(int rows) { file = DrawingFile{"tall.scr", loadScreen(numberedRows(rows))}; }
    int top() { return state().view.top(); }
};

// The view shows 23 rows, so the last top for 100 rows is 100 - 23 + 1 = 78. PgDn adds 23 to
// position and top: four of them give row 1 + 4 * 23 = 93, while top stops at 78. A fifth would
// give 116 and is held at 100; PgUp from there takes 23 off each, giving 77 and 55.
TEST_F(TallDrawingTest, MovementKeysMoveTheEditingPositionAndTheViewFollows) {
    const struct {
        const char* name;
        std::string keys;
        int row, col, top;
    } cases[] = {
        {"PgDn: one screen, view and position together", PGDN, 24, 1, 24},
        {"PgDn at the end: the view stops, the position goes on", repeat(PGDN, 4), 93, 1, 78},
        {"PgDn as far as the last row", repeat(PGDN, 5), 100, 1, 78},
        {"PgUp from the last row", repeat(PGDN, 5) + PGUP, 77, 1, 55},
        {"PgUp on the first screen", "\x1b[C" + PGUP, 1, 2, 1},
        {"End and Home: columns 80 and 1", PGDN + END, 24, 80, 24},
        {"Home", PGDN + END + HOME, 24, 1, 24},
        {"Ctrl+End: the last row, in the column", "abc" + CTRL_END, 100, 4, 78},
        {"Ctrl+Home: the first row", CTRL_END + CTRL_HOME, 1, 1, 1},
        {"Down scrolls one row at the screen's foot", repeat(DOWN, 23), 24, 1, 2},
        {"Up scrolls one row at its head", CTRL_END + repeat(UP, 22), 78, 1, 78},
        {"", CTRL_END + repeat(UP, 23), 77, 1, 77},
        {"Up from row 1 wraps to the last row", UP, 100, 1, 78},
        {"Down from the last row wraps to row 1", CTRL_END + DOWN, 1, 1, 1},
        {"Enter on the last row wraps to row 1", CTRL_END + "\r", 1, 1, 1},
        {"typing past column 80 of the last row", CTRL_END + END + "x", 1, 1, 1},
        {"the wheel scrolls 3 rows, the position with it", repeat(WHEEL_DOWN, 2), 7, 1, 7},
        {"", PGDN + WHEEL_UP, 21, 1, 21},
        {"the wheel stops at the drawing's ends", WHEEL_UP + "\r", 2, 1, 1},
        {"", CTRL_END + WHEEL_DOWN, 100, 1, 78},
        {"a click maps its screen row through the view", PGDN + "\x1b[<0;10;5M\x1b[<0;10;5m", 28,
         10, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(100);
        runScript({c.keys});
        EXPECT_EQ(state().cursorRow, c.row);
        EXPECT_EQ(state().cursorCol, c.col);
        EXPECT_EQ(top(), c.top);
        // The terminal's cursor is counted from the top of the view: row 93 with top 78 is screen
        // row 16.
        EXPECT_EQ(term.cursor.row, c.row - c.top + 1);
        EXPECT_EQ(term.cursor.col, c.col);
        // Each row holds its own number, so the text at the screen's upper left tells which row
        // the view starts on. The number is padded with spaces to the three characters read.
        EXPECT_EQ(shown(1, 1, 3), std::to_string(c.top).append(3, ' ').substr(0, 3));
        // The row is right-aligned in four places after the R, so 100 reads "R 100 ". 4 - size()
        // is unsigned and needs a number of at most four digits.
        EXPECT_EQ(shown(25, 75, 6), "R" + std::string(4 - std::to_string(c.row).size(), ' ') +
                                        std::to_string(c.row) + " ");
    }
}

// All 23 rows fit on the screen, so the wheel has nothing to scroll and leaves the position alone.
// PgDn from row 1 would reach 24 and is held at 23.
TEST_F(TallDrawingTest, OnADrawingOfOneScreenTheNewKeysStayOnIt) {
    const struct {
        std::string keys;
        int row, col;
    } cases[] = {
        {PGDN, 23, 1},      {"\r\r" + PGUP, 1, 1},   {CTRL_END + END, 23, 80},
        {WHEEL_DOWN, 1, 1}, {"\r" + WHEEL_UP, 2, 1}, {DOWN + CTRL_HOME, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        runScript({c.keys});
        EXPECT_EQ(state().cursorRow, c.row);
        EXPECT_EQ(state().cursorCol, c.col);
        EXPECT_EQ(top(), 1);
        EXPECT_EQ(shown(25, 75, 6), "      ") << "no row field at 23 rows";
    }
}

TEST_F(TallDrawingTest, InsertAndDeleteWorkOnTheRowOnView) {
    open(100);
    // Tab turns insert mode on, so row 100 becomes ab100 with the position in column 3. Left goes
    // to column 2 and Ctrl+D (0x04) takes out the a in column 1, which leaves b100 and the
    // position in column 1.
    runScript({CTRL_END + "\tab" + "\x1b[D\x04"});
    EXPECT_EQ(canvasText(23, 1, 5), "b100 ");
    EXPECT_EQ(shadowCanvas().glyphMap(100, 1), 'b');
    EXPECT_EQ(term.cursor.row, 23);
    EXPECT_EQ(term.cursor.col, 1);
}

TEST_F(TallDrawingTest, WhileTheHelpPageIsShownPgUpAndPgDnAreItsOwn) {
    open(100);
    runScript({fkey(1), PGDN, PGDN, PGUP});
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(state().cursorRow, 1);
    EXPECT_EQ(top(), 1);
}

TEST_F(TallDrawingTest, AFileOpensWholeAndADragPaintsTheRowsOnView) {
    open(60);
    // Two PgDn would put the top at 47, but with 60 rows it stops at 60 - 23 + 1 = 38. The drag on
    // screen row 3 therefore paints row 38 + 3 - 1 = 40.
    runScript({PGDN + PGDN + "\x1b[<0;2;3M\x1b[<32;4;3M\x1b[<0;4;3m"});
    EXPECT_EQ(canvas().rows(), 60);
    EXPECT_EQ(shown(24), std::string(80, ' ')) << "nothing left out, nothing to say";
    EXPECT_EQ(shown(1, 1, 3), "38 ");
    EXPECT_EQ(shown(23, 1, 3), "60 ");
    for (int col = 2; col <= 4; ++col) EXPECT_EQ(shadowCanvas().glyphMap(40, col), 219) << col;
    // Row 3 would hold the paint if the screen row were taken for the drawing's row.
    EXPECT_EQ(shadowCanvas().glyphMap(3, 2), 0);
}

TEST_F(TallDrawingTest, AltRSetsTheRowsAsOneUndoableStep) {
    open(100);
    runScript({"\x1b[1;5F", "z", ALT_R, "30\r"});
    EXPECT_EQ(canvas().rows(), 30);
    EXPECT_EQ(state().cursorRow, 30) << "the position moves up with the last row";
    EXPECT_EQ(top(), 8);
    EXPECT_EQ(shown(23, 1, 3), "30 ");
    EXPECT_EQ(shown(24), std::string(80, ' ')) << "the question goes once answered";
    EXPECT_EQ(doc().modified, 1);

    // One Alt+U undoes the height alone: the z typed before it, in place of the 1 of 100, is still
    // there.
    runScript({"\x1b[1;5F", "z", ALT_R, "30\r", ALT_U});
    EXPECT_EQ(canvas().rows(), 100);
    EXPECT_EQ(shadowCanvas().glyphMap(100, 1), 'z') << "rows taken from the bottom come back";
    EXPECT_EQ(shadowCanvas().glyphMap(99, 1), '9');
    EXPECT_EQ(state().cursorRow, 100);
    EXPECT_EQ(shown(25, 75, 5), "R 100");

    runScript({ALT_R, "60\r"});
    EXPECT_EQ(canvas().rows(), 60);
    // With no typing before it the height is the only step, so undoing it also clears modified.
    runScript({ALT_R, "60\r", ALT_U});
    EXPECT_EQ(canvas().rows(), 100);
    EXPECT_EQ(doc().modified, 0) << "back to the drawing as opened";
}

TEST_F(TallDrawingTest, AltRAsksOnRow24UntilTheRowsAreAllowedAndEscLeavesThemAlone) {
    runScript({ALT_R, "6"});
    EXPECT_EQ(shown(24, 1, 46), "Rows of the drawing (23-5,000; Esc cancels): 6");
    EXPECT_EQ(term.cursor.row, 24);
    EXPECT_EQ(term.cursor.col, 47);
    EXPECT_TRUE(term.cursor.visible);

    // 22 is below the range and 50001 above it. Each is refused and its digits dropped, so the
    // question is still open and only the 50 typed last follows it.
    runScript({ALT_R, "22\r", "50001\r", "50"});
    EXPECT_EQ(canvas().rows(), 23);
    EXPECT_EQ(shown(24, 1, 42), "Rows must be 23 to 5,000 (Esc cancels): 50");

    // An arrow pressed meanwhile moves once the question is answered.
    runScript({ALT_R,
               "5\x7f"
               "40",
               DOWN, "\r"});
    // 0x7F rubs out the 5, so the answer is 40 and not 540, which would be allowed too. The
    // literal is split there because the digits of 40 would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(canvas().rows(), 40);
    EXPECT_EQ(state().cursorRow, 2);
    EXPECT_EQ(shown(25, 75, 5), "R   2");

    runScript({ALT_R, "40", "\x1b"});
    EXPECT_EQ(canvas().rows(), 23);
    EXPECT_EQ(shown(24), std::string(80, ' '));
    EXPECT_EQ(doc().history.undoableSteps(), 0u);

    // Back to one screen: the row field goes.
    runScript({ALT_R, "40\r", CTRL_END, ALT_R, "23\r"});
    EXPECT_EQ(shown(25, 75, 6), "      ");
}

TEST_F(TallDrawingTest, RowsAddedTakeTheWholeScreenBackgroundAndWholeDrawingCommandsReachThem) {
    // Ctrl+B blue, then 40 rows: the new rows are blue too, never written.
    runScript({"a\x02", "1", ALT_R, "40\r"});
    EXPECT_EQ(shadowCanvas().bgMap(40, 80), 1);
    EXPECT_EQ(shadowCanvas().glyphMap(40, 80), 0);

    // Ctrl+F and the wipe reach the last row.
    open(40);
    runScript({"\x06", "C"});
    EXPECT_EQ(shadowCanvas().fgMap(40, 1), 12);
    runScript({"\x17"});
    EXPECT_EQ(canvas().rows(), 40) << "the wipe keeps the height";
    EXPECT_EQ(shadowCanvas().glyphMap(40, 1), 0);
    EXPECT_EQ(top(), 1);
}

TEST(TallDrawing, TheScatterReachesEveryRowOfATallDrawing) {
    int lowest = 0;
    for (const int rows : {100, MAX_CANVAS_ROWS}) {
        for (int seed = 0; seed < 2000; ++seed) {
            const ScreenPos at = scatterPosition(int16_t(seed), rows);
            ASSERT_GE(at.row, 1);
            ASSERT_LE(at.row, rows);
            // lowest is not reset for the second height. After 100 rows it is at most 100, too
            // small to pass the taller drawing's bound by itself.
            lowest = std::max(lowest, at.row);
        }
        // At least one of the 2000 seeds must land in about the last tenth: below row 90 of 100.
        EXPECT_GT(lowest, rows * 9 / 10) << rows;
    }
}

TEST(TallDrawing, OnlyADrawingOfOneScreenFitsTheScreenFile) {
    Document doc;
    EXPECT_TRUE(drawingFitsScreenFile(doc));
    const std::string oneScreen = exportBytes(doc);
    doc.canvas.resize(24);
    EXPECT_FALSE(drawingFitsScreenFile(doc));
    EXPECT_EQ(exportBytes(doc), oneScreen) << "an empty row adds nothing";
    doc.canvas.write(24, 1, CanvasCell{'x', {7, 0, false}});
    // The last byte is left out: the longer export goes on with row 24 where the one-screen export
    // ends.
    EXPECT_EQ(exportBytes(doc).substr(0, oneScreen.size() - 1),
              oneScreen.substr(0, oneScreen.size() - 1));
    EXPECT_NE(exportBytes(doc).find("\x1b[24;1H"), std::string::npos);
}

TEST_F(TallDrawingTest, AnEndingKeepsEveryRowOfTheDrawing) {
    ScopedTempDir dir;
    open(60);
    runScript({"\x1b[1;5F", "z"});
    EXPECT_EQ(keepUnsavedDrawing(doc()), "tesseran: unsaved drawing kept in tall.scr.save");
    std::ifstream in("tall.scr.save", std::ios::binary);
    const LoadedScreen kept = loadScreen(std::string(std::istreambuf_iterator<char>(in), {}));
    // Rows 59 and 60 are read below, so a shorter file has to end the test here.
    ASSERT_EQ(kept.rows(), 60);
    EXPECT_EQ(kept.at(60, 1).glyph, 'z');
    EXPECT_EQ(kept.at(59, 2).glyph, '9');
}

} // namespace
