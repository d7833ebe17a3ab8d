// How a cell looks: its two colours and whether it blinks, and every translation
// of that into the forms the program meets it in: the console's attribute byte,
// the terminal's colour numbers and the SGR parameters of a file.
//
// Colours are numbered in the PC's order (blue in bit 0, green in bit 1, red in
// bit 2, bright in bit 3), as the console, the drawing and a file's attribute
// bytes number them; terminals and SGR codes number the eight in ANSI's order
// (red in bit 0, blue in bit 2): the three bits read backwards, both ways.
//
// A drawing is in blink mode: 16 foregrounds, 8 backgrounds and a blink switch, the
// attribute byte's bit 7 being the blink. Style has room for 16 backgrounds; the
// conversions below are blink mode's.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

// A value of one small word, so that a cell holding it (a glyph and a style) is
// one word the compiler keeps in a register as it goes from the drawing to a
// function and back: a style of three separate fields inside a cell made g++ build
// every cell passed by value in memory, a byte at a time, and read it back whole.
class Style {
  public:
    // 7 on 0, steady: what an empty cell and a reset show.
    constexpr Style() = default;
    constexpr Style(int fg, int bg, bool blink = false)
        : bits_(uint16_t(fg | bg << 4 | (blink ? BLINK : 0))) {
        assert(fg >= 0 && fg <= 15 && bg >= 0 && bg <= 15);
    }

    constexpr uint8_t fg() const { return uint8_t(bits_ & 15); }
    constexpr uint8_t bg() const { return uint8_t(bits_ >> 4 & 15); }
    constexpr bool blink() const { return (bits_ & BLINK) != 0; }

    constexpr Style withFg(int fg) const { return {fg, bg(), blink()}; }
    constexpr Style withBg(int bg) const { return {fg(), bg, blink()}; }
    constexpr Style withBlink(bool blink) const { return {fg(), bg(), blink}; }

    bool operator==(const Style&) const = default;

  private:
    static constexpr unsigned BLINK = 1u << 8;
    uint16_t bits_ = 7; // bits 0-3 the foreground, 4-7 the background, 8 the blink
};

// The attribute byte: bit 7 the blink, bits 6-4 the background, bits 3-0 the
// foreground.
constexpr uint8_t attributeOf(Style s) {
    return uint8_t((s.blink() ? 0x80 : 0) | (s.bg() & 7) << 4 | s.fg());
}
constexpr Style styleOfAttribute(uint8_t attribute) {
    return {attribute & 15, attribute >> 4 & 7, (attribute & 0x80) != 0};
}

// The foreground as setColors takes it and fgMap records it: the colour, plus 16
// while the cell blinks; and the style such a foreground and a background make.
constexpr int blinkingForeground(Style s) {
    return s.fg() + (s.blink() ? 16 : 0);
}
constexpr Style styleOfColours(int blinkingFg, int bg) {
    return {blinkingFg & 15, bg, blinkingFg >= 16};
}

// The terminal's colour number of a PC colour 0-15 (setaf and setab take it): the
// low three bits read backwards, brightness kept (8-15). Its own inverse.
constexpr int ansiColour(int pc) {
    return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2;
}

// SGR parameters for files, with no separator at either end:
// "3" and the ANSI digit for a foreground 0-7, "1;3" and the digit for 8-15 (bold
// plus colour), as the screen file and scene ANSI write it.
std::string sgrForeground(int fg);
// ... "9" and the digit for 8-15 instead (the terminals' bright colours).
std::string sgrBrightForeground(int fg);
// "4" and the ANSI digit for a background 0-7.
std::string sgrBackground(int bg);
