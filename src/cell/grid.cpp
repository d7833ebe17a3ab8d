/*
 * Keeps the row-major cell store sized; resizing leaves the column count alone, so the rows that
 * remain keep their indices.
 */
#include "cell/grid.h"

CellGrid::CellGrid(int cols, int rows)
    : cols_(cols), rows_(rows), cells_(std::size_t(cols) * std::size_t(rows)) {
    assert(cols >= 1 && rows >= 1);
}

void CellGrid::resize(int rows) {
    assert(rows >= 1);
    rows_ = rows;
    cells_.resize(std::size_t(cols_) * std::size_t(rows));
}

void CellGrid::reserve(int rows) {
    cells_.reserve(std::size_t(cols_) * std::size_t(rows));
}
