// A key as the PC keyboard reports it: a character code, or code 0 with a scan code
// for a key that has no character (F1-F10, arrows, Home, Alt+letter, ...). A mouse
// report and a bracketed paste from the terminal travel the same way, as code 0
// with scan::MOUSE and scan::PASTE.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// PC scan codes the console and its key decoder need by name.
namespace scan {
inline constexpr uint8_t F1 = 59; // F1-F10 are 59-68
inline constexpr uint8_t F10 = 68;
inline constexpr uint8_t HOME = 71;
inline constexpr uint8_t UP = 72;
inline constexpr uint8_t PGUP = 73;
inline constexpr uint8_t LEFT = 75;
inline constexpr uint8_t RIGHT = 77;
inline constexpr uint8_t END = 79;
inline constexpr uint8_t DOWN = 80;
inline constexpr uint8_t PGDN = 81;
inline constexpr uint8_t INSERT = 82;
inline constexpr uint8_t DELETE = 83;
// No PC key has these: the key is text the terminal says was pasted, or a mouse
// report.
inline constexpr uint8_t PASTE = 254;
inline constexpr uint8_t MOUSE = 255;
} // namespace scan

// Shift, Alt and Ctrl held with a key that has no character code, or with a
// mouse button. A character key carries none: its code says it all (Ctrl+A is 1).
namespace keymod {
inline constexpr uint8_t SHIFT = 1;
inline constexpr uint8_t ALT = 2;
inline constexpr uint8_t CTRL = 4;
} // namespace keymod

// What the mouse did, at a cell of the terminal window counted from row 1,
// column 1 at the top left (the page's own rows and columns; a larger window
// reports beyond them). Shift, Ctrl and Alt are in the key's mods.
struct MouseEvent {
    enum class Kind : uint8_t { Press, Drag, Release };
    // Other: the wheel's sideways tilt and buttons past the fifth.
    enum class Button : uint8_t { Left, Middle, Right, WheelUp, WheelDown, Other };

    // Which half of the cell the pointer is in, where the terminal reports pixel
    // positions (the console's pixel mouse, wantPixelMouse); Unknown elsewhere.
    enum class Half : uint8_t { Unknown, Upper, Lower };

    Kind kind = Kind::Press;
    Button button = Button::Left;
    int row = 1;
    int col = 1;
    Half half = Half::Unknown;
    bool operator==(const MouseEvent&) const = default;
};

struct Key {
    uint8_t code = 0;   // 1-255 for a character key
    uint8_t scan = 0;   // the PC scan code when code is 0
    uint8_t mods = 0;   // keymod bits
    MouseEvent mouse{}; // the report, when scan is scan::MOUSE
    std::string pasted; // the text, when scan is scan::PASTE: the bytes as sent
    bool operator==(const Key&) const = default;

    static Key character(uint8_t c) {
        Key k;
        k.code = c;
        return k;
    }
    static Key extended(uint8_t s, uint8_t mods = 0) {
        Key k;
        k.scan = s;
        k.mods = mods;
        return k;
    }
    static Key mouseReport(MouseEvent m, uint8_t mods = 0) {
        Key k = extended(scan::MOUSE, mods);
        k.mouse = m;
        return k;
    }
    static Key paste(std::string text) {
        Key k = extended(scan::PASTE);
        k.pasted = std::move(text);
        return k;
    }

    bool isMouse() const { return code == 0 && scan == scan::MOUSE; }
    bool isPaste() const { return code == 0 && scan == scan::PASTE; }
    bool has(uint8_t mod) const { return (mods & mod) != 0; }

    // The string pollKey returns for this key: one character, or 0 and the scan
    // code, whatever Shift, Alt or Ctrl was held. A mouse report and a paste have
    // none: pollKey never returns one.
    std::string text() const {
        return code != 0 ? std::string(1, char(code)) : std::string{'\0', char(scan)};
    }
};
