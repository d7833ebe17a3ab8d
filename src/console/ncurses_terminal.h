// The terminal backend for real terminals, on ncursesw's terminfo. With
// terminfo_strings.cpp the only code that touches ncurses.
#pragma once

#include <memory>

#include "console/terminal.h"

// Sets up the terminal (raw mode, colours, the signal handlers that note signals
// for the input wait, and the crash handlers that restore it).
// Returns nullptr with a message on stderr when that is impossible.
std::unique_ptr<Terminal> openNcursesTerminal();
