// The decoder looks only at the front of the unread bytes. Each step either waits
// for more bytes (the front may still grow into a longer sequence) or uses up at
// least one byte and yields a key or nothing. Keys therefore leave in the order
// their bytes came in, and an unknown sequence is dropped as one piece.
//
// Escape sequences are read by their grammar (ECMA-48): ESC [ or ESC O, parameter
// bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E. The
// sequence is complete at its final byte whether or not a table knows it. Mouse
// reports are read too: the SGR form (ESC [ <) becomes a mouse key, the old form
// (ESC [ M and three bytes) is dropped.
#include "console/key_parser.h"

#include <algorithm>
#include <cassert>

#include "console/cp437.h"

namespace {

constexpr unsigned char ESC_BYTE = 27;

// Longer than any key sequence; a control sequence still open after this many
// bytes is no key, and the rest of it is dropped as it comes instead of kept.
constexpr std::size_t MAX_SEQUENCE = 32;

constexpr std::size_t X10_MOUSE_LENGTH = 6;

unsigned char byteAt(std::string_view in, std::size_t i) {
    return static_cast<unsigned char>(in[i]);
}

struct Step {
    bool wait = false;      // unfinished: keep the bytes, decode again after more
    std::size_t length = 0; // bytes used up (at least 1 unless waiting)
    std::optional<Key> key; // the key they make; none when they are dropped
    // The bytes are the start of a runaway control sequence; whether its
    // intermediate bytes have begun.
    bool runaway = false;
    bool inIntermediates = false;
};

constexpr Step WAIT{true, 0, std::nullopt};
Step take(std::size_t length, std::optional<Key> key = std::nullopt) {
    return Step{false, length, key};
}

// An unfinished front: wait for the rest, or drop it all once the input is quiet.
Step unfinished(std::string_view in, bool quiet) {
    return quiet ? take(in.size()) : WAIT;
}

// ---- Single bytes below 128 other than ESC ----------------------------------

// Bytes that do not stand for their own code. Everything else is Key(byte), the
// line feed too: it is Ctrl+J, since Enter sends a carriage return (the terminal
// is set not to turn it into a line feed).
struct ByteRule {
    unsigned char byte;
    std::optional<Key> key;
};
constexpr ByteRule BYTE_RULES[] = {
    {0, std::nullopt},        // Ctrl+Space: the console never returns code 0 alone
    {127, Key::character(8)}, // DEL is what most terminals send for Backspace
};

std::optional<Key> byteKey(unsigned char b) {
    for (const auto& rule : BYTE_RULES)
        if (rule.byte == b) return rule.key;
    return Key::character(b);
}

// ---- UTF-8 -------------------------------------------------------------------

struct Utf8Lead {
    unsigned char first, last; // range of lead bytes
    std::size_t length;        // bytes of the whole character
    unsigned char valueMask;   // bits of the lead byte that carry the value
    char32_t minimum;          // smaller values are overlong forms
};
constexpr Utf8Lead UTF8_LEADS[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80},
    {0xE0, 0xEF, 3, 0x0F, 0x800},
    {0xF0, 0xF4, 4, 0x07, 0x10000},
};

std::optional<Key> glyphKey(char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    int code = unicodeToCp437(ch);
    // The pictographs of codes 1-31 would read as control keys (Esc, Enter,
    // Ctrl+D ...); a typed arrow or note must not run a command.
    if (code < 32) return std::nullopt;
    return Key::character(uint8_t(code));
}

Step decodeUtf8(std::string_view in, bool quiet) {
    unsigned char lead = byteAt(in, 0);
    const Utf8Lead* form = nullptr;
    for (const auto& f : UTF8_LEADS)
        if (lead >= f.first && lead <= f.last) form = &f;
    if (!form) return take(1); // a stray continuation byte or an invalid lead
    char32_t value = lead & form->valueMask;
    for (std::size_t i = 1; i < form->length; ++i) {
        if (i >= in.size()) return unfinished(in, quiet);
        unsigned char b = byteAt(in, i);
        // Broken off: drop what came so far and read this byte afresh.
        if ((b & 0xC0) != 0x80) return take(i);
        value = (value << 6) | (b & 0x3F);
    }
    if (value < form->minimum) return take(form->length);
    return take(form->length, glyphKey(value));
}

