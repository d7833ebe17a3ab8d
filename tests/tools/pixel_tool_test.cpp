// The pixel tool and the flood fill through the whole editor: which half-block
// cells the pixels make, the bright fallback and its notice, the pixel mouse.
#include <string>

#include "editor/editor_fixture.h"

namespace {

class PixelToolTest : public EditorTest {
  protected:
    // A run on a terminal whose cells measure 16 by 8 pixels, each chunk 10 ms after
    // the one before: an answer to the pixel-mode question among them comes in time.
    void runWithCellSize(const Script& chunks) {
        term = HeadlessTerminal{};
        term.cellSize = {16, 8};
        for (const std::string& chunk : chunks) term.typeAfter(10, chunk);
        run();
    }
};

const std::string ALT_H = "\x1bh",
                  ALT_F = "\x1b"
                          "f",
                  ALT_U = "\x1bu", UP{keys::UP}, DOWN{keys::DOWN}, LEFT{keys::LEFT},
                  RIGHT{keys::RIGHT};
const std::string BRIGHT_NOTICE = "Two bright pixels cannot share a cell";

CanvasCell drawn(const ShadowCanvas& shadow, int row, int col) {
    return shadow.cell(row, col);
}

std::string mouse(int button, int col, int row, char final = 'M') {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + final;
}

TEST_F(PixelToolTest, KeysPaintHalvesAndABrightPairFallsBack) {
    // Yellow on blue with blink on: pixels are written without it.
    runScript({fkey(10), "1", fkey(7), ALT_H, DOWN, fkey(9), "C", " "});
    EXPECT_EQ(shown(24, 1, 21), "PIXELS x 1 y 2 lower ");
    EXPECT_EQ(drawn(shadowCanvas(), 1, 1), (CanvasCell{220, {12, 0, false}}))
        << "▄ red below the empty cell's black";
    runScript({fkey(10), "1", fkey(7), ALT_H, DOWN, fkey(9), "C", " ", UP, fkey(9), "E", " "});
    EXPECT_EQ(drawn(shadowCanvas(), 1, 1), (CanvasCell{223, {14, 4, false}}))
        << "yellow above, red made dark red";
    EXPECT_EQ(shown(24, 1, int(BRIGHT_NOTICE.size())), BRIGHT_NOTICE);
    // Backspace paints the pen's background; each key's pixel is one undo step.
    runScript({fkey(10), "1", ALT_H, " ", "\x7f"});
    EXPECT_EQ(drawn(shadowCanvas(), 1, 1), (CanvasCell{223, {1, 0, false}}));
    runScript({fkey(10), "1", ALT_H, " ", "\x7f", ALT_U});
    EXPECT_EQ(drawn(shadowCanvas(), 1, 1), (CanvasCell{223, {7, 0, false}}));
}

// A stroke where only cells are reported paints both halves; where the terminal
// answered the pixel-mode question, half a cell. Over yellow, red gives way.
TEST_F(PixelToolTest, StrokesPaintCellsOrHalvesAsTheTerminalReports) {
    const Script cells = {ALT_H, fkey(9), "E",
                          mouse(0, 5, 3) + mouse(32, 8, 3) + mouse(0, 8, 3, 'm')};
    runScript(cells);
    EXPECT_EQ(term.modesAsked, std::vector<int>{1016});
    EXPECT_FALSE(term.pixelMouse) << "not answered";
    for (int col = 5; col <= 8; ++col)
        EXPECT_EQ(drawn(shadowCanvas(), 3, col), (CanvasCell{219, {14, 6, false}})) << col;
    EXPECT_EQ(shown(24, 1, 6), "PIXELS");

    // Cells 8 pixels wide, 16 high: the lower half of row 3 is y 41-48.
    Script halves = cells;
    halves.push_back("\x1b[?1016;2$y"); // the answer: known, reset
    halves.push_back(fkey(9));
    halves.push_back("C");
    halves.push_back(mouse(0, 4 * 8 + 4, 45) + mouse(32, 7 * 8 + 4, 46) +
                     mouse(0, 7 * 8 + 4, 46, 'm'));
    runWithCellSize(halves);
    EXPECT_TRUE(term.pixelMouse);
    for (int col = 5; col <= 8; ++col)
        EXPECT_EQ(drawn(shadowCanvas(), 3, col), (CanvasCell{220, {12, 6, false}}))
            << "red below, the yellow above made brown, " << col;
    EXPECT_EQ(shown(24, 1, int(BRIGHT_NOTICE.size())), BRIGHT_NOTICE);
    // The stroke is one undo step; Esc ends the tool and the pixel positions.
    halves.push_back(ALT_U);
    halves.push_back("\x1b");
    runWithCellSize(halves);
    EXPECT_EQ(drawn(shadowCanvas(), 3, 6), (CanvasCell{219, {14, 6, false}}));
    EXPECT_FALSE(term.pixelMouse);
    EXPECT_EQ(visiblePage(), canvasPage) << "no exit warning";
}

TEST_F(PixelToolTest, OneToolAtATime) {
    runScript({"\x1bl", ALT_H, RIGHT});
    EXPECT_EQ(shown(24, 1, 20), "PIXELS x 2 y 1 upper");
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 0) << "the line tool is off";
    runScript({ALT_H, "\x1bl", RIGHT});
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), 0xc4) << "the lines' arrow, not the pixels'";
}

TEST_F(PixelToolTest, FloodFillFillsWhatIsConnectedInOneStep) {
    // A single-line box from (1,1) to (3,5), filled inside from (2,2).
    const Script box = {"\x1bl",
                        RIGHT + RIGHT + RIGHT + RIGHT + DOWN + DOWN,
                        LEFT + LEFT + LEFT + LEFT + UP + UP,
                        "\x1b",
                        DOWN + RIGHT,
                        fkey(9),
                        "A",
                        ALT_F};
    runScript(box);
    for (int col = 2; col <= 4; ++col)
        EXPECT_EQ(drawn(shadowCanvas(), 2, col), (CanvasCell{219, {10, 0, false}})) << col;
    EXPECT_EQ(drawn(shadowCanvas(), 2, 1).glyph, 0xb3) << "the box stays";
    EXPECT_EQ(drawn(shadowCanvas(), 4, 1).glyph, 0) << "outside stays";
    Script undone = box;
    undone.push_back(ALT_U);
    runScript(undone);
    EXPECT_EQ(drawn(shadowCanvas(), 2, 3).glyph, 0);

    // Pixels: the whole empty drawing, in bright red, backgrounds made normal.
    runScript({ALT_H, fkey(9), "C", ALT_F});
    EXPECT_EQ(drawn(shadowCanvas(), 1, 1), (CanvasCell{219, {12, 4, false}}));
    EXPECT_EQ(drawn(shadowCanvas(), 23, 80), (CanvasCell{219, {12, 4, false}}));
}

} // namespace
