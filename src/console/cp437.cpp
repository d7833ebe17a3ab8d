#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// One row per code: the Unicode character the PC display draws, and the ASCII
// character that stands in for it where the terminal cannot show Unicode.
struct Glyph {
    // The table's values all lie below 0x10000, so appendUtf8 writes a glyph in at most three
    // bytes.
    char32_t unicode;
    char ascii;
};

// The position of a row is its code, so a row added or removed in the middle shifts all that
// follow. Too many rows fail to compile, but too few would leave zero entries at the end without
// an error.
constexpr std::array<Glyph, 256> GLYPHS = {{
    // 0-31: the pictographs the display draws for the control codes (0 is blank).
    {0x0020, ' '},
    {0x263A, 'o'},
    {0x263B, '@'},
    {0x2665, '*'},
    {0x2666, '*'},
    {0x2663, '*'},
    {0x2660, '*'},
    {0x2022, '*'},
    {0x25D8, '#'},
    {0x25CB, 'o'},
    {0x25D9, '#'},
    {0x2642, 'm'},
    {0x2640, 'f'},
    {0x266A, 'j'},
    {0x266B, 'J'},
    {0x263C, '*'},
    {0x25BA, '>'},
    {0x25C4, '<'},
    {0x2195, '|'},
    {0x203C, '!'},
    {0x00B6, 'P'},
    {0x00A7, 'S'},
    {0x25AC, '-'},
    {0x21A8, '|'},
    {0x2191, '^'},
    {0x2193, 'v'},
    {0x2192, '>'},
    {0x2190, '<'},
    {0x221F, 'L'},
    {0x2194, '-'},
    {0x25B2, '^'},
    {0x25BC, 'v'},
    // 32-126: ASCII.
    {0x20, ' '},
    {0x21, '!'},
    {0x22, '"'},
    {0x23, '#'},
    {0x24, '$'},
    {0x25, '%'},
    {0x26, '&'},
    {0x27, '\''},
    {0x28, '('},
    {0x29, ')'},
    {0x2A, '*'},
    {0x2B, '+'},
    {0x2C, ','},
    {0x2D, '-'},
    {0x2E, '.'},
    {0x2F, '/'},
    {0x30, '0'},
    {0x31, '1'},
    {0x32, '2'},
    {0x33, '3'},
    {0x34, '4'},
    {0x35, '5'},
    {0x36, '6'},
    {0x37, '7'},
    {0x38, '8'},
    {0x39, '9'},
    {0x3A, ':'},
    {0x3B, ';'},
    {0x3C, '<'},
    {0x3D, '='},
    {0x3E, '>'},
    {0x3F, '?'},
    {0x40, '@'},
    {0x41, 'A'},
    {0x42, 'B'},
    {0x43, 'C'},
    {0x44, 'D'},
    {0x45, 'E'},
    {0x46, 'F'},
    {0x47, 'G'},
    {0x48, 'H'},
    {0x49, 'I'},
    {0x4A, 'J'},
    {0x4B, 'K'},
    {0x4C, 'L'},
    {0x4D, 'M'},
    {0x4E, 'N'},
    {0x4F, 'O'},
    {0x50, 'P'},
    {0x51, 'Q'},
    {0x52, 'R'},
    {0x53, 'S'},
    {0x54, 'T'},
    {0x55, 'U'},
    {0x56, 'V'},
    {0x57, 'W'},
    {0x58, 'X'},
    {0x59, 'Y'},
    {0x5A, 'Z'},
    {0x5B, '['},
    {0x5C, '\\'},
    {0x5D, ']'},
    {0x5E, '^'},
    {0x5F, '_'},
    {0x60, '`'},
    {0x61, 'a'},
    {0x62, 'b'},
    {0x63, 'c'},
    {0x64, 'd'},
    {0x65, 'e'},
    {0x66, 'f'},
    {0x67, 'g'},
    {0x68, 'h'},
    {0x69, 'i'},
    {0x6A, 'j'},
    {0x6B, 'k'},
    {0x6C, 'l'},
    {0x6D, 'm'},
    {0x6E, 'n'},
    {0x6F, 'o'},
    {0x70, 'p'},
    {0x71, 'q'},
    {0x72, 'r'},
    {0x73, 's'},
    {0x74, 't'},
    {0x75, 'u'},
    {0x76, 'v'},
    {0x77, 'w'},
    {0x78, 'x'},
    {0x79, 'y'},
    {0x7A, 'z'},
    {0x7B, '{'},
    {0x7C, '|'},
    {0x7D, '}'},
    {0x7E, '~'},
    // 127: the house.
    {0x2302, '^'},
    // 128-175: accented letters, currency and typographic signs.
    {0x00C7, 'C'},
    {0x00FC, 'u'},
    {0x00E9, 'e'},
    {0x00E2, 'a'},
    {0x00E4, 'a'},
    {0x00E0, 'a'},
    {0x00E5, 'a'},
    {0x00E7, 'c'},
    {0x00EA, 'e'},
    {0x00EB, 'e'},
    {0x00E8, 'e'},
    {0x00EF, 'i'},
    {0x00EE, 'i'},
    {0x00EC, 'i'},
    {0x00C4, 'A'},
    {0x00C5, 'A'},
    {0x00C9, 'E'},
    {0x00E6, 'a'},
    {0x00C6, 'A'},
    {0x00F4, 'o'},
    {0x00F6, 'o'},
    {0x00F2, 'o'},
    {0x00FB, 'u'},
    {0x00F9, 'u'},
    {0x00FF, 'y'},
    {0x00D6, 'O'},
    {0x00DC, 'U'},
    {0x00A2, 'c'},
    {0x00A3, 'L'},
    {0x00A5, 'Y'},
    {0x20A7, 'P'},
    {0x0192, 'f'},
    {0x00E1, 'a'},
    {0x00ED, 'i'},
    {0x00F3, 'o'},
    {0x00FA, 'u'},
    {0x00F1, 'n'},
    {0x00D1, 'N'},
    {0x00AA, 'a'},
    {0x00BA, 'o'},
    {0x00BF, '?'},
    {0x2310, '-'},
    {0x00AC, '-'},
    {0x00BD, '2'},
    {0x00BC, '4'},
    {0x00A1, '!'},
    {0x00AB, '<'},
    {0x00BB, '>'},
    // 176-223: shades, line and box drawing, blocks.
    {0x2591, '#'},
    {0x2592, '#'},
    {0x2593, '#'},
    {0x2502, '|'},
    {0x2524, '+'},
    {0x2561, '+'},
    {0x2562, '+'},
    {0x2556, '+'},
    {0x2555, '+'},
    {0x2563, '+'},
    {0x2551, '|'},
    {0x2557, '+'},
    {0x255D, '+'},
    {0x255C, '+'},
    {0x255B, '+'},
    {0x2510, '+'},
    {0x2514, '+'},
    {0x2534, '+'},
    {0x252C, '+'},
    {0x251C, '+'},
    {0x2500, '-'},
    {0x253C, '+'},
    {0x255E, '+'},
    {0x255F, '+'},
    {0x255A, '+'},
    {0x2554, '+'},
    {0x2569, '+'},
    {0x2566, '+'},
    {0x2560, '+'},
    {0x2550, '='},
    {0x256C, '+'},
    {0x2567, '+'},
    {0x2568, '+'},
    {0x2564, '+'},
    {0x2565, '+'},
    {0x2559, '+'},
    {0x2558, '+'},
    {0x2552, '+'},
    {0x2553, '+'},
    {0x256B, '+'},
    {0x256A, '+'},
    {0x2518, '+'},
    {0x250C, '+'},
    {0x2588, '#'},
    {0x2584, '#'},
    {0x258C, '#'},
    {0x2590, '#'},
    {0x2580, '#'},
    // 224-255: Greek letters and mathematical signs; 255 is a blank.
    {0x03B1, 'a'},
    {0x00DF, 'B'},
    {0x0393, 'G'},
    {0x03C0, 'p'},
    {0x03A3, 'S'},
    {0x03C3, 's'},
    {0x00B5, 'u'},
    {0x03C4, 't'},
    {0x03A6, 'F'},
    {0x0398, 'O'},
    {0x03A9, 'O'},
    {0x03B4, 'd'},
    {0x221E, '8'},
    {0x03C6, 'f'},
    {0x03B5, 'e'},
    {0x2229, 'n'},
    {0x2261, '='},
    {0x00B1, '+'},
    {0x2265, '>'},
    {0x2264, '<'},
    {0x2320, '|'},
    {0x2321, '|'},
    {0x00F7, '/'},
    {0x2248, '~'},
    {0x00B0, 'o'},
    {0x2219, '.'},
    {0x00B7, '.'},
    {0x221A, 'v'},
    {0x207F, 'n'},
    {0x00B2, '2'},
    {0x25A0, '#'},
    {0x00A0, ' '},
}};

