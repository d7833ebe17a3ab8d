// A file format from start to end, as docs/ARCHITECTURE.md shows it: "glyph rows",
// each row of a grid as its glyphs followed by CR LF, without colours. A format the
// editor saves has its reader and writer in src/format/; this one, an example only,
// stands with its test, and needs nothing but the grid.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cell/grid.h"

namespace {

// The writer: rows down to the last one with a written cell, each up to its last
// written cell (one never written before it as a blank), then CR LF.
std::string glyphRowsBytes(const CellGrid& grid) {
    const auto lastWritten = [&grid](int row) {
        int last = grid.cols();
        while (last >= 1 && !grid.cell(row, last).written()) --last;
        return last;
    };
    int rows = grid.rows();
    while (rows >= 1 && lastWritten(rows) == 0) --rows;
    std::string out;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= lastWritten(row); ++col) {
            const CanvasCell& cell = grid.cell(row, col);
            out += cell.written() ? char(cell.glyph) : ' ';
        }
        out += "\r\n";
    }
    return out;
}

// The reader: each line a row from column 1, every byte a glyph in the default
// style (a NUL as a blank, since glyph 0 is "never written"), cut at the grid's
// width; the grid is as tall as the lines, and minRows at least.
CellGrid glyphRowsGrid(std::string_view bytes, int cols, int minRows) {
    CellGrid grid(cols, minRows);
    int row = 1, col = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.substr(i, 2) == "\r\n") {
            ++row;
            col = 1;
            ++i;
            continue;
        }
        if (col > cols) continue;
        if (row > grid.rows()) grid.resize(row);
        const auto glyph = uint8_t(bytes[i]);
        grid.set(row, col++, {glyph != 0 ? glyph : uint8_t(' '), Style{}});
    }
    return grid;
}

CellGrid sample() {
    CellGrid grid(CANVAS_COLS, CANVAS_ROWS);
    grid.set(1, 1, {'a', Style{}});
    grid.set(1, 3, {'b', {12, 1, true}}); // colours are not kept
    grid.set(3, 80, {'z', Style{}});
    return grid;
}

} // namespace

TEST(GlyphRowsExample, EachRowIsItsGlyphsAndCrLf) {
    EXPECT_EQ(glyphRowsBytes(sample()), "a b\r\n\r\n" + std::string(79, ' ') + "z\r\n");
    EXPECT_EQ(glyphRowsBytes(CellGrid(CANVAS_COLS, CANVAS_ROWS)), "");
}

TEST(GlyphRowsExample, ReadsBackWhatItWroteInTheDefaultStyle) {
    const CellGrid read = glyphRowsGrid(glyphRowsBytes(sample()), CANVAS_COLS, CANVAS_ROWS);
    CellGrid want = sample();
    want.set(1, 2, {' ', Style{}});
    want.set(1, 3, {'b', Style{}});
    for (int col = 1; col < 80; ++col) want.set(3, col, {' ', Style{}});
    EXPECT_EQ(read, want);
    EXPECT_EQ(glyphRowsGrid("x\r\n\r\n\r\ny", 80, 2).rows(), 4) << "as tall as its lines";
}
