// A drawing's cells as plain data: cols() columns by rows() rows of CanvasCell, row
// by row, indexed (row, column) from 1. It does no I/O and keeps no rules: who may
// write it, and what a write means, is its owner's (the editor's canvas, a file
// being read, a file being written).
#pragma once

#include <cassert>
#include <vector>

#include "cell/cell.h"

// How wide a drawing is, and how tall at least: a screen of the screen file, whose
// 80 columns by 23 rows every drawing has today.
inline constexpr int CANVAS_COLS = 80;
inline constexpr int CANVAS_ROWS = 23;

class CellGrid {
  public:
    // Every cell empty (glyph 0, 7 on 0, steady).
    CellGrid(int cols, int rows);

    int cols() const { return cols_; }
    int rows() const { return rows_; }

    const CanvasCell& cell(int row, int col) const { return cells_[index(row, col)]; }
    CanvasCell& at(int row, int col) { return cells_[index(row, col)]; }
    void set(int row, int col, CanvasCell cell) { at(row, col) = cell; }

    // Columns 1 to cols() of a row, one after the other: a reader fills a span at once.
    CanvasCell* rowCells(int row) { return &at(row, 1); }

    // rows tall (1 or more): empty rows added at the bottom, or taken away from it.
    void resize(int rows);
    // Room for that many rows, so that growing to them copies nothing.
    void reserve(int rows);

    bool operator==(const CellGrid&) const = default;

  private:
    std::size_t index(int row, int col) const {
        assert(row >= 1 && row <= rows_ && col >= 1 && col <= cols_);
        return std::size_t(row - 1) * std::size_t(cols_) + std::size_t(col - 1);
    }

    int cols_;
    int rows_;
    std::vector<CanvasCell> cells_;
};
