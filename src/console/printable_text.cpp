#include "console/printable_text.h"

#include <cstddef>
#include <cstdint>

#include "console/cp437.h"

namespace {

bool isControl(uint8_t byte) {
    return byte < 32 || byte == 127;
}

std::string escapedByte(uint8_t byte) {
    constexpr char HEX[] = "0123456789ABCDEF";
    return std::string{"\\x"} + HEX[byte >> 4] + HEX[byte & 15];
}

// The text as the cells of row 24 show it, one piece per character: a character
// code page 437 draws (from UTF-8 or ASCII) as its code, anything else (a control
// code, a byte that is not UTF-8, a character without a glyph) as \xHH per byte.
std::string printablePiece(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = static_cast<uint8_t>(text[at]);
    if (length == 1 && !isControl(byte) && byte < 0x80) return std::string(1, text[at]);
    if (length > 1) {
        const int code = unicodeToCp437(decodeUtf8(text, at).point);
        if (code >= 128) return std::string(1, static_cast<char>(code));
    }
    std::string escaped;
    for (std::size_t i = 0; i < length; ++i)
        escaped += escapedByte(static_cast<uint8_t>(text[at + i]));
    return escaped;
}

} // namespace

std::size_t characterLength(std::string_view text, std::size_t at) {
    const std::size_t length = decodeUtf8(text, at).length;
    return length == 0 ? 1 : length;
}

std::size_t characterStartBefore(std::string_view text, std::size_t at) {
    for (std::size_t back = 2; back <= 4 && back <= at; ++back) {
        if (decodeUtf8(text, at - back).length == back) return at - back;
    }
    return at == 0 ? 0 : at - 1;
}

std::vector<std::string> printablePieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        pieces.push_back(printablePiece(text, at, length));
        at += length;
    }
    return pieces;
}

std::string printableText(std::string_view text) {
    std::string out;
    for (const std::string& piece : printablePieces(text)) out += piece;
    return out;
}

std::string printableCp437(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<uint8_t>(ch);
        out += isControl(byte) ? escapedByte(byte) : std::string(1, ch);
    }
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
