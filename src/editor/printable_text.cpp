#include "editor/printable_text.h"

#include <cstddef>
#include <cstdint>

#include "console/cp437.h"

namespace {

bool isControl(uint8_t byte) {
    return byte < 32 || byte == 127;
}

// One UTF-8 character's code point and length, or a length of 0 for a byte that
// does not start a valid one.
struct Utf8Char {
    char32_t point;
    std::size_t length;
};

Utf8Char decodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || at + length > text.size()) return {0, 0};
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {0, 0};
    return {point, length};
}

std::string escapedByte(uint8_t byte) {
    constexpr char HEX[] = "0123456789ABCDEF";
    return std::string{"\\x"} + HEX[byte >> 4] + HEX[byte & 15];
}

// The text as the cells of row 24 show it, one piece per character: a character
// code page 437 draws (from UTF-8 or ASCII) as its code, anything else (a control
// code, a byte that is not UTF-8, a character without a glyph) as \xHH per byte.
} // namespace

std::vector<std::string> printablePieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte >= 32 && byte < 127) {
            pieces.emplace_back(1, text[at++]);
            continue;
        }
        const Utf8Char ch = byte < 0x80 ? Utf8Char{0, 0} : decodeUtf8(text, at);
        const int code = ch.length == 0 ? -1 : unicodeToCp437(ch.point);
        if (code >= 128) {
            pieces.emplace_back(1, static_cast<char>(code));
            at += ch.length;
            continue;
        }
        const std::size_t length = ch.length == 0 ? 1 : ch.length;
        std::string escaped;
        for (std::size_t i = 0; i < length; ++i)
            escaped += escapedByte(static_cast<uint8_t>(text[at + i]));
        pieces.push_back(escaped);
        at += length;
    }
    return pieces;
}

std::string printableText(std::string_view text) {
    std::string out;
    for (const std::string& piece : printablePieces(text)) out += piece;
    return out;
}

std::string oneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        const Utf8Char ch = byte < 0x80 ? Utf8Char{byte, 1} : decodeUtf8(text, at);
        // A byte that is no UTF-8 stays unless a terminal in an 8-bit character set
        // would take it for a C1 control.
        const char32_t point = ch.length == 0 ? byte : ch.point;
        const std::size_t length = ch.length == 0 ? 1 : ch.length;
        if (isControl(byte) || (point >= 0x80 && point <= 0x9F))
            out += '?';
        else
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}
