// How many colours the terminal on standard output has, and its VGA palette, from
// its terminfo entry: the viewer's only use of the terminal library, kept to this
// file and linked into tesseran-view alone.
#pragma once

#include <string_view>

#include "console/io_result.h"
#include "viewer/screen_player.h"

// Sixteen where the entry names 16 colours or more and pairs enough for every
// combination (the editor's own test); Eight otherwise, also when TERM is unset or
// unknown, as bold plus colour is bright on every colour terminal.
TerminalColours terminalColours();

// Plays the picture in the VGA palette: the terminal's 16 colours are set to the
// VGA text mode's (where its entry can change them, ccc), the picture is written,
// and after a key (read from the terminal, Ctrl+C included) the terminal's own
// colours are put back. They are put back too on an ending signal and during a
// stop. Where standard output is not a terminal or its colours cannot be changed,
// the picture is written as it is and warning says why (else it is left empty).
IoResult playInVgaPalette(std::string_view picture, std::string& warning);
