// The terminal backend for real terminals, on ncursesw's terminfo. With
// terminfo_strings.cpp the only code that touches ncurses.
#pragma once

#include <memory>

#include "console/terminal.h"

// Sets up the terminal (raw mode, colours, the signal handlers that note signals
// for the input wait, and the crash handlers that restore it). With useMouse, and
// a terminal that can report the mouse in the SGR form, mouse reporting is on while
// the editor has the terminal (off again at exit and on a stop); without, the
// terminal keeps the mouse for itself (selecting text).
// Returns nullptr with a message on stderr when that is impossible.
std::unique_ptr<Terminal> openNcursesTerminal(bool useMouse = true);
