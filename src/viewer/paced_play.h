// A playback at a modem's speed: the file's bytes arrive at baud / 10 a second (8
// data bits, a start and a stop bit), and the cells they draw are shown as they
// arrive, as a BBS caller saw them. The steps are worked out here as plain data,
// one at a time, so memory stays that of the file; paced_write sends them on time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/screen_reader.h"
#include "viewer/screen_player.h"

inline constexpr int MIN_BAUD = 300;
inline constexpr int MAX_BAUD = 115200;

// The rate given to --baud: a whole number in 300-115,200, or nothing.
std::optional<int> baudNamed(std::string_view text);

struct PlayStep {
    size_t fileBytes; // how much of the file has arrived when out is shown
    std::string out;
};

// Draws every cell the reader gives at once, in the viewer's own codes.
class PlaySink : public ScreenSink {
  public:
    PlaySink(std::string& out, TerminalColours colours) : out_(out), colours_(colours) {}
    void header(const std::string& prefix) override;
    void writeCell(const CellWrite& c) override;
    void eraseCell(int row, int col) override;

  private:
    std::string& out_;
    TerminalColours colours_;
    int screenBg_ = 0;
};

// Steps of about a hundredth of a second each (at least one byte of the file), up
// to the end mark; their outputs together draw what playScreen draws, and the
// last ends with PLAYBACK_TAIL. The file must outlive the player.
class PacedPlayer {
  public:
    PacedPlayer(std::string_view file, int baud, TerminalColours colours);
    PacedPlayer(const PacedPlayer&) = delete;
    PacedPlayer& operator=(const PacedPlayer&) = delete;
    // The next step that shows something, or nothing after the last.
    std::optional<PlayStep> next();

  private:
    std::string_view file_;
    size_t slice_;
    std::string out_;
    PlaySink sink_;
    ScreenReader reader_;
    size_t at_ = 0;
    bool done_ = false;
};

// Every step at once.
std::vector<PlayStep> pacedPlay(std::string_view file, int baud, TerminalColours colours);
