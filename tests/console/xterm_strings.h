// The strings of terminfo entries as the backend would take them (xterm-256color's,
// and screen's, linux's and vt100's as they differ from it), for tests and
// benchmarks of the terminal writer without a terminfo database. The glyphs are the
// ASCII stand-ins, one byte each.
#pragma once

#include <string>

#include "console/cp437.h"
#include "console/terminal_writer.h"

inline std::string csi(const std::string& body) {
    return "\x1b[" + body;
}

// The strings of xterm-256color's terminfo entry, padded and expanded.
inline TerminalStrings xtermStrings(ColourMode mode = ColourMode::Sixteen) {
    TerminalStrings s;
    s.colours = mode;
    for (int n = 0; n < 16; ++n)
        s.foreground[std::size_t(n)] = csi((n < 8 ? "3" : "9") + std::to_string(n & 7) + "m");
    if (mode == ColourMode::Eight)
        for (int n = 8; n < 16; ++n) s.foreground[std::size_t(n)].clear();
    for (int n = 0; n < 8; ++n) s.background[std::size_t(n)] = csi("4" + std::to_string(n) + "m");
    if (mode == ColourMode::Monochrome) {
        s.foreground = {};
        s.background = {};
    }
    s.resetRendition = "\x1b(B\x1b[m";
    s.bold = csi("1m");
    s.blink = csi("5m");
    s.reverse = csi("7m");
    s.clear = csi("H") + csi("2J");
    s.clearToEnd = csi("K");
    s.backgroundErase = true;
    s.carriageReturn = "\r";
    s.lineFeed = "\n";
    s.left = "\b";
    s.right = csi("C");
    s.up = csi("A");
    s.moveTo = [](int r, int c) { return csi(std::to_string(r) + ";" + std::to_string(c) + "H"); };
    s.home = csi("H");
    s.tab = "\t";
    s.setTabStop = "\x1bH";
    s.clearTabStops = csi("3g");
    s.tabsEvery8 = true;
    s.rightBy = [](int n) { return csi(std::to_string(n) + "C"); };
    s.autoMargins = true;
    s.lateWrap = true;
    s.cursorHidden = csi("?25l");
    s.cursorNormal = csi("?12l") + csi("?25h");
    s.cursorVeryVisible = csi("?12;25h");
    s.blockShape = csi("2 q");
    s.underlineShape = csi("4 q");
    s.bell = "\a";
    s.repeatLast = [](int n) { return csi(std::to_string(n) + "b"); };
    s.eraseChars = [](int n) { return csi(std::to_string(n) + "X"); };
    s.clearToStart = csi("1K");
    s.clearToBottom = csi("J");
    s.scrollRegion = [](int t, int b) {
        return csi(std::to_string(t) + ";" + std::to_string(b) + "r");
    };
    s.scrollUp = "\n";
    s.scrollDown = "\x1bM";
    s.scrollUpBy = [](int n) { return csi(std::to_string(n) + "S"); };
    s.scrollDownBy = [](int n) { return csi(std::to_string(n) + "T"); };
    s.insertLines = [](int n) { return csi(std::to_string(n) + "L"); };
    s.deleteLines = [](int n) { return csi(std::to_string(n) + "M"); };
    s.resetModes = csi("?7h") + csi("4l");
    for (int code = 0; code < 256; ++code) {
        char ch = code == 0 || code == 32 || code == 255 ? ' ' : asciiStandIn(uint8_t(code));
        s.glyphs[std::size_t(code)] = std::string(1, ch);
    }
    return s;
}

// The same strings with the glyphs in UTF-8, as in a UTF-8 locale.
inline TerminalStrings withUtf8Glyphs(TerminalStrings s) {
    for (int code = 1; code < 255; ++code) {
        if (code == 32) continue;
        std::string glyph;
        appendUtf8(glyph, cp437ToUnicode(uint8_t(code)));
        s.glyphs[std::size_t(code)] = glyph;
    }
    return s;
}

// screen's entry: eight colours and no bce, ri for cuu1, no rep nor ech, DECAWM by the
// family's rule (the entry names no smam), and G0 designated apart from sgr0.
inline TerminalStrings screenStrings() {
    TerminalStrings s = xtermStrings(ColourMode::Eight);
    s.resetRendition = "\x1b[m\x0f";
    s.clear = csi("H") + csi("J");
    s.backgroundErase = false;
    s.up = "\x1bM";
    s.cursorNormal = csi("34h") + csi("?25h");
    s.cursorVeryVisible = csi("34l");
    s.blockShape.clear();
    s.underlineShape.clear();
    s.repeatLast = nullptr;
    s.eraseChars = nullptr;
    s.resetModes = csi("?7h") + csi("4l") + "\x1b(B";
    return s;
}

// linux's entry: screen's with bce, ech, cuu1 and the console's cursor sizes, and
// no indn or rin.
inline TerminalStrings linuxStrings() {
    TerminalStrings s = screenStrings();
    s.backgroundErase = true;
    s.up = csi("A");
    s.cursorHidden = csi("?25l") + csi("?1c");
    s.cursorNormal = csi("?25h") + csi("?0c");
    s.cursorVeryVisible = csi("?25h") + csi("?8c");
    s.eraseChars = [](int n) { return csi(std::to_string(n) + "X"); };
    s.scrollUpBy = nullptr;
    s.scrollDownBy = nullptr;
    return s;
}

// vt100's entry (its padding left out): no colours, no bce, a scroll region but no
// lines to insert or delete, no ech or rep, and no way to hide the cursor.
inline TerminalStrings vt100Strings() {
    TerminalStrings s = xtermStrings(ColourMode::Monochrome);
    s.resetRendition = "\x1b[m\x0f";
    s.clear = csi("H") + csi("J");
    s.backgroundErase = false;
    s.cursorHidden.clear();
    s.cursorNormal.clear();
    s.cursorVeryVisible.clear();
    s.blockShape.clear();
    s.underlineShape.clear();
    s.repeatLast = nullptr;
    s.eraseChars = nullptr;
    s.scrollUpBy = nullptr;
    s.scrollDownBy = nullptr;
    s.insertLines = nullptr;
    s.deleteLines = nullptr;
    s.resetModes = csi("?7h") + "\x1b(B";
    return s;
}
