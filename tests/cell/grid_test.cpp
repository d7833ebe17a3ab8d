#include <gtest/gtest.h>

#include "cell/grid.h"

// A grid of any width: cells by (row, column) from 1, rows one after the other, and
// a change of height that keeps the rows above it.
TEST(CellGrid, CellsByRowAndColumnOfAnyWidth) {
    CellGrid grid(3, 2);
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.cell(2, 3), CanvasCell{}) << "empty when made";
    EXPECT_FALSE(grid.cell(2, 3).written());
    const CanvasCell a{'a', {12, 1, true}}, b{'b', {}};
    grid.set(1, 3, a);
    grid.set(2, 1, b);
    EXPECT_EQ(grid.rowCells(1)[2], a);
    EXPECT_EQ(grid.rowCells(1)[3], b) << "row 2 follows row 1";
    grid.resize(4);
    EXPECT_EQ(grid.cell(1, 3), a);
    EXPECT_EQ(grid.cell(2, 1), b);
    EXPECT_EQ(grid.cell(4, 3), CanvasCell{}) << "rows added empty";
    grid.resize(1);
    grid.resize(2);
    EXPECT_EQ(grid.cell(1, 3), a);
    EXPECT_EQ(grid.cell(2, 1), CanvasCell{}) << "a row taken away comes back empty";
    EXPECT_NE(grid, CellGrid(3, 2));
    grid.set(1, 3, {});
    EXPECT_EQ(grid, CellGrid(3, 2));
}
