// The decoder looks only at the front of the unread bytes. Each step either waits
// for more bytes (the front may still grow into a longer sequence) or uses up at
// least one byte and yields a key or nothing. Keys therefore leave in the order
// their bytes came in, and an unknown or malformed sequence is dropped as one piece.
//
// Escape sequences are read by their grammar (ECMA-48): ESC [ or ESC O, parameter
// bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E. The
// sequence is complete at its final byte whether or not a table knows it. Mouse
// reports are read too: the SGR form (ESC [ <) becomes a mouse key, the old form
// (ESC [ M and three bytes) is dropped. A terminal's strings (OSC, DCS, APC, PM,
// SOS) and a bracketed paste are read on byte by byte as they come, never kept
// whole, so that no length of input grows the memory held.
#include "console/key_parser.h"

#include <algorithm>
#include <cassert>

#include "console/cp437.h"

namespace {

constexpr unsigned char ESC_BYTE = 27;
constexpr unsigned char BEL_BYTE = 7;

// Longer than any key sequence; a control sequence still open after this many
// bytes is no key, and the rest of it is dropped as it comes instead of kept.
constexpr std::size_t MAX_SEQUENCE = 32;
constexpr std::string_view PASTE_END = "\x1b[201~";

constexpr std::size_t X10_MOUSE_LENGTH = 6;

using Open = KeyParser::Open;
using Extra = std::vector<std::pair<std::string, Key>>;

unsigned char byteAt(std::string_view in, std::size_t i) {
    return static_cast<unsigned char>(in[i]);
}

struct Step {
    bool wait = false;                  // unfinished: keep the bytes, decode again after more
    std::size_t length = 0;             // bytes used up (at least 1 unless waiting)
    std::optional<Key> key;             // the key they make; none when they are dropped
    Open opens = Open::None;            // what the bytes begin, read on as it comes
    std::optional<ModeReport> report{}; // a terminal's answer they make, instead of a key
    std::optional<PositionReport> position{};
};

Step waitForMore() {
    return Step{true, 0, std::nullopt};
}
Step take(std::size_t length, std::optional<Key> key = std::nullopt) {
    return Step{false, length, std::move(key)};
}
Step opening(std::size_t length, Open what) {
    return Step{false, length, std::nullopt, what};
}

// An unfinished front: wait for the rest, or drop it all once the input is quiet.
Step unfinished(std::string_view in, bool quiet) {
    return quiet ? take(in.size()) : waitForMore();
}

Key ext(uint8_t s, uint8_t mods = 0) {
    return Key::extended(s, mods);
}
Key chr(char c) {
    return Key::character(uint8_t(c));
}

// ---- Single bytes below 128 other than ESC ----------------------------------

// Bytes that do not stand for their own code. Everything else is Key(byte), the
// line feed too: it is Ctrl+J, since Enter sends a carriage return (the terminal
// is set not to turn it into a line feed).
struct ByteRule {
    unsigned char byte;
    bool typed;   // false: the byte is no key
    uint8_t code; // the key's code when typed
};
constexpr ByteRule BYTE_RULES[] = {
    {0, false, 0},  // Ctrl+Space: the console never returns code 0 alone
    {127, true, 8}, // DEL is what most terminals send for Backspace
};

std::optional<Key> byteKey(unsigned char b) {
    for (const auto& rule : BYTE_RULES) {
        if (rule.byte != b) continue;
        if (!rule.typed) return std::nullopt;
        return Key::character(rule.code);
    }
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

// ---- Keys of control sequences -------------------------------------------------

enum class Intro { CSI, SS3, LINUX_F }; // ESC [, ESC O, ESC [ [

constexpr int ANY = -1; // any first parameter

// A known sequence: its introducer, its first parameter (1 when absent), its final
// byte, and the key it stands for: a character (the keypad), or 0 and a scan code.
struct SequenceRule {
    Intro intro;
    int number;
    char final;
    uint8_t code;
    uint8_t scan;
};

constexpr SequenceRule csi(int number, char final, uint8_t s) {
    return {Intro::CSI, number, final, 0, s};
}
constexpr SequenceRule ss3(char final, uint8_t s) {
    return {Intro::SS3, ANY, final, 0, s};
}
constexpr SequenceRule keypad(char final, char typed) {
    return {Intro::SS3, ANY, final, uint8_t(typed), 0};
}
constexpr SequenceRule linuxF(char final, uint8_t s) {
    return {Intro::LINUX_F, ANY, final, 0, s};
}

constexpr SequenceRule SEQUENCE_RULES[] = {
    csi(1, 'A', scan::UP),
    csi(1, 'B', scan::DOWN),
    csi(1, 'C', scan::RIGHT),
    csi(1, 'D', scan::LEFT),
    csi(1, 'H', scan::HOME),
    csi(1, 'F', scan::END),
    csi(1, 'P', scan::F1),
    csi(1, 'Q', scan::F1 + 1),
    csi(1, 'R', scan::F1 + 2),
    csi(1, 'S', scan::F1 + 3),
    csi(1, '~', scan::HOME),
    csi(2, '~', scan::INSERT),
    csi(3, '~', scan::DELETE),
    csi(4, '~', scan::END),
    csi(5, '~', scan::PGUP),
    csi(6, '~', scan::PGDN),
    csi(7, '~', scan::HOME),
    csi(8, '~', scan::END),
    csi(11, '~', scan::F1),
    csi(12, '~', scan::F1 + 1),
    csi(13, '~', scan::F1 + 2),
    csi(14, '~', scan::F1 + 3),
    csi(15, '~', scan::F1 + 4),
    csi(17, '~', scan::F1 + 5),
    csi(18, '~', scan::F1 + 6),
    csi(19, '~', scan::F1 + 7),
    csi(20, '~', scan::F1 + 8),
    csi(21, '~', scan::F10),

    ss3('A', scan::UP),
    ss3('B', scan::DOWN),
    ss3('C', scan::RIGHT),
    ss3('D', scan::LEFT),
    ss3('H', scan::HOME),
    ss3('F', scan::END),
    ss3('P', scan::F1),
    ss3('Q', scan::F1 + 1),
    ss3('R', scan::F1 + 2),
    ss3('S', scan::F1 + 3),
    // The numeric keypad in application mode types what is printed on its keys.
    keypad('M', '\r'),
    keypad('j', '*'),
    keypad('k', '+'),
    keypad('l', ','),
    keypad('m', '-'),
    keypad('n', '.'),
    keypad('o', '/'),
    keypad('p', '0'),
    keypad('q', '1'),
    keypad('r', '2'),
    keypad('s', '3'),
    keypad('t', '4'),
    keypad('u', '5'),
    keypad('v', '6'),
    keypad('w', '7'),
    keypad('x', '8'),
    keypad('y', '9'),
    keypad('X', '='),

    // The Linux console's F1-F5.
    linuxF('A', scan::F1),
    linuxF('B', scan::F1 + 1),
    linuxF('C', scan::F1 + 2),
    linuxF('D', scan::F1 + 3),
    linuxF('E', scan::F1 + 4),
};

// rxvt tells Shift and Ctrl by the final byte: lower-case arrows (Shift after
// ESC [, Ctrl after ESC O) and $ ^ @ in place of the tilde.
struct FinalForm {
    Intro intro;
    char sent;
    char plain;
    uint8_t mods;
};
constexpr FinalForm FINAL_FORMS[] = {
    {Intro::CSI, 'a', 'A', keymod::SHIFT},
    {Intro::CSI, 'b', 'B', keymod::SHIFT},
    {Intro::CSI, 'c', 'C', keymod::SHIFT},
    {Intro::CSI, 'd', 'D', keymod::SHIFT},
    {Intro::SS3, 'a', 'A', keymod::CTRL},
    {Intro::SS3, 'b', 'B', keymod::CTRL},
    {Intro::SS3, 'c', 'C', keymod::CTRL},
    {Intro::SS3, 'd', 'D', keymod::CTRL},
    {Intro::CSI, '$', '~', keymod::SHIFT},
    {Intro::CSI, '^', '~', keymod::CTRL},
    {Intro::CSI, '@', '~', keymod::CTRL | keymod::SHIFT},
};

// The keys that Shift, Alt and Ctrl are told for; Alt with a letter has scan
// codes of its own, and a character key's code is all there is to it.
bool takesModifiers(const Key& key) {
    constexpr uint8_t SCANS[] = {scan::HOME, scan::UP,   scan::PGUP, scan::LEFT,   scan::RIGHT,
                                 scan::END,  scan::DOWN, scan::PGDN, scan::INSERT, scan::DELETE};
    if (key.code != 0) return false;
    if (key.scan >= scan::F1 && key.scan <= scan::F10) return true;
    return std::find(std::begin(SCANS), std::end(SCANS), key.scan) != std::end(SCANS);
}

bool isParameter(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool isIntermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool isFinal(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

// A key's parameters: none, "n" or "n;m", n the key's number (1 when absent) and m
// xterm's modifier: 1 plus Shift 1, Alt 2, Ctrl 4 (Meta 8 is not told).
struct KeyParameters {
    int number = 1;
    int modifier = 1;
};

// Nothing for a terminal report (ESC [ ? ...), a sub-parameter (:) or more than two.
std::optional<KeyParameters> keyParameters(std::string_view params, Intro intro) {
    int fields[2] = {1, 1};
    std::size_t count = 0;
    for (std::size_t start = 0; !params.empty(); ++count) {
        if (count == 2) return std::nullopt;
        const std::size_t end = std::min(params.find(';', start), params.size());
        const std::string_view field = params.substr(start, end - start);
        if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        if (!field.empty()) {
            int number = 0;
            for (char c : field) number = std::min(number * 10 + (c - '0'), 100000);
            fields[count] = number;
        }
        if (end == params.size()) {
            ++count;
            break;
        }
        start = end + 1;
    }
    // ESC O 5 A: with ESC O a lone parameter is the modifier.
    if (intro == Intro::SS3 && count == 1) return KeyParameters{1, fields[0]};
    return KeyParameters{fields[0], fields[1]};
}

uint8_t modsOf(int modifier) {
    return modifier > 1 ? uint8_t((modifier - 1) & 7) : 0;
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
constexpr int SHIFT_BIT = 4, ALT_BIT = 8, CTRL_BIT = 16;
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
    const uint8_t mods =
        uint8_t(((bits & SHIFT_BIT) ? keymod::SHIFT : 0) | ((bits & ALT_BIT) ? keymod::ALT : 0) |
                ((bits & CTRL_BIT) ? keymod::CTRL : 0));
    return Key::mouseReport(MouseEvent{kind, *button, row, col}, mods);
}

// ---- Control sequences ----------------------------------------------------------

std::optional<Key> sequenceKey(Intro intro, std::string_view params, unsigned char final) {
    if (intro == Intro::CSI && params.starts_with('<') && (final == 'M' || final == 'm'))
        return sgrMouseKey(params.substr(1), final);
    uint8_t mods = 0;
    for (const auto& form : FINAL_FORMS)
        if (form.intro == intro && form.sent == char(final)) {
            final = uint8_t(form.plain);
            mods = form.mods;
        }
    const std::optional<KeyParameters> p = keyParameters(params, intro);
    if (!p) return std::nullopt;
    for (const auto& rule : SEQUENCE_RULES)
        if (rule.intro == intro && (rule.number == ANY || rule.number == p->number) &&
            rule.final == char(final)) {
            if (rule.code != 0) return Key::character(rule.code);
            return ext(rule.scan, uint8_t(mods | modsOf(p->modifier)));
        }
    return std::nullopt;
}

// ESC [ [ and one byte.
Step decodeLinuxF(std::string_view in, bool quiet) {
    if (in.size() < 4) return unfinished(in, quiet);
    unsigned char final = byteAt(in, 3);
    if (!isFinal(final)) return take(3);
    return take(4, sequenceKey(Intro::LINUX_F, {}, final));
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

// rxvt ends Shift+F-key sequences with '$', an intermediate byte elsewhere: it
// counts as the final byte right after a number.
bool isRxvtDollar(std::string_view in, std::size_t i, Intro intro) {
    if (intro != Intro::CSI || in[i] != '$' || i == 2) return false;
    return std::all_of(in.begin() + 2, in.begin() + std::ptrdiff_t(i),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A private mode's report, CSI ? mode ; value $ y: the answer to DECRQM.
std::optional<ModeReport> modeReport(std::string_view in, Intro intro, std::size_t paramsEnd,
                                     std::size_t final) {
    if (intro != Intro::CSI || in[final] != 'y' || paramsEnd + 1 != final || in[paramsEnd] != '$' ||
        in.size() < 3 || in[2] != '?')
        return std::nullopt;
    int field[2];
    if (!readNumbers(in.substr(3, paramsEnd - 3), field)) return std::nullopt;
    return ModeReport{field[0], field[1]};
}

// The cursor's position, CSI row ; col R: the answer to DSR 6, while one is awaited.
std::optional<PositionReport> positionReport(std::string_view in, Intro intro,
                                             std::size_t paramsEnd, std::size_t final) {
    if (intro != Intro::CSI || in[final] != 'R' || paramsEnd != std::string_view::npos)
        return std::nullopt;
    int field[2];
    if (!readNumbers(in.substr(2, final - 2), field)) return std::nullopt;
    return PositionReport{field[0], field[1]};
}

// ESC [ or ESC O, then parameters, intermediates and the final byte. Parameter
// bytes after an intermediate one make a malformed sequence: it still ends at its
// final byte, and is dropped whole. positionAwaited: a cursor position report is an
// answer, not a key.
Step decodeControlSequence(std::string_view in, Intro intro, bool quiet,
                           bool positionAwaited = false) {
    if (intro == Intro::CSI && in.size() > 2 && in[2] == '[') return decodeLinuxF(in, quiet);
    std::size_t i = 2, paramsEnd = std::string_view::npos;
    bool malformed = false;
    for (; i < in.size() && !isRxvtDollar(in, i, intro); ++i) {
        unsigned char b = byteAt(in, i);
        if (isIntermediate(b)) {
            if (paramsEnd == std::string_view::npos) paramsEnd = i;
        } else if (isParameter(b)) {
            malformed = malformed || paramsEnd != std::string_view::npos;
        } else {
            break;
        }
    }
    if (i >= in.size()) {
        if (quiet || in.size() <= MAX_SEQUENCE) return unfinished(in, quiet);
        return opening(in.size(), Open::Runaway);
    }
    unsigned char final = byteAt(in, i);
    if (intro == Intro::CSI && i == 2 && final == 'M') return decodeX10Mouse(in, quiet);
    // A byte that cannot be in a sequence breaks it off: drop the part before it.
    if (!isFinal(final) && !isRxvtDollar(in, i, intro)) return take(i);
    if (std::optional<ModeReport> report = modeReport(in, intro, paramsEnd, i)) {
        Step step = take(i + 1);
        step.report = report;
        return step;
    }
    if (positionAwaited && !malformed) {
        if (std::optional<PositionReport> position = positionReport(in, intro, paramsEnd, i)) {
            Step step = take(i + 1);
            step.position = position;
            return step;
        }
    }
    if (malformed || paramsEnd != std::string_view::npos) return take(i + 1);
    const std::string_view params = in.substr(2, i - 2);
    if (intro == Intro::CSI && params == "200" && final == '~') return opening(i + 1, Open::Paste);
    return take(i + 1, sequenceKey(intro, params, final));
}

// ---- Esc and what follows it ------------------------------------------------------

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

// The terminal's own sequences come first. While the front is the start of a
// longer one, wait; otherwise the longest one that the front begins with wins.
std::optional<Step> matchExtra(std::string_view in, const Extra& extra, bool quiet) {
    std::optional<Step> best;
    for (const auto& [bytes, key] : extra) {
        if (bytes.size() > in.size()) {
            if (!quiet && std::string_view(bytes).starts_with(in)) return waitForMore();
        } else if (in.starts_with(bytes) && (!best || bytes.size() > best->length)) {
            best = take(bytes.size(), key);
        }
    }
    return best;
}

// The front of the unread bytes, decoded. quiet: no more bytes are coming soon.
struct Decoder {
    const Extra& extra;
    bool utf8;
    bool quiet;
    bool escEndedRead; // the front is an Esc that came at the end of an earlier read
    bool positionAwaited;

    Step decode(std::string_view in) const {
        if (std::optional<Step> known = matchExtra(in, extra, quiet)) return *known;
        unsigned char b = byteAt(in, 0);
        if (b == ESC_BYTE) return escape(in);
        if (b < 0x80) return take(1, byteKey(b));
        if (!utf8) return take(1);
        return decodeUtf8(in, quiet);
    }

    Step escape(std::string_view in) const {
        if (in.size() == 1) return quiet ? take(1, chr(char(ESC_BYTE))) : waitForMore();
        switch (byteAt(in, 1)) {
        case '[':
            return decodeControlSequence(in, Intro::CSI, quiet, positionAwaited);
        case 'O':
            return decodeControlSequence(in, Intro::SS3, quiet);
        case ESC_BYTE:
            return altPrefixed(in);
        case ']': // OSC
        case '_': // APC
        case '^': // PM
            return opening(2, Open::String);
        case 'P': // DCS, or Alt+P
        case 'X': // SOS, or Alt+X
            return stringOrAlt(in);
        default:
            // Alt with a key we have no code for (Alt+comma, Alt+Enter ...) is dropped.
            return take(2, altKey(byteAt(in, 1)));
        }
    }

    // A terminal's string begins with a parameter or intermediate byte (ESC P 1 $ r,
    // ESC P > |); Alt with the letter is followed by anything else, or by nothing.
    Step stringOrAlt(std::string_view in) const {
        if (in.size() == 2) return quiet ? take(2, altKey(byteAt(in, 1))) : waitForMore();
        const unsigned char third = byteAt(in, 2);
        if (isParameter(third) || isIntermediate(third)) return opening(2, Open::String);
        return take(2, altKey(byteAt(in, 1)));
    }

    // Esc and a key's whole sequence in one read: that key with Alt (rxvt's form).
    // Anything else after the first Esc leaves it the Esc key of its own.
    Step altPrefixed(std::string_view in) const {
        const Step esc = take(1, chr(char(ESC_BYTE)));
        if (escEndedRead) return esc;
        const std::string_view rest = in.substr(1);
        std::optional<Step> inner = matchExtra(rest, extra, quiet);
        if (!inner) {
            if (rest.size() < 2) return quiet ? esc : waitForMore();
            if (rest[1] == '[')
                inner = decodeControlSequence(rest, Intro::CSI, quiet);
            else if (rest[1] == 'O')
                inner = decodeControlSequence(rest, Intro::SS3, quiet);
            else
                return esc;
        }
        if (inner->wait) return *inner;
        if (!inner->key || inner->opens != Open::None || !takesModifiers(*inner->key)) return esc;
        Key key = *inner->key;
        key.mods |= keymod::ALT;
        return take(inner->length + 1, key);
    }
};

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
    quietMs_ = 0;
    push(byte);
}

void KeyParser::feed(std::string_view read) {
    for (unsigned char b : read) feed(b);
    escEndedRead_ = open_ == Open::None && pending_.size() == 1 && byteAt(pending_, 0) == ESC_BYTE;
}

void KeyParser::push(unsigned char byte) {
    if (open_ != Open::None && feedOpen(byte)) return;
    pending_.push_back(char(byte));
    settle(false);
}

bool KeyParser::feedOpen(unsigned char byte) {
    switch (open_) {
    case Open::Runaway:
        // The grammar of a control sequence: the final byte ends it and goes with
        // it; a byte that cannot be in it ends it and is read afresh.
        if (isParameter(byte) || isIntermediate(byte)) return true;
        open_ = Open::None;
        return isFinal(byte);
    case Open::String:
        if (stringEsc_) {
            // ESC \ is the terminator; ESC with anything else ends the string too,
            // and begins whatever comes next.
            open_ = Open::None;
            if (byte == '\\') return true;
            pending_.push_back(char(ESC_BYTE));
            return false;
        }
        if (byte == BEL_BYTE) {
            open_ = Open::None;
            return true;
        }
        if (byte == ESC_BYTE) {
            stringEsc_ = true;
            return true;
        }
        if (++openLength_ > MAX_STRING_BYTES) {
            open_ = Open::None;
            return false;
        }
        return true;
    case Open::Paste:
        feedPaste(byte);
        return true;
    case Open::None:
        break;
    }
    return false;
}

void KeyParser::feedPaste(unsigned char byte) {
    auto keep = [this](std::string_view text) {
        paste_.append(text.substr(0, MAX_PASTE_BYTES - std::min(MAX_PASTE_BYTES, paste_.size())));
    };
    if (byte == byteAt(PASTE_END, pasteEndMatch_)) {
        if (++pasteEndMatch_ < PASTE_END.size()) return;
        pasteEndMatch_ = 0;
        closeOpen();
        return;
    }
    // What looked like the start of the end mark was text after all.
    keep(PASTE_END.substr(0, pasteEndMatch_));
    pasteEndMatch_ = 0;
    if (byte == byteAt(PASTE_END, 0)) {
        pasteEndMatch_ = 1;
        return;
    }
    const char c = char(byte);
    keep(std::string_view(&c, 1));
}

void KeyParser::open(Open what) {
    open_ = what;
    openLength_ = 0;
    stringEsc_ = false;
    paste_.clear();
    pasteEndMatch_ = 0;
}

// A paste cut short by quiet keeps what came of it; the start of an end mark that
// never finished is dropped with the rest of the mark.
void KeyParser::closeOpen() {
    if (open_ == Open::Paste) keys_.push_back(Key::paste(std::move(paste_)));
    open(Open::None);
}

bool KeyParser::waitsForEscOnly() const {
    if (open_ != Open::None || pending_.empty() || byteAt(pending_, 0) != ESC_BYTE) return false;
    if (pending_.size() == 1) return true;
    return pending_.size() == 2 && (pending_[1] == 'P' || pending_[1] == 'X');
}

void KeyParser::expire(int quietMs) {
    if (!partial()) return;
    quietMs_ = std::min(quietMs_ + std::max(quietMs, 0), SEQUENCE_TIMEOUT_MS);
    if (quietMs_ >= SEQUENCE_TIMEOUT_MS) {
        expire();
    } else if (quietMs_ >= ESC_TIMEOUT_MS && waitsForEscOnly()) {
        settle(true);
    }
}

void KeyParser::expire() {
    closeOpen();
    settle(true);
    closeOpen();
}

int KeyParser::msToExpiry() const {
    if (!partial()) return 0;
    const int limit = waitsForEscOnly() ? ESC_TIMEOUT_MS : SEQUENCE_TIMEOUT_MS;
    return std::max(1, limit - quietMs_);
}

bool KeyParser::partial() const {
    return !pending_.empty() || open_ != Open::None;
}

std::optional<ModeReport> KeyParser::nextReport() {
    if (reports_.empty()) return std::nullopt;
    const ModeReport report = reports_.front();
    reports_.pop_front();
    return report;
}

void KeyParser::awaitPositionReports(int n) {
    positionsAwaited_ = std::max(0, n);
}

std::optional<PositionReport> KeyParser::nextPositionReport() {
    if (positions_.empty()) return std::nullopt;
    const PositionReport report = positions_.front();
    positions_.pop_front();
    return report;
}

std::optional<Key> KeyParser::next() {
    if (keys_.empty()) return std::nullopt;
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyParser::settle(bool quiet) {
    while (!pending_.empty()) {
        const Step step =
            Decoder{extra_, utf8_, quiet, escEndedRead_, positionsAwaited_ > 0}.decode(pending_);
        if (step.wait) return;
        assert(step.length >= 1 && step.length <= pending_.size());
        if (step.key) keys_.push_back(*step.key);
        if (step.report) reports_.push_back(*step.report);
        if (step.position) {
            positions_.push_back(*step.position);
            --positionsAwaited_;
        }
        pending_.erase(0, step.length);
        escEndedRead_ = false;
        if (step.opens != Open::None) {
            // The bytes after the opening are the first of what it opened.
            open(step.opens);
            std::string rest;
            rest.swap(pending_);
            for (unsigned char b : rest) push(b);
        }
    }
}