// ---- Escape sequences ---------------------------------------------------------

enum class Intro { CSI, SS3, LINUX_F }; // ESC [, ESC O, ESC [ [

constexpr int ANY = -1; // any first parameter: it only carries modifiers

// A known sequence: its introducer, its first parameter (1 when absent), one of
// the final bytes listed, and the key it stands for. Modifier parameters after the
// first (ESC [1;5A) are ignored: a key with Shift, Ctrl or Alt is the plain key.
struct SequenceRule {
    Intro intro;
    int number;
    std::string_view finals;
    Key key;
};

constexpr Key ext(uint8_t s) {
    return Key::extended(s);
}
constexpr Key chr(char c) {
    return Key::character(uint8_t(c));
}

// "~^$@": xterm's tilde keys, and rxvt's forms of them with Ctrl, Shift, both.
constexpr std::string_view TILDE = "~^$@";

constexpr SequenceRule SEQUENCE_RULES[] = {
    {Intro::CSI, 1, "Aa", ext(scan::UP)}, // lower case: rxvt with Shift
    {Intro::CSI, 1, "Bb", ext(scan::DOWN)},
    {Intro::CSI, 1, "Cc", ext(scan::RIGHT)},
    {Intro::CSI, 1, "Dd", ext(scan::LEFT)},
    {Intro::CSI, 1, "H", ext(scan::HOME)},
    {Intro::CSI, 1, "F", ext(scan::END)},
    {Intro::CSI, 1, "P", ext(scan::F1)},
    {Intro::CSI, 1, "Q", ext(scan::F1 + 1)},
    {Intro::CSI, 1, "R", ext(scan::F1 + 2)},
    {Intro::CSI, 1, "S", ext(scan::F1 + 3)},
    {Intro::CSI, 1, TILDE, ext(scan::HOME)},
    {Intro::CSI, 2, TILDE, ext(scan::INSERT)},
    {Intro::CSI, 3, TILDE, ext(scan::DELETE)},
    {Intro::CSI, 4, TILDE, ext(scan::END)},
    {Intro::CSI, 5, TILDE, ext(scan::PGUP)},
    {Intro::CSI, 6, TILDE, ext(scan::PGDN)},
    {Intro::CSI, 7, TILDE, ext(scan::HOME)},
    {Intro::CSI, 8, TILDE, ext(scan::END)},
    {Intro::CSI, 11, TILDE, ext(scan::F1)},
    {Intro::CSI, 12, TILDE, ext(scan::F1 + 1)},
    {Intro::CSI, 13, TILDE, ext(scan::F1 + 2)},
    {Intro::CSI, 14, TILDE, ext(scan::F1 + 3)},
    {Intro::CSI, 15, TILDE, ext(scan::F1 + 4)},
    {Intro::CSI, 17, TILDE, ext(scan::F1 + 5)},
    {Intro::CSI, 18, TILDE, ext(scan::F1 + 6)},
    {Intro::CSI, 19, TILDE, ext(scan::F1 + 7)},
    {Intro::CSI, 20, TILDE, ext(scan::F1 + 8)},
    {Intro::CSI, 21, TILDE, ext(scan::F10)},

    {Intro::SS3, ANY, "Aa", ext(scan::UP)}, // lower case: rxvt with Ctrl
    {Intro::SS3, ANY, "Bb", ext(scan::DOWN)},
    {Intro::SS3, ANY, "Cc", ext(scan::RIGHT)},
    {Intro::SS3, ANY, "Dd", ext(scan::LEFT)},
    {Intro::SS3, ANY, "H", ext(scan::HOME)},
    {Intro::SS3, ANY, "F", ext(scan::END)},
    {Intro::SS3, ANY, "P", ext(scan::F1)},
    {Intro::SS3, ANY, "Q", ext(scan::F1 + 1)},
    {Intro::SS3, ANY, "R", ext(scan::F1 + 2)},
    {Intro::SS3, ANY, "S", ext(scan::F1 + 3)},
    // The numeric keypad in application mode types what is printed on its keys.
    {Intro::SS3, ANY, "M", chr('\r')},
    {Intro::SS3, ANY, "j", chr('*')},
    {Intro::SS3, ANY, "k", chr('+')},
    {Intro::SS3, ANY, "l", chr(',')},
    {Intro::SS3, ANY, "m", chr('-')},
    {Intro::SS3, ANY, "n", chr('.')},
    {Intro::SS3, ANY, "o", chr('/')},
    {Intro::SS3, ANY, "p", chr('0')},
    {Intro::SS3, ANY, "q", chr('1')},
    {Intro::SS3, ANY, "r", chr('2')},
    {Intro::SS3, ANY, "s", chr('3')},
    {Intro::SS3, ANY, "t", chr('4')},
    {Intro::SS3, ANY, "u", chr('5')},
    {Intro::SS3, ANY, "v", chr('6')},
    {Intro::SS3, ANY, "w", chr('7')},
    {Intro::SS3, ANY, "x", chr('8')},
    {Intro::SS3, ANY, "y", chr('9')},
    {Intro::SS3, ANY, "X", chr('=')},

    // The Linux console's F1-F5.
    {Intro::LINUX_F, ANY, "A", ext(scan::F1)},
    {Intro::LINUX_F, ANY, "B", ext(scan::F1 + 1)},
    {Intro::LINUX_F, ANY, "C", ext(scan::F1 + 2)},
    {Intro::LINUX_F, ANY, "D", ext(scan::F1 + 3)},
    {Intro::LINUX_F, ANY, "E", ext(scan::F1 + 4)},
};