// Characters a keyboard or font gives for the same glyph under another code point
// (the PC font draws beta and sharp s, micro and mu, ohm and omega alike).
constexpr std::pair<char32_t, uint8_t> ALIASES[] = {
    {0x03B2, 225}, {0x03BC, 230}, {0x2126, 234}, {0x2211, 228}, {0x2208, 238},
    {0x03D5, 237}, {0x2205, 237}, {0x2300, 237}, {0x00F8, 237}, {0x2202, 235},
};

// One step of the way back: a code point and the code that draws it. Several entries may carry the
// same code, since aliases add to the glyph's own entry.
struct ReverseEntry {
    char32_t unicode;
    uint8_t code;
    // Compares the code point alone, so a search can use an entry with any code as its probe.
    bool operator<(const ReverseEntry& o) const { return unicode < o.unicode; }
};

// Sorted by code point. Codes 0 and 32 share the blank; the blank stays 32.
std::vector<ReverseEntry> buildReverse() {
    std::vector<ReverseEntry> table;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int code = 1; code < 256; ++code) table.push_back({GLYPHS[code].unicode, uint8_t(code)});
    for (auto [unicode, code] : ALIASES) table.push_back({unicode, code});
    // Stable, and the aliases were added last: should an alias repeat a glyph's own code point,
    // the glyph's entry stays first and lower_bound finds that one.
    std::stable_sort(table.begin(), table.end());
    return table;
}

} // namespace

