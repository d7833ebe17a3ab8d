// A grid of 80 columns by any number of rows, with ways to fill it, for the scene
// writer's tests; random drawings for the round trips.
#pragma once

#include <random>
#include <vector>

#include "format/scene_ansi.h"

class SceneGrid : public CellGrid {
  public:
    explicit SceneGrid(int rows) : CellGrid(SCENE_COLS, rows) {}
    void put(int row, int col, uint8_t glyph, int fg = 7, int bg = 0, bool blink = false) {
        at(row, col) = {glyph, {uint8_t(fg), uint8_t(bg), blink}};
    }
    // Fills from col on with text in one colour.
    void text(int row, int col, std::string_view s, int fg = 7, int bg = 0) {
        for (char ch : s) put(row, col++, uint8_t(ch), fg, bg);
    }
};

// Cells of every kind: never written, blanks, every code 1-255 (the controls among
// them), every colour, blink; rows left empty and rows filled to column 80.
inline SceneGrid randomSceneGrid(std::mt19937& rng, int rows) {
    SceneGrid grid(rows);
    std::uniform_int_distribution<int> pick(0, 99), glyph(1, 255), fg(0, 15), bg(0, 7);
    for (int row = 1; row <= rows; ++row) {
        const int kind = pick(rng);
        if (kind < 15) continue; // an empty row
        const int last = kind < 40 ? SCENE_COLS : 1 + pick(rng) % SCENE_COLS;
        for (int col = 1; col <= last; ++col) {
            const int what = pick(rng);
            if (what < 20) continue;
            grid.put(row, col, what < 35 ? 32 : uint8_t(glyph(rng)), fg(rng), bg(rng),
                     what % 7 == 0);
        }
    }
    return grid;
}