bool isParameter(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool isIntermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool isFinal(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

constexpr int PRIVATE = -2; // parameters of a terminal report (ESC [ ? ...), no key

// The first parameter as a number: 1 when absent, PRIVATE for the private forms.
int firstParameter(std::string_view params) {
    if (!params.empty() && params[0] >= 0x3C) return PRIVATE; // < = > ?
    int number = 0;
    std::size_t i = 0;
    for (; i < params.size() && params[i] >= '0' && params[i] <= '9'; ++i)
        number = std::min(number * 10 + (params[i] - '0'), 100000);
    return i == 0 ? 1 : number;
}

// ---- Mouse reports -------------------------------------------------------------

// The button field of a report: the low two bits choose the button (3: none, as in
// a move with no button held), 32 marks a move, 64 the wheel, 128 buttons 8-11;
// 4, 8 and 16 are Shift, Alt and Ctrl.
using Button = MouseEvent::Button;
constexpr std::optional<Button> PLAIN_BUTTONS[4] = {Button::Left, Button::Middle, Button::Right,
                                                    std::nullopt};
constexpr Button WHEEL_BUTTONS[4] = {Button::WheelUp, Button::WheelDown, Button::Other,
                                     Button::Other};
constexpr int MOTION_BIT = 32, WHEEL_BIT = 64, HIGH_BUTTONS_BIT = 128;

// Numbers separated by ';', each of one digit or more, exactly as many as out holds.
template <std::size_t N> bool readNumbers(std::string_view params, int (&out)[N]) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < N; ++n) {
        if (n > 0 && (i >= params.size() || params[i++] != ';')) return false;
        std::size_t start = i;
        int number = 0;
        for (; i < params.size() && params[i] >= '0' && params[i] <= '9'; ++i)
            number = std::min(number * 10 + (params[i] - '0'), 100000);
        if (i == start) return false;
        out[n] = number;
    }
    return i == params.size();
}

