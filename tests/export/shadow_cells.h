// The one place the reader's tests and fuzz target reach into the shadow canvas's
// layout, so a change of its indexing is a change here alone.
#pragma once

#include <cstdint>

#include "editor/state.h"

struct ShadowCellRef {
    uint8_t& glyph;
    uint8_t& fg;
    uint8_t& bg;
    uint8_t& blink;
};

inline ShadowCellRef shadowCell(ShadowCanvas& s, int row, int col) {
    return {s.glyphMap[col][row], s.fgMap[col][row], s.bgMap[col][row], s.blinkMap[col][row]};
}
