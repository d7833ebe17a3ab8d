// The strings of xterm-256color's terminfo entry as the backend would take them,
// for tests and benchmarks of the terminal writer without a terminfo database. The
// glyphs are the ASCII stand-ins, one byte each.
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
    s.rightBy = [](int n) { return csi(std::to_string(n) + "C"); };
    s.autoMargins = true;
    s.lateWrap = true;
    s.cursorHidden = csi("?25l");
    s.cursorNormal = csi("?12l") + csi("?25h");
    s.cursorVeryVisible = csi("?12;25h");
    s.blockShape = csi("2 q");
    s.underlineShape = csi("4 q");
    s.bell = "\a";
    for (int code = 0; code < 256; ++code) {
        char ch = code == 0 || code == 32 || code == 255 ? ' ' : asciiStandIn(uint8_t(code));
        s.glyphs[std::size_t(code)] = std::string(1, ch);
    }
    return s;
}
