// A rectangle of drawing cells lifted out of the drawing: the session's clipboard
// (C and X fill it, Alt+V pastes it), the cells of a float, a paste's lines. It is
// not part of the drawing, so undo and redo leave it alone.
#pragma once

#include <string>
#include <vector>

#include "cell/cell.h"

class Canvas;

struct CellBlock {
    int rows = 0;
    int cols = 0;
    std::vector<CanvasCell> cells; // row by row

    bool empty() const { return cells.empty(); }
    // 1-based within the block.
    CanvasCell& at(int row, int col) { return cells[index(row, col)]; }
    const CanvasCell& at(int row, int col) const { return cells[index(row, col)]; }

    static CellBlock sized(int rows, int cols);

  private:
    std::size_t index(int row, int col) const { return std::size_t((row - 1) * cols + col - 1); }
};

// The drawing's cells from top-left corner `from`, rows × cols of them (inside the
// drawing).
CellBlock copyCells(const Canvas& canvas, ScreenPos from, int rows, int cols);

// The block reversed along columns (leftRight) or rows, each glyph mirrored.
CellBlock flipped(const CellBlock& block, bool leftRight);

// The block's glyphs as UTF-8 lines, a never-written cell as a space, each line
// without its trailing spaces and ended by a line feed.
std::string blockText(const CellBlock& block);
