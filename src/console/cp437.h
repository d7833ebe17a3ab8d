// Code page 437: the Unicode form of each of the 256 codes as the PC display draws
// them (1-31 and 127 as their pictographs; 0, 32 and 255 blank), a readable ASCII
// stand-in for terminals without Unicode, and the way back from a typed character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point the PC display shows for a code.
char32_t cp437ToUnicode(uint8_t code);

// A printable ASCII character (32-126) that looks most like the code's glyph.
char asciiStandIn(uint8_t code);

// The code page 437 code for a typed character, or -1 when it has none. Printable
// ASCII (32-126) maps to itself; control characters have none.
int unicodeToCp437(char32_t ch);

// Appends a code point as UTF-8; a control character (C0, C1) or a code point no
// character can have becomes a blank, so that the text cannot act on a terminal.
void appendUtf8(std::string& out, char32_t cp);

// One UTF-8 character at a position: its code point and length in bytes, or a
// length of 0 where the bytes there are not UTF-8 (a stray continuation byte, an
// invalid lead, a character cut off, an overlong form, a surrogate).
struct Utf8Char {
    char32_t point = 0;
    std::size_t length = 0;
};
Utf8Char decodeUtf8(std::string_view text, std::size_t at);
