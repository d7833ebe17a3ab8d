// A playback at a modem's speed: the file's bytes arrive at baud / 10 a second (8
// data bits, a start and a stop bit), and the cells they draw are shown as they
// arrive, as a BBS caller saw them. The steps are worked out here as plain data,
// one at a time, so memory stays that of the file; paced_write sends them on time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/screen_reader.h"
#include "viewer/screen_player.h"

inline constexpr int MIN_BAUD = 300;
inline constexpr int MAX_BAUD = 115200;

// The rate given to --baud: a whole number in 300-115,200, or nothing.
std::optional<int> baudNamed(std::string_view text);

struct PlayStep {
    size_t fileBytes; // how much of the file has arrived when out is shown
    std::string out;
};

// The reader's sink for a paced playback: cells are drawn as they come, in the
// codes ScreenPlayer uses. Rows 1-23 are drawn by position. A row below them is
// reached by line feeds from row 23, so the terminal scrolls as for the whole
// playback; from then on a cell is drawn by moves from the lowest row reached, and
// one more than 22 rows above it (off a 23-row screen) is dropped, as the
// terminal's scrolled-off lines are beyond the file's reach.
class PacedScreen : public ScreenSink {
  public:
    PacedScreen(std::string& out, TerminalColours colours) : out_(out), colours_(colours) {}
    void header(const std::string& prefix) override;
    void writeSpan(int row, int col, std::string_view glyphs, Style colour) override;
    void eraseSpan(int row, int fromCol, int toCol) override;
    // What ends the playback, whole or stopped: the attributes reset and the
    // cursor below what is shown.
    std::string_view tail() const { return tall() ? TALL_PLAYBACK_TAIL : PLAYBACK_TAIL; }

  private:
    bool tall() const { return lowest_ > CANVAS_ROWS; }
    // Moves to the cell and has draw append what goes there; nothing for a row
    // that has scrolled off.
    template <typename Draw> void drawAt(int row, int col, Draw draw);

    std::string& out_;
    TerminalColours colours_;
    std::string screenRendition_ = "\x1b[0m"; // the header's background
    int lowest_ = CANVAS_ROWS;                // the lowest row the cursor has reached
};

// Steps of about a hundredth of a second each (at least one byte of the file), up
// to the end mark; their outputs together draw what playScreen draws (tall files
// too, but for cells drawn more than 22 rows above the lowest), and the last ends
// with the tail. The file must outlive the player.
class PacedPlayer {
  public:
    PacedPlayer(std::string_view file, int baud, WrapMode wrap, TerminalColours colours);
    PacedPlayer(const PacedPlayer&) = delete;
    PacedPlayer& operator=(const PacedPlayer&) = delete;
    // The next step that shows something, or nothing after the last.
    std::optional<PlayStep> next();
    // What ends a playback stopped between two steps.
    std::string_view stopTail() const { return screen_.tail(); }

  private:
    std::string_view file_;
    size_t slice_;
    std::string out_;
    PacedScreen screen_;
    ScreenReader reader_;
    size_t at_ = 0;
    bool done_ = false;
};

// Every step at once.
std::vector<PlayStep> pacedPlay(std::string_view file, int baud,
                                TerminalColours colours = TerminalColours::Eight,
                                WrapMode wrap = WrapMode::Dos);
