// Text from outside (file names, system messages, a SAUCE record's fields) made
// safe to show: no byte of it may act as a control code on the page or on a
// terminal. The one scrubber for row 24, the prompts and standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// For the page, which shows code page 437 and acts on control codes: a character
// the page can draw (UTF-8 or ASCII) becomes its code, and every other byte
// (control codes, bytes that are not UTF-8, characters without a glyph) shows
// escaped as \xHH.
std::string printableText(std::string_view text);

// The same, one piece per character, so that a cut never splits an escape.
std::vector<std::string> printablePieces(std::string_view text);

// The bytes of the character that starts at a position: a UTF-8 character's
// length, 1 for a byte that does not start one. And where the character before a
// position starts. An editor of UTF-8 text steps by these.
std::size_t characterLength(std::string_view text, std::size_t at);
std::size_t characterStartBefore(std::string_view text, std::size_t at);

// For text that is code page 437 already (a SAUCE record's fields): each glyph byte
// as it is, control codes (C0 and DEL) escaped as \xHH.
std::string printableCp437(std::string_view text);

// For standard error: control codes (C0, DEL and C1, as a byte or in UTF-8) become
// '?', so that the text stays one line and cannot act on the terminal; UTF-8
// stays, for the terminal to show.
std::string oneLineText(std::string_view text);