// SGR form: ESC [ < button ; column ; row, and M (pressed or moved) or m (released).
std::optional<Key> sgrMouseKey(std::string_view params, unsigned char final) {
    int field[3];
    if (!readNumbers(params, field)) return std::nullopt;
    auto [bits, col, row] = field;
    if (col < 1 || row < 1) return std::nullopt;
    std::optional<Button> button = (bits & HIGH_BUTTONS_BIT) ? Button::Other
                                   : (bits & WHEEL_BIT)      ? WHEEL_BUTTONS[bits & 3]
                                                             : PLAIN_BUTTONS[bits & 3];
    if (!button) return std::nullopt; // a move with no button held
    MouseEvent::Kind kind = final == 'm'               ? MouseEvent::Kind::Release
                            : (bits & MOTION_BIT) != 0 ? MouseEvent::Kind::Drag
                                                       : MouseEvent::Kind::Press;
    return Key::mouseReport(MouseEvent{kind, *button, row, col});
}

// ---- Keys of control sequences --------------------------------------------------

std::optional<Key> sequenceKey(Intro intro, std::string_view params, bool intermediates,
                               unsigned char final) {
    if (intro == Intro::CSI && params.starts_with('<') && !intermediates &&
        (final == 'M' || final == 'm'))
        return sgrMouseKey(params.substr(1), final);
    int number = firstParameter(params);
    if (intermediates || number == PRIVATE) return std::nullopt;
    for (const auto& rule : SEQUENCE_RULES)
        if (rule.intro == intro && (rule.number == ANY || rule.number == number) &&
            rule.finals.find(char(final)) != std::string_view::npos)
            return rule.key;
    return std::nullopt;
}

// ESC [ [ and one byte.
Step decodeLinuxF(std::string_view in, bool quiet) {
    if (in.size() < 4) return unfinished(in, quiet);
    unsigned char final = byteAt(in, 3);
    if (!isFinal(final)) return take(3);
    return take(4, sequenceKey(Intro::LINUX_F, {}, false, final));
}

// An old-style mouse report, which a crashed program may leave switched on: ESC [ M
// and three bytes of 32 or more (button, column, row), which are no sequence of
// their own grammar.
Step decodeX10Mouse(std::string_view in, bool quiet) {
    for (std::size_t i = 3; i < X10_MOUSE_LENGTH; ++i) {
        if (i >= in.size()) return unfinished(in, quiet);
        if (byteAt(in, i) < 32) return take(i);
    }
    return take(X10_MOUSE_LENGTH);
}

// ESC [ or ESC O, then parameters, intermediates and the final byte.
Step decodeControlSequence(std::string_view in, Intro intro, bool quiet) {
    if (intro == Intro::CSI && in.size() > 2 && in[2] == '[') return decodeLinuxF(in, quiet);
    std::size_t i = 2;
    while (i < in.size() && isParameter(byteAt(in, i))) ++i;
    std::string_view params = in.substr(2, i - 2);
    // rxvt ends Shift+F-key sequences with '$', an intermediate byte elsewhere.
    bool rxvtDollar = intro == Intro::CSI && i < in.size() && in[i] == '$' && !params.empty();
    std::size_t intermediatesStart = i;
    if (!rxvtDollar)
        while (i < in.size() && isIntermediate(byteAt(in, i))) ++i;
    if (i >= in.size()) {
        if (quiet || in.size() <= MAX_SEQUENCE) return unfinished(in, quiet);
        return Step{false, in.size(), std::nullopt, true, i > intermediatesStart};
    }
    unsigned char final = byteAt(in, i);
    if (intro == Intro::CSI && i == 2 && final == 'M') return decodeX10Mouse(in, quiet);
    // A byte that cannot be in a sequence breaks it off: drop the part before it.
    if (!rxvtDollar && !isFinal(final)) return take(i);
    return take(i + 1, sequenceKey(intro, params, i > intermediatesStart, final));
}

// The PC scan codes of Alt with the letters A-Z.
constexpr uint8_t ALT_LETTER_SCAN[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, // N-Z
};

