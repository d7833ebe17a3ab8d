/*
 * Builds SGR parameters by turning a PC colour's low three bits into the ANSI digit. Foreground 12
 * gives digit 1, hence "1;31" or "91"; background 1 gives "44".
 */
#include "cell/style.h"

#include <cassert>

namespace {

char ansiDigit(int colour) {
    return char('0' + ansiColour(colour & 7));
}

} // namespace

std::string sgrForeground(int fg) {
    assert(fg >= 0 && fg <= 15);
    return fg >= 8 ? std::string{'1', ';', '3', ansiDigit(fg)} : std::string{'3', ansiDigit(fg)};
}

std::string sgrBrightForeground(int fg) {
    assert(fg >= 0 && fg <= 15);
    return std::string{fg >= 8 ? '9' : '3', ansiDigit(fg)};
}

std::string sgrBackground(int bg) {
    assert(bg >= 0 && bg <= 7);
    return std::string{'4', ansiDigit(bg)};
}
