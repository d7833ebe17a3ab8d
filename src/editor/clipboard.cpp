/*
 * Copies drawing cells into a block, reverses a block, and writes one out as text. Sources are
 * only read; results are new values, and a block gets its size before at() fills it.
 */
#include "editor/clipboard.h"

#include "cell/mirror.h"
#include "console/cp437.h"
#include "editor/canvas.h"

CellBlock CellBlock::sized(int rows, int cols) {
    CellBlock block;
    block.rows = rows;
    block.cols = cols;
    block.cells.resize(std::size_t(rows * cols));
    return block;
}

CellBlock copyCells(const Canvas& canvas, ScreenPos from, int rows, int cols) {
    CellBlock block = CellBlock::sized(rows, cols);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            block.at(r, c) = canvas.cell(from.row + r - 1, from.col + c - 1);
    return block;
}

CellBlock flipped(const CellBlock& block, bool leftRight) {
    const FlipAxis axis = leftRight ? FlipAxis::LeftRight : FlipAxis::TopBottom;
    CellBlock out = CellBlock::sized(block.rows, block.cols);
    for (int r = 1; r <= block.rows; ++r)
        for (int c = 1; c <= block.cols; ++c) {
            // In a 5-column block, column 1 takes column 5 (5 + 1 - 1) and column 3 keeps its
            // place.
            CanvasCell cell =
                leftRight ? block.at(r, block.cols + 1 - c) : block.at(block.rows + 1 - r, c);
            cell.glyph = mirrorGlyph(cell.glyph, axis);
            out.at(r, c) = cell;
        }
    return out;
}

std::string blockText(const CellBlock& block) {
    std::string out;
    for (int r = 1; r <= block.rows; ++r) {
        std::string line;
        for (int c = 1; c <= block.cols; ++c) {
            const uint8_t glyph = block.at(r, c).glyph;
            appendUtf8(line, glyph == 0 ? U' ' : cp437ToUnicode(glyph));
        }
        // On a line of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + '\n';
    }
    return out;
}
