// Two fixtures for the drawing commands.
//
// CommandTest: a new context of its own and a console set up as start-up leaves
// them (canvas page active and visible, pen colours current, status row drawn),
// without the main loop: a test calls commands on ctx() directly and reads pages,
// the drawing and the state.
//
// DrawingTest: the whole editor on scripted keys (EditorTest). A chunk that ends
// in Esc is followed by a quiet spell on the scripted terminal, so a lone Esc can be
// followed by more keys (the exit warning's answer).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/context.h"
#include "editor/editor_fixture.h"
#include "editor/glyph_sets.h"
#include "editor/screen_view.h"
#include "editor/status_line.h"
#include "editor/typing.h"
#include "startup.h"
#include "support/context_fixture.h"
#include "support/screen_checks.h"

class CommandTest : public ContextTest {
  protected:
    // Also called again by tests that run a table of cases: each starts afresh, on
    // a new terminal and a new context.
    void SetUp() override {
        term = HeadlessTerminal{};
        ContextTest::SetUp();
        setPages(canvasPage, canvasPage);
        setColors(7, 0);
        clearScreen();
        drawStatusLine(ctx());
    }

    // fg as setColors takes it: 16-31 with blink 1 only.
    void setPen(int fg, int bg, int blink = 0) {
        ASSERT_EQ(fg >= 16, blink == 1) << "the pen's +16 goes with its blink";
        state().pen = Pen{fg & 15, bg, blink};
        setColors(fg, bg);
    }

    void moveTo(int row, int col) {
        state().cursorRow = row;
        state().cursorCol = col;
        moveCursor(row, col);
    }

    // One key through typeKey, as the main loop hands it over.
    void press(std::string_view key) {
        typeKey(ctx(),
                key.size() == 1 ? Key::character(uint8_t(key[0])) : Key::extended(uint8_t(key[1])));
    }

    // Types text from (row, col) in the pen, one key per character.
    void typeAt(int row, int col, std::string_view text) {
        moveTo(row, col);
        for (char ch : text) press(std::string(1, ch));
    }

    static Cell cell(int row, int col) { return pageCell(canvasPage, row, col); }
    static std::string text(int row, int col = 1, int count = 80) {
        return pageText(canvasPage, row, col, count);
    }

    Shadow shadow(int row, int col) { return shadowAt(doc(), row, col); }
};

// The whole editor on scripted keys.
using DrawingTest = EditorTest;
