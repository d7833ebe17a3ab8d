// The terminal's capabilities, read from its terminfo entry. Part of the terminal
// backend: the only code that includes the terminfo library's headers, so that the
// library's capability macros (bell, lines, clear, ...) reach nothing else.
//
// Every string is checked before use: an absent or cancelled capability, and a
// parameterised one the library cannot expand, all come back as "".
#pragma once

#include <string>

#include "console/terminal_writer.h"

// Loads the entry of $TERM for the terminal on fd; false when there is none.
bool loadTerminfo(int fd);

// A string capability with its padding removed (expanded by tputs), or "".
std::string terminfoString(const char* name);

// The same, with parameters filled in (tiparm).
std::string terminfoString(const char* name, int p1);
std::string terminfoString(const char* name, int p1, int p2);
std::string terminfoString(const char* name, int p1, int p2, int p3, int p4);

// The same with two string parameters (Ms: the selection and the text), or "".
std::string terminfoStrings(const char* name, const std::string& p1, const std::string& p2);

// A string capability as the entry holds it (key sequences carry no padding).
std::string terminfoRaw(const char* name);

bool terminfoFlag(const char* name);

// A numeric capability, or -1 when the entry lacks it.
int terminfoNumber(const char* name);

// The bytes that set the terminal's colours 0-15 (red 1, blue 4) to the VGA text
// mode's, through initc; "" where the entry cannot change its colours (no ccc).
std::string vgaPaletteBytes();

// The bytes that give the terminal its own colours back: oc, else OSC 104.
std::string terminalPaletteBytes();

// The writer's strings for runs (rep, ech, el1, ed), scrolling (csr, ind, ri, indn,
// rin, il, dl), the resets after an earlier program and synchronized output, from
// the loaded entry; each left empty where the entry lacks it.
void readRunAndScrollStrings(TerminalStrings& s);