// A uint8_t cannot index past the 256 rows, so no range check is needed.
char32_t cp437ToUnicode(uint8_t code) {
    return GLYPHS[code].unicode;
}

// Gives one character per code, which keeps columns aligned, but cannot be reversed: 176, 177 and
// 178 all give '#'.
char asciiStandIn(uint8_t code) {
    return GLYPHS[code].ascii;
}

// Returns the code, or -1 when no glyph matches. Aliases do not survive a round trip: U+03BC gives
// 230, and cp437ToUnicode(230) gives U+00B5.
int unicodeToCp437(char32_t ch) {
    // Control characters are keys, not glyphs: the pictographs of codes 1-31 and 127
    // are reached only through their own Unicode forms.
    if (ch < 0x20 || ch == 0x7F) return -1;
    // Codes 32-126 equal their code points, so these skip the search.
    if (ch < 0x7F) return int(ch);
    static const std::vector<ReverseEntry> reverse = buildReverse();
    auto it = std::lower_bound(reverse.begin(), reverse.end(), ReverseEntry{ch, 0});
    // lower_bound stops at the first entry not below ch, which may be a larger code point or the
    // end; only an exact match counts.
    return it != reverse.end() && it->unicode == ch ? it->code : -1;
}

// Adds to what out already holds. U+00E9 becomes C3 A9, and U+2588 becomes E2 96 88.
void appendUtf8(std::string& out, char32_t cp) {
    // C0 and C1 controls would act on the terminal; the table has none, and a
    // blank stands in should that ever change.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = U' ';
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Reads the character starting at byte at, which must be below text.size(). Any malformed or
// cut-off sequence gives an empty Utf8Char.
Utf8Char decodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    // The lead byte fixes the length. Continuation bytes (80-BF), C0 and C1 (overlong forms only)
    // and F5-FF cannot start a character and give 0.
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    // Checked before the loop, so it never reads past the end of text.
    if (length == 0 || at + length > text.size()) return {};
    // Keeps the lead's payload bits: the mask is 1F, 0F or 07 for lengths 2, 3 and 4. For E2 96 88
    // point starts at 2, then becomes 0x96 and 0x2588.
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // The smallest value that needs this length. E0 80 AF would decode to 0x2F, below 0x800, and
    // is refused as overlong.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // The lead byte alone does not rule these out: F4 90 80 80 comes to 0x110000, and ED A0 80 to
    // the surrogate 0xD800.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
    return {point, length};
}
