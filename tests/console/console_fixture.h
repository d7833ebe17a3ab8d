// A console on a scripted terminal, fresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "support/screen_checks.h"

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { attachConsole(term); }

    // Waits as a command does, until a key comes or the script ends; the key as
    // pollKey would have returned it.
    static std::string waitKeyText() { return waitKey().text(); }

    HeadlessTerminal term;
};
