// A playback at a modem's speed: the file's bytes arrive at baud / 10 a second (8
// data bits, a start and a stop bit), and the cells they draw are shown as they
// arrive, as a BBS caller saw them. The steps are worked out here as plain data;
// paced_write sends them on time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/screen_player.h"

inline constexpr int MIN_BAUD = 300;
inline constexpr int MAX_BAUD = 115200;

// The rate given to --baud: a whole number in 300-115,200, or nothing.
std::optional<int> baudNamed(std::string_view text);

struct PlayStep {
    size_t fileBytes; // how much of the file has arrived when out is shown
    std::string out;
};

// Steps of about a hundredth of a second each (at least one byte of the file);
// their outputs together draw what playScreen draws, and end with PLAYBACK_TAIL.
std::vector<PlayStep> pacedPlay(std::string_view file, int baud, TerminalColours colours);