// ESC and a byte that opens no sequence: the terminal's form of Alt with a key.
std::optional<Key> altKey(unsigned char b) {
    if (b >= 'a' && b <= 'z') return ext(ALT_LETTER_SCAN[b - 'a']);
    if (b >= 'A' && b <= 'Z') return ext(ALT_LETTER_SCAN[b - 'A']);
    // Terminals keep some function keys for themselves; Alt+1..Alt+0 stand in for
    // F1-F10.
    if (b >= '1' && b <= '9') return ext(uint8_t(scan::F1 + (b - '1')));
    if (b == '0') return ext(scan::F10);
    return std::nullopt;
}

Step decodeEscape(std::string_view in, bool quiet) {
    if (in.size() == 1) return quiet ? take(1, chr(ESC_BYTE)) : WAIT;
    unsigned char second = byteAt(in, 1);
    if (second == '[') return decodeControlSequence(in, Intro::CSI, quiet);
    if (second == 'O') return decodeControlSequence(in, Intro::SS3, quiet);
    if (second == ESC_BYTE) return take(1, chr(ESC_BYTE));
    // Alt with a key we have no code for (Alt+comma, Alt+Enter ...) is dropped.
    return take(2, altKey(second));
}

Step decodeBuiltIn(std::string_view in, bool utf8, bool quiet) {
    unsigned char b = byteAt(in, 0);
    if (b == ESC_BYTE) return decodeEscape(in, quiet);
    if (b < 0x80) return take(1, byteKey(b));
    if (!utf8) return take(1);
    return decodeUtf8(in, quiet);
}

// The terminal's own sequences come first. While the front is the start of a
// longer one, wait; otherwise the longest one that the front begins with wins.
std::optional<Step> matchExtra(std::string_view in,
                               const std::vector<std::pair<std::string, Key>>& extra, bool quiet) {
    std::optional<Step> best;
    for (const auto& [bytes, key] : extra) {
        if (bytes.size() > in.size()) {
            if (!quiet && std::string_view(bytes).starts_with(in)) return WAIT;
        } else if (in.starts_with(bytes) && (!best || bytes.size() > best->length)) {
            best = take(bytes.size(), key);
        }
    }
    return best;
}

} // namespace

KeyParser::KeyParser(bool utf8) : utf8_(utf8) {}

void KeyParser::addSequence(std::string_view bytes, Key key) {
    if (bytes.empty()) return;
    for (auto& [known, knownKey] : extra_)
        if (known == bytes) {
            knownKey = key;
            return;
        }
    extra_.emplace_back(std::string(bytes), key);
}

void KeyParser::feed(unsigned char byte) {
    if (runaway_ != Runaway::None && dropRunaway(byte)) return;
    pending_.push_back(char(byte));
    settle(false);
}

// The grammar of a control sequence, one byte at a time: the final byte ends it
// and goes with it; a byte that cannot be in it ends it and is read afresh.
bool KeyParser::dropRunaway(unsigned char byte) {
    if (isParameter(byte) && runaway_ == Runaway::Parameters) return true;
    if (isIntermediate(byte)) {
        runaway_ = Runaway::Intermediates;
        return true;
    }
    runaway_ = Runaway::None;
    return isFinal(byte);
}

void KeyParser::expire() {
    runaway_ = Runaway::None;
    settle(true);
}

bool KeyParser::partial() const {
    return !pending_.empty() || runaway_ != Runaway::None;
}

std::optional<Key> KeyParser::next() {
    if (keys_.empty()) return std::nullopt;
    Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyParser::settle(bool quiet) {
    while (!pending_.empty()) {
        std::string_view in = pending_;
        std::optional<Step> extra = matchExtra(in, extra_, quiet);
        Step step = extra ? *extra : decodeBuiltIn(in, utf8_, quiet);
        if (step.wait) return;
        assert(step.length >= 1 && step.length <= pending_.size());
        if (step.key) keys_.push_back(*step.key);
        if (step.runaway)
            runaway_ = step.inIntermediates ? Runaway::Intermediates : Runaway::Parameters;
        pending_.erase(0, step.length);
    }
}
