// The cells a flood fill reaches: every cell 4-connected to the start through cells
// that `same` accepts. Walks rows as spans with an explicit stack, so a drawing of
// 5,000 rows costs a bitmap of its cells and a stack of spans, never recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FloodCell {
    int row; // 1-based, like everything else
    int col;
    bool operator==(const FloodCell&) const = default;
};

// Rows 1..rows, columns 1..cols; same(row, col) says whether a cell belongs to the
// region (the start cell must). span(row, left, right) is called once for every run
// of the region's cells in a row, in no particular order; it may change the cells it
// is given (same is not asked about a cell twice), so a fill needs no list of them.
template <typename Same, typename Span>
void floodSpans(int rows, int cols, FloodCell start, Same same, Span span) {
    std::vector<uint8_t> seen(std::size_t(rows + 2) * std::size_t(cols + 2), 0);
    auto mark = [&](int r, int c) -> uint8_t& {
        return seen[std::size_t(r) * std::size_t(cols + 2) + std::size_t(c)];
    };
    auto fits = [&](int r, int c) {
        return r >= 1 && r <= rows && c >= 1 && c <= cols && !mark(r, c) && same(r, c);
    };
    std::vector<FloodCell> stack{start};
    while (!stack.empty()) {
        const FloodCell seed = stack.back();
        stack.pop_back();
        if (!fits(seed.row, seed.col)) continue;
        int left = seed.col;
        while (fits(seed.row, left - 1)) --left;
        int right = seed.col;
        while (fits(seed.row, right + 1)) ++right;
        for (int c = left; c <= right; ++c) mark(seed.row, c) = 1;
        // One seed per run of fitting cells above and below the span, found before
        // the span itself may change.
        for (int r : {seed.row - 1, seed.row + 1}) {
            bool inRun = false;
            for (int c = left; c <= right; ++c) {
                const bool ok = fits(r, c);
                if (ok && !inRun) stack.push_back({r, c});
                inRun = ok;
            }
        }
        span(seed.row, left, right);
    }
}

// The region's cells, each once, in no particular order.
template <typename Same>
std::vector<FloodCell> floodRegion(int rows, int cols, FloodCell start, Same same) {
    std::vector<FloodCell> region;
    floodSpans(rows, cols, start, same, [&](int row, int left, int right) {
        for (int c = left; c <= right; ++c) region.push_back({row, c});
    });
    return region;
}
