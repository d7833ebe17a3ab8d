#include "viewer/screen_parser.h"

#include <optional>
#include <string>

#include "export/ansi_codes.h"

namespace {

constexpr char ESCAPE = 27;
// Longer control sequences are not read as sequences at all.
constexpr size_t MAX_SEQUENCE = 64;

struct Csi {
    std::string_view params;
    std::string_view intermediates;
    char final;
    size_t length; // from the ESC to the final byte, both included
};

// A control sequence as ECMA-48 builds it: ESC "[", parameter bytes 0x30-0x3F,
// intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
std::optional<Csi> readCsi(std::string_view s, size_t at) {
    if (at + 1 >= s.size() || s[at + 1] != '[') return std::nullopt;
    size_t i = at + 2;
    const size_t limit = std::min(s.size(), at + MAX_SEQUENCE);
    const size_t paramStart = i;
    while (i < limit && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    const size_t interStart = i;
    while (i < limit && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    if (i >= limit || s[i] < 0x40 || s[i] > 0x7E) return std::nullopt;
    return Csi{s.substr(paramStart, interStart - paramStart), s.substr(interStart, i - interStart),
               s[i], i + 1 - at};
}

// Decimal numbers separated by ";", each of one to three digits; nothing else.
std::optional<std::vector<int>> numbers(std::string_view params) {
    std::vector<int> out;
    size_t i = 0;
    for (;;) {
        const size_t start = i;
        int n = 0;
        while (i < params.size() && params[i] >= '0' && params[i] <= '9')
            n = n * 10 + (params[i++] - '0');
        if (i == start || i - start > 3) return std::nullopt;
        out.push_back(n);
        if (i == params.size()) return out;
        if (params[i++] != ';') return std::nullopt;
    }
}

bool isScreenRendition(int code) {
    return code == 0 || code == 1 || code == 5 || (code >= 30 && code <= 37) ||
           (code >= 40 && code <= 47);
}

ScreenPiece pieceOf(const Csi& csi) {
    ScreenPiece dropped{ScreenPiece::Dropped};
    if (!csi.intermediates.empty()) return dropped;
    // "ESC[m" is the reset with its parameter left out.
    const auto nums =
        csi.params.empty() && csi.final == 'm' ? std::vector<int>{0} : numbers(csi.params);
    if (!nums) return dropped;
    if (csi.final == 'J' && *nums == std::vector<int>{2}) return {ScreenPiece::Erase};
    if (csi.final == 'H' && nums->size() == 2) {
        const int row = (*nums)[0], col = (*nums)[1];
        if (row < 1 || row > 25 || col < 1 || col > 80) return dropped;
        ScreenPiece p{ScreenPiece::Position};
        p.row = row;
        p.col = col;
        return p;
    }
    if (csi.final == 'm') {
        for (int code : *nums) {
            if (!isScreenRendition(code)) return dropped;
        }
        ScreenPiece p{ScreenPiece::Rendition};
        p.codes = *nums;
        return p;
    }
    return dropped;
}

ScreenPiece glyphPiece(uint8_t byte) {
    ScreenPiece p{ScreenPiece::Glyph};
    p.byte = byte;
    return p;
}

} // namespace

std::vector<ScreenPiece> parseScreen(std::string_view s) {
    std::vector<ScreenPiece> pieces;
    // Set by a cursor position: the rendition that follows opens a cell record.
    std::optional<ScreenPiece> position;
    bool glyphNext = false;
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t byte = uint8_t(s[i]);
        if (glyphNext) {
            ScreenPiece p = glyphPiece(byte);
            p.ofCell = true;
            p.row = position->row;
            p.col = position->col;
            pieces.push_back(p);
            glyphNext = false;
            position.reset();
            ++i;
            continue;
        }
        if (byte == END_MARK && !position) break;
        const auto csi = byte == ESCAPE ? readCsi(s, i) : std::nullopt;
        if (!csi) {
            // A stray byte, or an ESC that opens no well-formed control sequence:
            // shown as a glyph, and reading goes on with the next byte.
            pieces.push_back(glyphPiece(byte));
            position.reset();
            ++i;
            continue;
        }
        ScreenPiece p = pieceOf(*csi);
        i += csi->length;
        // A record's rendition is followed by its glyph even when it was dropped.
        glyphNext = position && csi->final == 'm';
        if (p.kind == ScreenPiece::Position) {
            position = p;
        } else if (!glyphNext) {
            position.reset();
        }
        pieces.push_back(std::move(p));
    }
    return pieces;
}
