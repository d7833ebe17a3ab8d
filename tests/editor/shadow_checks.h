// Checks on the shadow canvas shared by several tests.
#pragma once

#include <gtest/gtest.h>

#include "editor/state.h"

// Every cell as an empty drawing has it: foreground 7, background 0, nothing
// written, steady.
inline void expectShadowEmpty() {
    for (int c = 1; c <= CANVAS_COLS; ++c)
        for (int r = 1; r <= CANVAS_ROWS; ++r) {
            ASSERT_EQ(shadowCanvas.fgMap[c][r], 7) << "column " << c << ", row " << r;
            ASSERT_EQ(shadowCanvas.bgMap[c][r], 0) << "column " << c << ", row " << r;
            ASSERT_EQ(shadowCanvas.glyphMap[c][r], 0) << "column " << c << ", row " << r;
            ASSERT_EQ(shadowCanvas.blinkMap[c][r], 0) << "column " << c << ", row " << r;
        }
}
