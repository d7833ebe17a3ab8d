/*
 * Decides whether a file's bytes are code page 437 or UTF-8 and converts text both ways.
 * chooseEncoding tries its tests in order: an explicit choice, then a SAUCE record or the
 * screen-file shape matched by ShapeCursor, and last a scan for UTF-8 beyond ASCII. fileAsCp437
 * acts on the answer, copying code page 437 bytes whole or sending UTF-8 through utf8ToCp437. The
 * scan and that conversion share decodeOne, so they agree on what is valid. cp437ToUtf8 goes the
 * other way and does no detection.
 */
#include "export/text_encoding.h"

#include <cstring>

#include "console/cp437.h"
#include "export/ansi_codes.h"
#include "export/sauce.h"
#include "export/scene_ansi.h"

namespace {

constexpr uint8_t ESCAPE_BYTE = 27;

// One UTF-8 character at the start of the bytes: its code point and length, or a
// length of 0 for bytes that are not UTF-8 (overlong forms and surrogates too).
struct Decoded {
    char32_t cp = 0;
    size_t length = 0;
};

// Needs at least one byte, since s[0] is read unchecked; callers pass a rest that is not empty.
// For E2 94 80 cp starts as 2, becomes 0x94 and ends as 0x2500, the glyph ─.
Decoded decodeOne(std::string_view s) {
    const auto b0 = uint8_t(s[0]);
    if (b0 < 0x80) return {b0, 1};
    size_t length = 0;
    char32_t cp = 0, least = 0;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, least = 0x10000;
    } else {
        return {};
    }
    // A character cut off by the end of the data is invalid; this also keeps the loop below in
    // range.
    if (s.size() < length) return {};
    for (size_t i = 1; i < length; ++i) {
        const auto b = uint8_t(s[i]);
        if ((b & 0xC0) != 0x80) return {};
        cp = cp << 6 | (b & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its least of
    // 0x800, and F4 90 80 80 to 0x110000.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length};
}

// Reads the fixed shapes of our screen file from a position.
class ShapeCursor {
  public:
    explicit ShapeCursor(std::string_view s) : s_(s) {}
    bool done() const { return at_ == s_.size(); }
    bool atEndMark() const { return !done() && uint8_t(s_[at_]) == END_MARK; }
    // Moves only on a match, so an optional part can be tried and its result ignored.
    bool take(std::string_view text) {
        if (s_.substr(at_, text.size()) != text) return false;
        at_ += text.size();
        return true;
    }
    // A number of 1-2 digits (a row or a column), or -1.
    int number() {
        int value = 0;
        size_t digits = 0;
        // Reads a third digit only to notice it: "123" gives -1 rather than 12 with a 3 left over.
        while (at_ < s_.size() && digits < 3 && s_[at_] >= '0' && s_[at_] <= '9') {
            value = value * 10 + (s_[at_++] - '0');
            ++digits;
        }
        return digits == 0 || digits > 2 ? -1 : value;
    }
    bool anyByte() {
        if (done()) return false;
        ++at_;
        return true;
    }
    // Renditions of the record's form: 4b;3f, 4b;1;3f, each maybe with ;5.
    bool recordRendition() {
        const int bg = number();
        if (bg < 40 || bg > 47 || !take(";")) return false;
        // Optional, and never mistaken for the foreground, whose number must start with 3.
        take("1;");
        const int fg = number();
        if (fg < 30 || fg > 37) return false;
        take(";5");
        return take("m");
    }

  private:
    std::string_view s_;
    size_t at_ = 0;
};

bool headerShape(ShapeCursor& c) {
    if (!c.take("\x1b[0")) return false;
    // Each ";" must bring a permitted code, but none is required: ESC[0m followed by ESC[2J
    // passes.
    while (c.take(";")) {
        const int code = c.number();
        if (!(code == 0 || code == 1 || (code >= 30 && code <= 37) || (code >= 40 && code <= 47)))
            return false;
    }
    if (!c.take("m\x1b[2J")) return false;
    c.take("\x1b[0m"); // after a header that leaves bold on
    return true;
}

bool recordShape(ShapeCursor& c) {
    if (!c.take("\x1b[")) return false;
    const int row = c.number();
    // number() gives -1 when it fails, so this one test refuses both a malformed row and row 0.
    if (row < 1 || !c.take(";")) return false;
    const int col = c.number();
    // The && chain consumes the record from left to right, as in ESC[5;10H ESC[44;33m A ESC[0m
    // without the spaces. The glyph may be any byte, even the end mark's value, so callers look
    // for the end mark only between records.
    return col >= 1 && c.take("H\x1b[") && c.recordRendition() && c.anyByte() && c.take("\x1b[0m");
}

// The length of the ASCII bytes at the start, eight at a time where it can.
size_t asciiPrefix(std::string_view data) {
    constexpr uint64_t HIGH_BITS = 0x8080808080808080u;
    size_t at = 0;
    for (; at + 8 <= data.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, data.data() + at, 8);
        // Leaves the word to the byte loop below, which finds the exact place: with the first high
        // byte at 10, this loop stops at 8 and the next one at 10.
        if (word & HIGH_BITS) break;
    }
    while (at < data.size() && uint8_t(data[at]) < 0x80) ++at;
    return at;
}

// Stops at the first byte that is not UTF-8, as code page 437 art has one early.
bool hasBeyondAsciiUtf8(std::string_view data) {
    bool beyond = false;
    for (size_t at = 0; at < data.size();) {
        at += asciiPrefix(data.substr(at));
        // decodeOne must not be given an empty view.
        if (at == data.size()) break;
        const Decoded d = decodeOne(data.substr(at));
        if (d.length == 0) return false;
        beyond = beyond || d.cp >= 0x80;
        at += d.length;
    }
    return beyond;
}

// The cp437 code a character of UTF-8 art stands for, or -1.
int artCode(char32_t cp) {
    if (cp < 0x80) return int(cp);
    const int code = unicodeToCp437(cp);
    // A glyph can share its code with a control: → is code 26, which the reader would act on
    // instead of drawing.
    return code < 0 || isSceneControlCode(uint8_t(code)) ? -1 : code;
}

} // namespace

