// The one boundary between the console and a real (or scripted) terminal.
//
// The console keeps its four pages in memory; a Terminal only ever sees the visible
// page, handed over whole by present() just before the program waits for input.
// Backends diff it against what they last drew and send only the change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key.h"

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;

// A character of code page 437 and its attribute byte (bit 7 blink, bits 6-4
// background, bits 3-0 foreground).
struct Cell {
    uint8_t ch = 32;
    uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

// Row-major, row 1 column 1 first.
using PageCells = std::array<Cell, SCREEN_ROWS * SCREEN_COLS>;

struct CursorView {
    int row = 1; // 1-25
    int col = 1; // 1-80
    bool visible = false;
    int firstLine = 6; // scan lines 0-7 of the cell; 0-7 is a block, 6-7 an underline
    int lastLine = 7;
    bool operator==(const CursorView&) const = default;
};

// A descriptor the input wait watches besides the terminal's own input: the wait
// sets ready when it can be read without blocking (bytes, its end, or an error).
struct WatchedDescriptor {
    int fd = -1;
    bool ready = false;
};

struct ScreenSize {
    int rows = SCREEN_ROWS;
    int cols = SCREEN_COLS;
};

// What the terminal was asked at start (Terminal::askAbilities), where its terminfo
// entry cannot tell. The answers come back in the input, in the order asked: cursor
// position reports and mode reports (KeyParser).
struct AbilityQuestions {
    // Whether rep repeats a glyph of several bytes (UTF-8): the glyph written at
    // glyphRow, column 1, the position asked, the glyph again with one repeat, the
    // position asked again. 0: not asked.
    int glyphRow = 0;
    // Whether rep goes on past the row's end as written glyphs do: an ASCII glyph in
    // the last column but one of wrapRow (the window is cols wide) and two repeats.
    // The last position asked tells. 0: not asked.
    int wrapRow = 0;
    int cols = 0;
    std::vector<int> modes; // private modes asked about (DECRQM)
    // The position reports to await; 0 when nothing was asked. The last is asked
    // after every other question, so once it has come every answer has.
    int positions = 0;
};

// What the answers say the terminal does beyond its terminfo entry.
struct TerminalAbilities {
    bool repeatsWideGlyphs = false;
    bool repeatsAcrossRows = false;
    bool synchronizedOutput = false; // mode 2026
    bool operator==(const TerminalAbilities&) const = default;
};

class Terminal {
  public:
    virtual ~Terminal() = default;

    // Copies up to cap bytes the user typed that are ready now. Never blocks.
    virtual std::size_t readInput(unsigned char* buf, std::size_t cap) = 0;

    // Sleeps until input is ready, the window changes size, one of watched can be
    // read (its ready is then set), or timeoutMs passes (-1: no limit). Returns false
    // only when the time ran out.
    virtual bool waitInput(int timeoutMs, std::span<WatchedDescriptor> watched) = 0;

    // Milliseconds on a clock that never goes back: the console's timers count on it.
    virtual long long nowMs() const = 0;

    virtual ScreenSize size() const = 0;

    // Shows the page and the cursor; sends only what differs from the last frame.
    virtual void present(const PageCells& page, const CursorView& cursor) = 0;

    // Replaces the picture with a short notice (the window is too small).
    virtual void showMessage(std::string_view text) = 0;

    virtual void bell() = 0;

    // Offers UTF-8 text to the system clipboard the terminal reaches (OSC 52), where
    // the terminal says it takes it; elsewhere nothing happens.
    virtual void offerClipboard(std::string_view utf8) { (void)utf8; }

    // Whether typed characters beyond ASCII arrive as UTF-8 (the locale's choice).
    virtual bool inputIsUtf8() const { return true; }

    // Extra byte sequences this terminal sends for keys (from its terminfo entry).
    virtual std::vector<std::pair<std::string, Key>> keySequences() const { return {}; }

    // Asks the terminal whether it has a private mode (DECRQM, CSI ? mode $ p); the
    // answer comes back in the input as a mode report (KeyParser::nextReport).
    // Terminals that cannot be asked ignore it.
    virtual void askPrivateMode(int /*mode*/) {}

    // Asks the terminal, once, before the first frame and with nothing left on
    // screen, what its terminfo entry cannot tell (AbilityQuestions), and of the
    // private modes those it can be asked about (DECRQM). Terminals that cannot be
    // asked ask nothing.
    virtual AbilityQuestions askAbilities(std::span<const int> /*modes*/) { return {}; }
    // What the answers said, for the frames from now on.
    virtual void useAbilities(const TerminalAbilities& /*found*/) {}

    // Mouse positions in pixels (SGR pixel mode, 1016) on or off; switched on only
    // once the terminal has said it has the mode, and off again on every way out.
    virtual void setPixelMouse(bool /*on*/) {}

    // The size of one cell in pixels (rows: its height), or 0 by 0 when the terminal
    // does not tell.
    virtual ScreenSize cellPixels() const { return {0, 0}; }

    // Restores the terminal and ends the process (a scripted terminal throws instead).
    [[noreturn]] virtual void quit(int status) = 0;

    // The signal that asked the program to end (a hang-up, a termination, a timer
    // nobody set up...), or 0. The terminal's input ending or failing counts as a
    // hang-up. Signal handlers only note it; the console acts on it at its next wait
    // or dispatch point, on the program's own path (console.h, onEnding).
    virtual int endingSignal() const { return 0; }

    // Restores the terminal, writes farewell and a line break to standard error when
    // it is not empty, and ends the process as the signal would have.
    [[noreturn]] virtual void endBySignal(int sig, std::string_view farewell) = 0;
};
