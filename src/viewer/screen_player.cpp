#include "viewer/screen_player.h"

#include "console/cp437.h"
#include "export/ansi_codes.h"
#include "export/text_encoding.h"

namespace {

// C0 and C1 controls would act on the terminal; the table has none, and a blank
// stands in should that ever change.
void appendGlyph(std::string& out, char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = U' ';
    appendUtf8(out, cp);
}

std::string foregroundCode(int fg, TerminalColours colours) {
    if (colours == TerminalColours::Eight || fg < 8) return ansiForegroundCode(fg);
    return std::string{'9', char('0' + ANSI_COLOUR_DIGIT[size_t(fg - 8)])};
}

} // namespace

// Only the background of the header shows (through the erase); its foreground and
// bold never reach a cell, as every cell sets its own colours.
void appendPlayHeader(std::string& out, std::string_view prefix) {
    out += "\x1b[0";
    const int bg = prefixBackground(prefix);
    if (bg >= 0) out += ";4" + std::to_string(ANSI_COLOUR_DIGIT[size_t(bg)]);
    out += "m\x1b[2J";
}

void appendPlayCell(std::string& out, int row, int col, const ScreenCell& c,
                    TerminalColours colours) {
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + "H\x1b[";
    out += ansiBackgroundCode(c.bg) + foregroundCode(c.fg, colours);
    out += c.blink ? ";5m" : "m";
    appendGlyph(out, cp437ToUnicode(c.glyph));
    out += "\x1b[0m";
}

std::string playScreen(const LoadedScreen& screen, TerminalColours colours) {
    std::string out;
    appendPlayHeader(out, screen.prefix);
    for (int row = 1; row <= CANVAS_ROWS; ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            if (screen.at(row, col).written())
                appendPlayCell(out, row, col, screen.at(row, col), colours);
        }
    }
    out += PLAYBACK_TAIL;
    return out;
}

std::string playScreen(std::string_view file, TerminalColours colours) {
    return playScreen(loadScreen(file), colours);
}
