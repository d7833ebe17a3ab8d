// The block tool, the line and pixel tools, the help's pages and tall drawings used
// together: one tool at a time, Esc ending whichever is on, PgUp/PgDn going to the
// right owner, and every tool reaching the foot of a tall drawing.
#include <string>

#include "editor/block_tool.h"
#include "editor/command_fixture.h"
#include "editor/history.h"
#include "editor/tools.h"

namespace {

const std::string ALT_A = "\x1b"
                          "a",
                  ALT_L = "\x1bl", ALT_H = "\x1bh", ALT_V = "\x1bv",
                  ALT_F = "\x1b"
                          "f",
                  ALT_U = "\x1bu", ALT_R = "\x1br", ESC{keys::ESC}, RIGHT{keys::RIGHT},
                  LEFT{keys::LEFT}, DOWN{keys::DOWN}, UP{keys::UP}, PGUP = "\x1b[5~",
                  PGDN = "\x1b[6~", HOME = "\x1b[H", CTRL_HOME = "\x1b[1;5H",
                  CTRL_END = "\x1b[1;5F";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string rightDrag(int fromRow, int fromCol, int toRow, int toCol) {
    const auto report = [](int button, int row, int col, char final) {
        return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
               std::to_string(row) + final;
    };
    return report(2, fromRow, fromCol, 'M') + report(34, toRow, toCol, 'M') +
           report(2, toRow, toCol, 'm');
}

// "ab" typed on row 1 and copied: the clipboard holds it, the position at (1,1).
const Script COPIED = {"ab", ALT_A, RIGHT, "c", LEFT, LEFT};

Script after(Script first, const Script& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

class ToolsTogetherTest : public DrawingTest {
  protected:
    std::string status(int count) const { return shown(24, 1, count); }
};

TEST_F(ToolsTogetherTest, StartingOneToolEndsTheOther) {
    // The line tool ends when a block is marked: the arrow stretches the block.
    runScript({ALT_L, ALT_A, RIGHT});
    EXPECT_EQ(activeTool(ctx().session), nullptr);
    EXPECT_TRUE(blockToolActive(ctx().session));
    EXPECT_EQ(status(9), "BLOCK 2x1");
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 0) << "nothing drawn";

    // A block ends when the line tool starts: the arrow draws.
    runScript({"a", ALT_A, ALT_L, RIGHT});
    EXPECT_FALSE(blockToolActive(ctx().session));
    EXPECT_NE(activeTool(ctx().session), nullptr);
    EXPECT_EQ(status(12), "LINES single");
    EXPECT_EQ(shadowCanvas().glyphMap(1, 3), 0xc4) << "the line from the block's corner";
    EXPECT_EQ(pageAttr(canvasPage, 1, 2) & 0x70, 0) << "no highlight left";

    // A float is dropped when the pixel tool starts: nothing is stamped.
    runScript(after(COPIED, {ALT_V, DOWN, ALT_H}));
    EXPECT_FALSE(blockToolActive(ctx().session));
    EXPECT_EQ(status(6), "PIXELS");
    EXPECT_EQ(shown(2, 1, 2), "  ");
    EXPECT_EQ(shadowCanvas().glyphMap(2, 1), 0);

    // A right-drag marks a block and ends the line tool.
    runScript({ALT_L, rightDrag(3, 3, 5, 6), RIGHT});
    EXPECT_EQ(activeTool(ctx().session), nullptr);
    EXPECT_EQ(status(9), "BLOCK 5x3");
    EXPECT_EQ(shadowCanvas().glyphMap(3, 3), 0);
}

TEST_F(ToolsTogetherTest, EscEndsWhicheverToolIsOnAndNeverReachesTheExitWarning) {
    const struct {
        const char* name;
        Script keys;
    } cases[] = {
        {"a block", {"x", ALT_A, ESC}},
        {"a float", after(COPIED, {ALT_V, ESC})},
        {"the line tool", {"x", ALT_L, ESC}},
        {"the line tool after a block", {"x", ALT_A, ALT_L, ESC}},
        {"the pixel tool", {"x", ALT_H, ESC}},
        {"the pixel tool after a float", after(COPIED, {ALT_V, ALT_H, ESC})},
        {"a block after the pixel tool", {"x", ALT_H, ALT_A, ESC}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runScript(c.keys), -1) << "still running";
        EXPECT_EQ(visiblePage(), canvasPage) << "no exit warning";
        EXPECT_EQ(activeTool(ctx().session), nullptr);
        EXPECT_FALSE(blockToolActive(ctx().session));
        EXPECT_EQ(shown(24), std::string(80, ' '));
    }
    // With every tool ended, the next Esc is the exit's.
    runScript({"x", ALT_A, ALT_L, ESC, ESC});
    EXPECT_EQ(visiblePage(), warningPage);
}

TEST_F(ToolsTogetherTest, PgUpAndPgDnGoToTheHelpThenTheBlockThenTheCanvas) {
    // On the canvas: a screen.
    runScript({ALT_R, "100\r", PGDN});
    EXPECT_EQ(state().cursorRow, 24);
    // On the help page, with a block marked: the help's pages, the block unchanged.
    runScript({ALT_R, "100\r", ALT_A, fkey(1), PGDN});
    EXPECT_EQ(visiblePage(), moreKeysPage);
    EXPECT_EQ(state().cursorRow, 1);
    runScript({ALT_R, "100\r", ALT_A, fkey(1), PGDN, PGUP});
    EXPECT_EQ(visiblePage(), helpPage);
    // Back on the canvas the block is still marked and PgDn stretches it.
    runScript({ALT_R, "100\r", ALT_A, fkey(1), PGDN, fkey(1), PGDN});
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(status(10), "BLOCK 1x24");
    // The same with a float up: the float stays where it was.
    runScript(after(COPIED, {ALT_V, fkey(1), PGDN}));
    EXPECT_EQ(visiblePage(), moreKeysPage);
    EXPECT_EQ(state().cursorRow, 1);
}

// A drawing of rows rows, a mark typed on its last row, the position back at (1,1).
Script tall(int rows) {
    return {ALT_R, std::to_string(rows) + "\r", CTRL_END + "z", CTRL_HOME + HOME};
}

TEST_F(ToolsTogetherTest, ABlockReachesTheFootOfATallDrawingAndTheViewFollows) {
    runScript(after(tall(100), {ALT_A, repeat(PGDN, 5)}));
    EXPECT_EQ(state().cursorRow, 100) << "stops at the last row";
    EXPECT_EQ(state().view.top(), 78);
    EXPECT_EQ(status(11), "BLOCK 1x100");
    EXPECT_EQ(pageAttr(canvasPage, 23, 1) & 0x70, 0x70) << "row 100 highlighted on screen";
    // Ctrl+End and Ctrl+Home stretch it to the last and the first row.
    runScript(after(tall(100), {ALT_A, CTRL_END}));
    EXPECT_EQ(state().cursorRow, 100);
    EXPECT_EQ(state().cursorCol, 1);
    runScript(after(tall(100), {CTRL_END, ALT_A, CTRL_HOME}));
    EXPECT_EQ(state().cursorRow, 1);
    EXPECT_EQ(state().view.top(), 1);

    // Filled to the foot, undone in one step.
    runScript(after(tall(100), {ALT_A, repeat(PGDN, 5), RIGHT, "f"}));
    EXPECT_EQ(shadowCanvas().glyphMap(100, 2), state().brush);
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), state().brush);
    runScript(after(tall(100), {ALT_A, repeat(PGDN, 5), RIGHT, "f", ESC, ALT_U}));
    EXPECT_EQ(shadowCanvas().glyphMap(100, 1), 'z');
    EXPECT_EQ(shadowCanvas().glyphMap(100, 2), 0);
}

