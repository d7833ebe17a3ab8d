#include "viewer/screen_player.h"

#include "console/cp437.h"
#include "viewer/screen_parser.h"

namespace {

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

void appendPiece(std::string& out, const ScreenPiece& p) {
    switch (p.kind) {
    case ScreenPiece::Erase:
        out += "\x1b[2J";
        break;
    case ScreenPiece::Position:
        out += "\x1b[" + std::to_string(p.row) + ';' + std::to_string(p.col) + 'H';
        break;
    case ScreenPiece::Rendition:
        out += "\x1b[";
        for (size_t i = 0; i < p.codes.size(); ++i) {
            if (i > 0) out += ';';
            out += std::to_string(p.codes[i]);
        }
        out += 'm';
        break;
    case ScreenPiece::Glyph:
        appendUtf8(out, cp437ToUnicode(p.byte));
        break;
    case ScreenPiece::Dropped:
        break;
    }
}

} // namespace

std::string playScreen(std::string_view file) {
    std::string out;
    out.reserve(file.size() * 2);
    for (const ScreenPiece& p : parseScreen(file)) appendPiece(out, p);
    out += PLAYBACK_TAIL;
    return out;
}
