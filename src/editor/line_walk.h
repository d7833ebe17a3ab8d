// The cells of a straight line between two points, both ends included, in order
// (Bresenham): a pointer that is sampled jumps, and what it crossed is filled in.
#pragma once

#include <cstdlib>

#include "cell/cell.h"

// visit(ScreenPos) for every point from `from` to `to`.
template <typename Visit> void walkLine(ScreenPos from, ScreenPos to, Visit visit) {
    const int dRow = std::abs(to.row - from.row), dCol = std::abs(to.col - from.col);
    const int stepRow = from.row < to.row ? 1 : -1, stepCol = from.col < to.col ? 1 : -1;
    int error = dCol - dRow;
    for (ScreenPos p = from;;) {
        visit(p);
        if (p == to) return;
        const int twice = 2 * error;
        if (twice > -dRow) {
            error -= dRow;
            p.col += stepCol;
        }
        if (twice < dCol) {
            error += dCol;
            p.row += stepRow;
        }
    }
}
