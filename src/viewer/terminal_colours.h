// How many colours the terminal on standard output has, from its terminfo entry:
// the viewer's only use of the terminal library, kept to this file and linked into
// tesseran-view alone.
#pragma once

#include "viewer/screen_player.h"

// Sixteen where the entry names 16 colours or more and pairs enough for every
// combination (the editor's own test); Eight otherwise, also when TERM is unset or
// unknown, as bold plus colour is bright on every colour terminal.
TerminalColours terminalColours();
