/*
 * Turns the editor's colour numbers into ANSI parameter text.
 */
#include "editor/ansi_colours.h"

#include <cassert>

std::string ansiBackgroundCode(int bg) {
    assert(bg >= 0 && bg <= 7);
    return std::string{'4', char('0' + ANSI_COLOUR_DIGIT[bg]), ';'};
}

std::string ansiForegroundCode(int fg) {
    assert(fg >= 0 && fg <= 15);
    std::string code = fg >= 8 ? "1;3" : "3";
    // 9 & 7 is 1, so colour 9 shares colour 1's digit.
    code += char('0' + ANSI_COLOUR_DIGIT[fg & 7]);
    return code;
}
