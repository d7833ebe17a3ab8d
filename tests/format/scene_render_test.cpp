// Scene ANSI as the art archives show it: libansilove draws our files as the
// drawing is, cell for cell, backgrounds included.
#include <gtest/gtest.h>

#include "format/ansi_codes.h"
#include "format/ansilove_render.h"
#include "format/load_screen.h"
#include "format/scene_ansi.h"
#include "format/scene_grid.h"
#include "support/temp_dir.h"

#ifdef TESSERAN_RENDER_TESTS

namespace {

// The same drawing as one positioned cell after another, every cell written with
// all its colours from a reset: the plainest form a renderer reads.
std::string positionedCells(const SceneGrid& grid) {
    std::string out;
    for (int row = 1; row <= grid.rows(); ++row) {
        for (int col = 1; col <= SCENE_COLS; ++col) {
            CanvasCell c = grid.cell(row, col);
            if (!c.written()) c = {32, {7, 0, false}};
            if (isSceneControlCode(c.glyph)) c.glyph = 32;
            out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + "H\x1b[0;";
            if (c.style.fg() >= 8) out += "1;";
            if (c.style.blink()) out += "5;";
            out += '3' + std::to_string(ansiColour(c.style.fg() & 7)) + ";4" +
                   std::to_string(ansiColour(c.style.bg())) + 'm' + char(c.glyph);
        }
    }
    return out + '\x1a';
}

// How many cells of the first rows rows differ between two pictures of that height;
// the first few are named.
int differingCells(const Picture& ours, const Picture& reference, int rows) {
    int wrongCells = 0;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= SCENE_COLS; ++col) {
            bool same = true;
            for (int y = (row - 1) * CELL_H; y < row * CELL_H; ++y)
                for (int x = (col - 1) * CELL_W; x < col * CELL_W; ++x)
                    same = same && ours.at(x, y) == reference.at(x, y);
            if (!same && ++wrongCells <= 5)
                ADD_FAILURE() << rows << " rows: row " << row << ", column " << col;
        }
    }
    return wrongCells;
}

// Pixel rows past a picture's end are the black of an empty row.
Rgb pixelOr(const Picture& p, int x, int y) {
    return y < p.height ? p.at(x, y) : Rgb{0, 0, 0};
}

class SceneRender : public InTempDir {};

} // namespace

TEST_F(SceneRender, RandomDrawingsRenderAsTheirCells) {
    std::mt19937 rng(21);
    for (const int rows : {23, 23, 23, 61, 200}) {
        const SceneGrid grid = randomSceneGrid(rng, rows);
        const Picture ours = renderAnsi(sceneAnsiBytes(grid, Sauce{}).bytes, dir_);
        const Picture reference = renderAnsi(positionedCells(grid), dir_);
        ASSERT_EQ(ours.width, SCENE_COLS * CELL_W);
        ASSERT_EQ(reference.height, rows * CELL_H);
        ASSERT_EQ(ours.height, reference.height) << "every row drawn, empty ones at the foot too";
        EXPECT_EQ(differingCells(ours, reference, rows), 0) << rows << " rows";
    }
}

// Rows after full ones that erase their rest (ESC[K, which the renderer skips), and
// empty rows at the foot of the drawing.
TEST_F(SceneRender, RowsAfterFullOnesAndEmptyRowsAtTheFootAreDrawnAsTheyAre) {
    SceneGrid grid(40);
    grid.text(29, 1, std::string(80, 'X'));
    grid.put(30, 1, 'R', 15, 4); // red, the rest of the row erased
    grid.text(31, 1, std::string(80, 'B'), 14, 1);
    grid.put(32, 1, 'b', 7, 1);
    grid.text(32, 2, "then plain");
    grid.text(33, 1, std::string(80, 'Y'));
    grid.put(34, 1, 'a');
    grid.put(34, 2, 'r', 7, 4);
    const std::string file = sceneAnsiBytes(grid, Sauce{}).bytes;
    ASSERT_NE(file.find("\x1b[K"), std::string::npos);
    const Picture ours = renderAnsi(file, dir_);
    const Picture reference = renderAnsi(positionedCells(grid), dir_);
    ASSERT_EQ(ours.height, 40 * CELL_H);
    ASSERT_EQ(reference.height, ours.height);
    EXPECT_EQ(differingCells(ours, reference, 40), 0);
}

// A Ctrl+B sky: every cell blue, none typed on. Beside it every colour once, so
// the reference above is tied to the VGA palette itself.
TEST_F(SceneRender, ASkyIsBlueAndEveryColourIsItsOwn) {
    SceneGrid sky(23);
    for (int row = 1; row <= 23; ++row)
        for (int col = 1; col <= SCENE_COLS; ++col) sky.put(row, col, ' ', 7, 1);
    const Picture picture = renderAnsi(sceneAnsiBytes(sky, Sauce{}).bytes, dir_);
    ASSERT_EQ(picture.height, 23 * CELL_H);
    for (const Rgb& pixel : picture.pixels) ASSERT_EQ(pixel, VGA[1]);

    SceneGrid colours(2);
    for (int bg = 0; bg < 8; ++bg) colours.put(1, bg + 1, ' ', 7, bg);
    for (int fg = 0; fg < 16; ++fg) colours.put(2, fg + 1, 219, fg, 0); // full block
    const Picture swatches = renderAnsi(sceneAnsiBytes(colours, Sauce{}).bytes, dir_);
    for (int bg = 0; bg < 8; ++bg) EXPECT_EQ(swatches.at(bg * CELL_W + 3, 8), VGA[bg]) << bg;
    for (int fg = 0; fg < 16; ++fg)
        EXPECT_EQ(swatches.at(fg * CELL_W + 3, CELL_H + 8), VGA[fg]) << fg;
}

// Where the DOS console and ansilove read the scene's files alike, so does the
// editor: each file renders as our reading of it does, cell for cell.
TEST_F(SceneRender, TheScenesReadingsRenderAsOurReadingOfThem) {
    const std::string fixtures[] = {
        // An ESC without [ is dropped and the bytes after it drawn.
        "A\x1b"
        "EB\x1b]0;title\x07"
        "C\x1b\x1b[31mD",
        // Bold under reverse stays with the foreground: dark grey on grey.
        "\x1b[0;1;7mC\x1b[0;1;7;44;31mD",
        // Bold after a 24-bit colour is the palette's bright white again.
        "\x1b[37m\x1b[1;173;170;173t\x1b[1m\xdf\xdf",
    };
    for (const std::string& art : fixtures) {
        const LoadedScreen screen = loadScreen(art, WrapMode::Dos);
        int rows = 1;
        for (int row = 1; row <= screen.rows(); ++row)
            for (int col = 1; col <= SCENE_COLS; ++col)
                if (screen.at(row, col).written()) rows = row;
        SceneGrid grid(rows);
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= SCENE_COLS; ++col) grid.at(row, col) = screen.at(row, col);
        const Picture theirs = renderAnsi(art, dir_),
                      ours = renderAnsi(positionedCells(grid), dir_);
        ASSERT_EQ(theirs.width, ours.width) << testing::PrintToString(art);
        bool same = true;
        for (int y = 0; y < std::max(theirs.height, ours.height); ++y)
            for (int x = 0; x < ours.width; ++x)
                same = same && pixelOr(theirs, x, y) == pixelOr(ours, x, y);
        EXPECT_TRUE(same) << testing::PrintToString(art);
    }
}

#else

TEST(SceneRender, NeedsLibansiloveAndLibpng) {
    GTEST_SKIP() << "built without libansilove or libpng";
}

#endif