TEST_F(ToolsTogetherTest, LineAndFillAtRow90OfATallDrawing) {
    const Script at90 = after(tall(100), {CTRL_END, repeat(UP, 10)});
    runScript(after(at90, {ALT_L, RIGHT + RIGHT, ESC}));
    EXPECT_EQ(state().cursorRow, 90);
    EXPECT_EQ(state().view.top(), 78);
    EXPECT_EQ(shadowCanvas().glyphMap(90, 2), 0xc4);
    EXPECT_EQ(shown(90 - 77, 2, 2), "\xc4\xc4");
    runScript(after(at90, {ALT_L, RIGHT + RIGHT, ALT_U}));
    EXPECT_EQ(shadowCanvas().glyphMap(90, 3), 0);
    EXPECT_EQ(shadowCanvas().glyphMap(90, 2), 0xc4) << "one step undone of two";

    // The fill reaches every blank cell, the first row's and the last's, in one step.
    runScript(after(at90, {RIGHT, ALT_F}));
    EXPECT_EQ(shadowCanvas().glyphMap(1, 80), state().brush);
    EXPECT_EQ(shadowCanvas().glyphMap(100, 80), state().brush);
    EXPECT_EQ(shadowCanvas().glyphMap(100, 1), 'z');
    runScript(after(at90, {RIGHT, ALT_F, ALT_U}));
    EXPECT_EQ(shadowCanvas().glyphMap(1, 80), 0);
    EXPECT_EQ(shadowCanvas().glyphMap(100, 80), 0);
}

