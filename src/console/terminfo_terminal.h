// The terminal backend for real terminals: terminfo (ncursesw's low-level calls)
// for the capabilities, termios for the modes, our own writer for every byte sent.
// With terminfo_strings.cpp the only code that touches the terminal library.
#pragma once

#include <memory>

#include "console/terminal.h"

// Sets up the terminal (raw mode, colours, the signal handlers that note signals
// for the input wait, and the crash handlers that restore it). With useMouse, and
// a terminal that can report the mouse in the SGR form, mouse reporting is on while
// the editor has the terminal (off again at exit and on a stop); without, the
// terminal keeps the mouse for itself (selecting text).
// With vgaPalette, and a terminal whose colours can be changed, its 16 colours are
// the VGA palette while the editor has the terminal, and its own on every way out
// and during a stop.
// Returns nullptr with a message on stderr when that is impossible.
std::unique_ptr<Terminal> openTerminfoTerminal(bool useMouse = true, bool vgaPalette = false);
