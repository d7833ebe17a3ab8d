// Text from outside (file names, system messages) made safe to show: no byte of it
// may act as a control code on the page or on a terminal.
#pragma once

#include <string>
#include <string_view>

// For the page, which would show UTF-8 bytes as code page 437 glyphs and act on
// control codes: every byte outside printable ASCII becomes '?'.
std::string printableText(std::string_view text);

// For standard error: control codes (C0 and DEL) become '?', so that the text stays
// one line; UTF-8 stays, for the terminal to show.
std::string oneLineText(std::string_view text);
