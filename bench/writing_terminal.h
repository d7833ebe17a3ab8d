// The scripted terminal for the benchmarks, its frames also turned into the bytes a
// terminal would get (xterm-256color's strings, ASCII glyphs), so that a key's time
// includes the output writer.
#pragma once

#include <cstddef>

#include "console/headless_terminal.h"
#include "console/terminal_writer.h"
#include "console/xterm_strings.h"

class WritingTerminal : public HeadlessTerminal {
  public:
    void present(const PageCells& page, const CursorView& view) override {
        HeadlessTerminal::present(page, view);
        writer_.frame(page, view, size());
        bytes += writer_.take().size();
    }
    std::size_t bytes = 0;

  private:
    TerminalWriter writer_{xtermStrings()};
};
