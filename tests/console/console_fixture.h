// A console on a scripted terminal, fresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless_terminal.h"

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { attachConsole(term); }

    static std::string cellText(int page, int row, int col, int count) {
        std::string s;
        for (int c = col; c < col + count; ++c)
            s.push_back(char(pageCells(page)[(row - 1) * SCREEN_COLS + (c - 1)].ch));
        return s;
    }

    // Waits as a command does, until a key comes or the script ends; the key as
    // pollKey would have returned it.
    static std::string waitKeyText() { return waitKey().text(); }

    HeadlessTerminal term;
};
