#include "console/number_syntax.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// True when s is exactly one number of the grammar.
bool wellFormed(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t intEnd = skipDigits(s, i);
    std::size_t fracStart = intEnd, fracEnd = intEnd;
    if (intEnd < s.size() && s[intEnd] == '.') {
        fracStart = intEnd + 1;
        fracEnd = skipDigits(s, fracStart);
    }
    if (intEnd == i && fracEnd == fracStart) return false; // no digit at all
    i = fracEnd;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expEnd = skipDigits(s, i);
        if (expEnd == i) return false;
        i = expEnd;
    }
    return i == s.size();
}

} // namespace

NumberReading readNumber(std::string_view line) {
    std::string_view s = trimBlanks(line);
    if (s.empty()) return {NumberReading::Ok, 0.0};
    if (!wellFormed(s)) return {NumberReading::Bad, 0.0};
    std::string text(s);
    // Too large is what single precision rounds to infinity: a number just above
    // the largest single still rounds down to it. Read as a single straight from
    // the digits, since going through a double first could round twice.
    if (std::isinf(std::strtof(text.c_str(), nullptr))) return {NumberReading::Overflow, 0.0};
    return {NumberReading::Ok, std::strtod(text.c_str(), nullptr)};
}