// Detect has no name here, and case matters: "UTF-8" gives nothing.
std::optional<EncodingChoice> encodingChoiceNamed(std::string_view name) {
    if (name == "cp437") return EncodingChoice::Cp437;
    if (name == "utf-8") return EncodingChoice::Utf8;
    return std::nullopt;
}

bool isScreenFileShape(std::string_view file) {
    ShapeCursor c(file);
    if (!headerShape(c)) return false;
    // A header with no records is enough, and what follows the end mark is not looked at.
    while (!c.done() && !c.atEndMark()) {
        if (!recordShape(c)) return false;
    }
    return true;
}

TextEncoding chooseEncoding(std::string_view file, EncodingChoice choice) {
    if (choice == EncodingChoice::Cp437) return TextEncoding::Cp437;
    if (choice == EncodingChoice::Utf8) return TextEncoding::Utf8;
    // Comes before the scan because code page 437 bytes can happen to be valid UTF-8: C3 A9 is ├⌐
    // in one and é in the other.
    if (parseSauce(file) || isScreenFileShape(file)) return TextEncoding::Cp437;
    // Without an end mark find gives npos, and substr then takes the whole file.
    const std::string_view data = file.substr(0, file.find(char(END_MARK)));
    return hasBeyondAsciiUtf8(data) ? TextEncoding::Utf8 : TextEncoding::Cp437;
}

Cp437Text utf8ToCp437(std::string_view utf8) {
    Cp437Text text;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    for (size_t at = 0; at < utf8.size();) {
        const Decoded d = decodeOne(utf8.substr(at));
        const int code = d.length == 0 ? -1 : artCode(d.cp);
        if (code < 0) {
            text.bytes += UTF8_STAND_IN;
            ++text.standIns;
        } else {
            text.bytes += char(code);
        }
        at += d.length == 0 ? 1 : d.length;
    }
    return text;
}

FileText fileAsCp437(std::string_view file, EncodingChoice choice) {
    FileText text;
    text.encoding = chooseEncoding(file, choice);
    if (text.encoding == TextEncoding::Cp437) {
        // The end mark and anything after it stay in these bytes, unlike in the UTF-8 branch.
        text.bytes = std::string{file};
    } else {
        Cp437Text decoded = utf8ToCp437(file.substr(0, file.find(char(END_MARK))));
        text.bytes = std::move(decoded.bytes);
        text.standIns = decoded.standIns;
    }
    return text;
}

std::string cp437ToUtf8(std::string_view file) {
    // Escape sequences are copied whole (their bytes are ASCII); glyph bytes only
    // stand between them.
    enum class In { Text, Escape, Control, String } in = In::Text;
    std::string out;
    for (const char ch : file) {
        const auto byte = uint8_t(ch);
        if (in == In::Escape) {
            in = byte == '[' ? In::Control : byte == ']' ? In::String : In::Text;
            // A byte that cannot follow ESC is not copied here but falls through to be handled as
            // text.
            if (in != In::Text || (byte >= 0x30 && byte <= 0x7E)) {
                out += ch;
                continue;
            }
        } else if (in == In::Control) {
            if (byte >= 0x20 && byte <= 0x7E) {
                out += ch;
                // A byte from 0x40 up ends the sequence: in ESC[1;33m the digits and ";" are below
                // it and "m" closes.
                if (byte >= 0x40) in = In::Text;
                continue;
            }
            in = In::Text;
        } else if (in == In::String) {
            // ESC leads back to Escape, so a string closed by ESC and a backslash is copied whole
            // and ends in Text.
            if (byte == 7 || byte == ESCAPE_BYTE) in = byte == 7 ? In::Text : In::Escape;
            if (byte != END_MARK) {
                out += ch;
                continue;
            }
        }
        // Reached from every state, since none of the branches above copies the end mark; an
        // unfinished sequence does not hide it.
        if (byte == END_MARK) break;
        if (byte == ESCAPE_BYTE) {
            in = In::Escape;
            out += ch;
        } else if (byte == '\t' || byte == '\n' || byte == '\r') {
            out += ch;
        } else {
            appendUtf8(out, cp437ToUnicode(byte));
        }
    }
    return out;
}
