// UTF-8 text as F2 writes it: rows ended by CR LF, colours as scene ANSI writes
// them, glyphs as UTF-8; and read back by the editor's own reading, the same cells.
#include <gtest/gtest.h>

#include "files/read_drawing_file.h"
#include "format/scene_grid.h"
#include "format/utf8_text.h"

namespace {

const std::string BLOCK = "\xE2\x96\x88", BOM = "\xEF\xBB\xBF";

// A cell as it reads back: never written as the default blank, the codes a reader
// acts on as blanks in their colours.
CanvasCell asReadBack(CanvasCell c) {
    if (!c.written()) return {32, {7, 0, false}};
    if (isSceneControlCode(c.glyph)) c.glyph = 32;
    return c;
}

TEST(Utf8Text, RowsEndWithCrLfAndGlyphsAreUtf8) {
    SceneGrid grid(23);
    grid.put(1, 1, 'A');
    grid.put(1, 2, 130, 12, 1); // é, bright red on blue
    grid.put(3, 1, 10);         // the glyph of LF cannot be a cell
    for (int col = 2; col <= 80; ++col) grid.put(3, col, 219);
    grid.put(4, 3, 'x', 2);
    std::string full;
    for (int col = 2; col <= 80; ++col) full += BLOCK;
    const Utf8Text text = utf8TextBytes(grid);
    // The first rendition takes the terminal's colours back; a background goes
    // before the line break; a full row ends with CR LF too; rows 5-23 are blank.
    EXPECT_EQ(text.bytes, "A\x1b[0;1;31;44m\xC3\xA9\x1b[0m\r\n"
                          "\r\n"
                          " " +
                              full +
                              "\r\n"
                              "  \x1b[32mx\r\n"
                              "\x1b[0m");
    EXPECT_EQ(text.blankedControls, 1);
}

// A drawing of ASCII alone says it is UTF-8 with a byte order mark; one in the
// default colours is plain text.
TEST(Utf8Text, AsciiAloneStartsWithAByteOrderMark) {
    SceneGrid grid(23);
    grid.text(2, 1, "plain");
    EXPECT_EQ(utf8TextBytes(grid).bytes, BOM + "\r\nplain\r\n");
    EXPECT_EQ(utf8TextBytes(SceneGrid(23)).bytes, BOM);
    grid.put(1, 1, 1); // a face: UTF-8 of its own
    EXPECT_EQ(utf8TextBytes(grid).bytes, "\xE2\x98\xBA\r\nplain\r\n");
}

// Read back as the editor reads a file, each drawing is UTF-8 again and the same
// cells, whatever it holds (full rows, ASCII alone, the codes 1-31).
TEST(Utf8Text, RandomDrawingsReadBackTheSame) {
    std::mt19937 rng(5);
    for (int round = 0; round < 100; ++round) {
        const int rows = CANVAS_ROWS + (round % 4 == 0 ? 40 : 0);
        SceneGrid grid = randomSceneGrid(rng, rows);
        if (round % 10 == 3) { // ASCII alone, rows filled to column 80
            grid = SceneGrid(rows);
            for (int row = 1; row <= rows; row += 2) grid.text(row, 1, std::string(80, 'F'), 3, 2);
        }
        const std::string where = "round " + std::to_string(round);
        const DrawingFile opened = drawingFromBytes("r.txt", utf8TextBytes(grid).bytes, {});
        ASSERT_EQ(opened.format, FileFormat::Utf8Text) << where;
        ASSERT_EQ(opened.standIns, 0) << where;
        const LoadedScreen& screen = *opened.screen;
        ASSERT_FALSE(screen.leftOut.any()) << where;
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= SCENE_COLS; ++col)
                ASSERT_EQ(asReadBack(row <= screen.rows() ? screen.at(row, col) : CanvasCell{}),
                          asReadBack(grid.cell(row, col)))
                    << where << ", row " << row << ", column " << col;
    }
}

} // namespace
