// How characters of UTF-8 art take the cells of a terminal: how many columns each
// takes (as the C library's UTF-8 locale says, which terminals follow), and the
// letter of code page 437 that a letter and a combining mark make together (é as
// e and U+0301, as macOS writes names and text).
#pragma once

// 0 for a combining mark or another character that joins the one before (a
// joiner, a variation selector), 2 for an East Asian Wide or Fullwidth one (CJK,
// emoji), 1 for the rest, unassigned code points and controls included.
int terminalColumns(char32_t ch);

// The one character that base followed by mark stands for, where code page 437
// has it as a letter of its own, or 0.
char32_t composedLetter(char32_t base, char32_t mark);
