// A key as the PC keyboard reports it: a character code, or code 0 with a scan code
// for a key that has no character (F1-F10, arrows, Home, Alt+letter, ...). A mouse
// report from the terminal travels the same way, as code 0 with scan::MOUSE.
#pragma once

#include <cstdint>
#include <string>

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
// No PC key has it: the key is a mouse report.
inline constexpr uint8_t MOUSE = 255;
} // namespace scan

// What the mouse did, at a cell of the terminal window counted from row 1,
// column 1 at the top left (the page's own rows and columns; a larger window
// reports beyond them). Shift, Ctrl and Alt are not told, as with keys.
struct MouseEvent {
    enum class Kind : uint8_t { Press, Drag, Release };
    // Other: the wheel's sideways tilt and buttons past the fifth.
    enum class Button : uint8_t { Left, Middle, Right, WheelUp, WheelDown, Other };

    Kind kind = Kind::Press;
    Button button = Button::Left;
    int row = 1;
    int col = 1;
    bool operator==(const MouseEvent&) const = default;
};

struct Key {
    uint8_t code = 0;   // 1-255 for a character key
    uint8_t scan = 0;   // the PC scan code when code is 0
    MouseEvent mouse{}; // the report, when scan is scan::MOUSE
    bool operator==(const Key&) const = default;

    static constexpr Key character(uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended(uint8_t s) { return Key{0, s}; }
    static constexpr Key mouseReport(MouseEvent m) { return Key{0, scan::MOUSE, m}; }

    bool isMouse() const { return code == 0 && scan == scan::MOUSE; }

    // The string pollKey returns for this key: one character, or 0 and the scan code.
    // A mouse report has none: pollKey never returns one.
    std::string text() const {
        return code != 0 ? std::string(1, char(code)) : std::string{'\0', char(scan)};
    }
};