TEST_F(ToolsTogetherTest, PixelsAtRow4999OfA5000RowDrawing) {
    // Red over a blank's black: the upper pixel of row 4999, then its lower one.
    const Script at4999 = {ALT_R, "5000\r", CTRL_END, UP, fkey(9), "C", ALT_H, " ", DOWN};
    runScript(at4999);
    EXPECT_EQ(status(26), "PIXELS x 1 y 9998 lower   ");
    EXPECT_EQ(state().cursorRow, 4999);
    EXPECT_EQ(state().view.top(), 5000 - 22);
    EXPECT_EQ(canvas().cell(4999, 1), (CanvasCell{223, {12, 0, false}})) << "▀ red over black";
    runScript(after(at4999, {" "}));
    EXPECT_EQ(canvas().cell(4999, 1).glyph, 219) << "both pixels red";
    EXPECT_EQ(canvas().cell(4999, 1).style.fg(), 12);
    runScript(after(at4999, {" ", ALT_U}));
    EXPECT_EQ(canvas().cell(4999, 1), (CanvasCell{223, {12, 0, false}}));
    // Down twice more reaches the drawing's last pixel and stops there.
    runScript(after(at4999, {DOWN + DOWN + DOWN, " "}));
    EXPECT_EQ(status(20), "PIXELS x 1 y 10000 l");
    EXPECT_EQ(canvas().cell(5000, 1), (CanvasCell{220, {12, 0, false}})) << "▄ red under black";
}

TEST_F(ToolsTogetherTest, ThePixelCursorFollowsTheEditingPositionMovedWithoutIt) {
    const struct {
        const char* name;
        Script keys;
        int row, col;       // the cell painted
        std::string status; // row 24 after the paint
    } cases[] = {
        {"the drawing cut to 23 rows under it",
         {ALT_R, "100\r", CTRL_END, ALT_H, ALT_R, "23\r", " "},
         23,
         1,
         "PIXELS x 1 y 45 upper"},
        {"rows added undone under it: the position goes back to (1,1)",
         {ALT_R, "100\r", CTRL_END, ALT_H, ALT_U, " "},
         1,
         1,
         "PIXELS x 1 y 1 upper"},
        {"a glyph typed", {ALT_H, DOWN, "a", " "}, 1, 2, "PIXELS x 2 y 2 lower"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runScript(c.keys);
        EXPECT_EQ(canvas().rows(), CANVAS_ROWS);
        EXPECT_NE(canvas().cell(c.row, c.col).glyph, 0) << "painted";
        EXPECT_NE(canvas().cell(c.row, c.col).glyph, 'a');
        EXPECT_EQ(status(int(c.status.size())), c.status);
    }
}

} // namespace
