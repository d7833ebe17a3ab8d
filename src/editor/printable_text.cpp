#include "editor/printable_text.h"

#include <cstdint>

namespace {

bool isControl(uint8_t byte) {
    return byte < 32 || byte == 127;
}

std::string replaced(std::string_view text, bool (*refused)(uint8_t)) {
    std::string out(text);
    for (char& ch : out)
        if (refused(static_cast<uint8_t>(ch))) ch = '?';
    return out;
}

} // namespace

std::string printableText(std::string_view text) {
    return replaced(text, [](uint8_t byte) { return isControl(byte) || byte > 127; });
}

std::string oneLineText(std::string_view text) {
    return replaced(text, isControl);
}
