#include "format/text_encoding.h"

#include <cstring>

#include "console/cp437.h"
#include "format/ansi_codes.h"
#include "format/sauce.h"
#include "format/scene_ansi.h"
#include "format/unicode_cells.h"

namespace {

constexpr uint8_t ESCAPE_BYTE = 27;

// Reads the fixed shapes of our screen file from a position.
class ShapeCursor {
  public:
    explicit ShapeCursor(std::string_view s) : s_(s) {}
    bool done() const { return at_ == s_.size(); }
    bool atEndMark() const { return !done() && uint8_t(s_[at_]) == END_MARK; }
    bool take(std::string_view text) {
        if (s_.substr(at_, text.size()) != text) return false;
        at_ += text.size();
        return true;
    }
    // A number of 1-2 digits (a row or a column), or -1.
    int number() {
        int value = 0;
        size_t digits = 0;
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
    if (row < 1 || !c.take(";")) return false;
    const int col = c.number();
    return col >= 1 && c.take("H\x1b[") && c.recordRendition() && c.anyByte() && c.take("\x1b[0m");
}

// The cp437 code a character of UTF-8 art stands for, or -1.
int artCode(char32_t cp) {
    if (cp < 0x80) return int(cp);
    const int code = unicodeToCp437(cp);
    return code < 0 || isSceneControlCode(uint8_t(code)) ? -1 : code;
}

constexpr size_t NO_CELL = size_t(-1);

// What turning UTF-8 into code page 437 found, besides the bytes.
struct Conversion {
    Cp437Text text;
    bool beyondAscii = false; // a character of more than one byte came
    bool notUtf8 = false;     // ... and then a byte that is not UTF-8 (the first one)
    uint8_t notUtf8Byte = 0;
    size_t notUtf8At = 0;
    bool noGlyph = false; // a character code page 437 has no glyph for (the first one)
    char32_t noGlyphCharacter = 0;
    size_t noGlyphAt = 0;
    ReadingReason giveAway = ReadingReason::None; // what gives UTF-8 away
};

// UTF-8 art into code page 437, character by character. A combining mark changes
// the cell of the glyph before it, which must be a glyph the art printed, never a
// byte of an escape sequence: the converter follows ESC, CSI and their ends.
class Utf8ArtConverter {
  public:
    // Detect: find what decides the reading, keeping no bytes, and stop at the
    // first byte that is not UTF-8 (a file holding one is read as code page 437).
    // Convert: the bytes, such a byte becoming a stand-in.
    enum class Mode { Detect, Convert };
    Utf8ArtConverter(Conversion& out, Mode mode)
        : out_(out), bytes_(out.text.bytes), detect_(mode == Mode::Detect) {}

    void run(std::string_view utf8) {
        size_t at = 0;
        if (utf8.substr(0, 3) == "\xEF\xBB\xBF") {
            out_.beyondAscii = true;
            out_.giveAway = ReadingReason::ByteOrderMark;
            at = 3;
        }
        if (!detect_) bytes_.reserve(utf8.size());
        while (at < utf8.size()) {
            const auto byte = uint8_t(utf8[at]);
            if (in_ == In::Text && isPrintableAscii(byte)) {
                at = printableRun(utf8, at);
                continue;
            }
            if (byte < 0x80) {
                ascii(byte);
                ++at;
                continue;
            }
            const Utf8Char ch = decodeUtf8(utf8, at);
            if (ch.length == 0) {
                if (!out_.notUtf8) {
                    out_.notUtf8 = true;
                    out_.notUtf8Byte = byte;
                    out_.notUtf8At = at;
                }
                if (detect_) return;
                standIn(1);
                ++at;
                continue;
            }
            out_.beyondAscii = true;
            if (out_.giveAway == ReadingReason::None && ch.point >= 0x2500 && ch.point <= 0x259F)
                out_.giveAway =
                    ch.point < 0x2580 ? ReadingReason::BoxDrawing : ReadingReason::Blocks;
            character(ch.point, at);
            at += ch.length;
        }
    }

  private:
    enum class In { Text, Escape, Control };

    static bool isPrintableAscii(uint8_t byte) { return byte >= 32 && byte < 127; }

    // A run of printable ASCII outside escape sequences, the bulk of most art, in
    // one step; returns where it ends.
    size_t printableRun(std::string_view utf8, size_t at) {
        size_t end = at;
        while (end < utf8.size() && isPrintableAscii(uint8_t(utf8[end]))) ++end;
        if (!detect_) bytes_.append(utf8.substr(at, end - at));
        size_ += end - at;
        lastCell_ = size_ - 1;
        lastCharacter_ = uint8_t(utf8[end - 1]);
        lastStandIn_ = false;
        return end;
    }

    void put(char ch) {
        if (!detect_) bytes_ += ch;
        ++size_;
    }

    void setCell(size_t at, char ch) {
        if (!detect_) bytes_[at] = ch;
    }

    void ascii(uint8_t byte) {
        put(char(byte));
        lastCell_ = NO_CELL;
        if (in_ == In::Escape) {
            in_ = byte == '[' ? In::Control : In::Text;
        } else if (in_ == In::Control) {
            if (byte >= 0x40 && byte <= 0x7E) in_ = In::Text;
        } else if (byte == ESCAPE_BYTE) {
            in_ = In::Escape;
        } else if (isPrintableAscii(byte)) {
            lastCell_ = size_ - 1;
            lastCharacter_ = byte;
            lastStandIn_ = false;
        }
    }

    void character(char32_t cp, size_t at) {
        in_ = In::Text;
        const int code = artCode(cp);
        if (code >= 0) {
            put(char(code));
            lastCell_ = size_ - 1;
            lastCharacter_ = cp;
            lastStandIn_ = false;
            return;
        }
        const bool hasGlyph = unicodeToCp437(cp) >= 0;
        const int columns = hasGlyph ? 1 : terminalColumns(cp);
        if (columns == 0 && lastCell_ != NO_CELL) {
            mark(cp, at);
            return;
        }
        if (!hasGlyph) noteNoGlyph(cp, at);
        put(UTF8_STAND_IN);
        ++out_.text.standIns;
        lastCell_ = size_ - 1;
        lastStandIn_ = true;
        if (columns == 2) put(' ');
    }

    // A mark joins the cell before it: a letter of code page 437 if the two make
    // one, else a stand-in (once, however many marks the character has).
    void mark(char32_t cp, size_t at) {
        if (lastStandIn_) return;
        const char32_t letter = composedLetter(lastCharacter_, cp);
        const int code = letter == 0 ? -1 : artCode(letter);
        if (code >= 0) {
            setCell(lastCell_, char(code));
            lastCharacter_ = letter;
            return;
        }
        setCell(lastCell_, UTF8_STAND_IN);
        ++out_.text.standIns;
        lastStandIn_ = true;
        noteNoGlyph(cp, at);
    }

    void standIn(int count) {
        for (int i = 0; i < count; ++i) put(UTF8_STAND_IN);
        out_.text.standIns += count;
        lastCell_ = NO_CELL;
        in_ = In::Text;
    }

    void noteNoGlyph(char32_t cp, size_t at) {
        if (out_.noGlyph) return;
        out_.noGlyph = true;
        out_.noGlyphCharacter = cp;
        out_.noGlyphAt = at;
    }

    Conversion& out_;
    std::string& bytes_;
    bool detect_;
    size_t size_ = 0; // the bytes put so far, kept or not
    In in_ = In::Text;
    size_t lastCell_ = NO_CELL; // the byte of the glyph a mark would join
    char32_t lastCharacter_ = 0;
    bool lastStandIn_ = false;
};

using ConvertMode = Utf8ArtConverter::Mode;

Conversion converted(std::string_view utf8, ConvertMode mode) {
    Conversion conversion;
    Utf8ArtConverter(conversion, mode).run(utf8);
    return conversion;
}

// The choice for a file that neither the command line nor its shape decides.
EncodingReading detected(const Conversion& c) {
    if (c.notUtf8)
        return c.beyondAscii ? EncodingReading{TextEncoding::Cp437, ReadingReason::NotUtf8,
                                               c.notUtf8Byte, c.notUtf8At}
                             : EncodingReading{};
    if (!c.beyondAscii) return {};
    if (c.giveAway != ReadingReason::None) return {TextEncoding::Utf8, c.giveAway};
    if (c.noGlyph)
        return {TextEncoding::Cp437, ReadingReason::NoGlyph, c.noGlyphCharacter, c.noGlyphAt};
    return {TextEncoding::Utf8, ReadingReason::AllGlyphs};
}

// The reading a file cannot be argued out of, if any.
std::optional<TextEncoding> decidedEncoding(std::string_view file, EncodingChoice choice) {
    if (choice == EncodingChoice::Cp437) return TextEncoding::Cp437;
    if (choice == EncodingChoice::Utf8) return TextEncoding::Utf8;
    if (parseSauce(file) || isScreenFileShape(file)) return TextEncoding::Cp437;
    return std::nullopt;
}

std::string_view beforeEndMark(std::string_view file) {
    return file.substr(0, file.find(char(END_MARK)));
}

} // namespace

std::optional<EncodingChoice> encodingChoiceNamed(std::string_view name) {
    if (name == "cp437") return EncodingChoice::Cp437;
    if (name == "utf-8") return EncodingChoice::Utf8;
    return std::nullopt;
}

bool isScreenFileShape(std::string_view file) {
    ShapeCursor c(file);
    if (!headerShape(c)) return false;
    while (!c.done() && !c.atEndMark()) {
        if (!recordShape(c)) return false;
    }
    return true;
}

EncodingReading readingOf(std::string_view file, EncodingChoice choice) {
    if (const std::optional<TextEncoding> decided = decidedEncoding(file, choice))
        return {*decided};
    return detected(converted(beforeEndMark(file), ConvertMode::Detect));
}

Cp437Text utf8ToCp437(std::string_view utf8) {
    return converted(utf8, ConvertMode::Convert).text;
}

FileText fileAsCp437(std::string_view file, EncodingChoice choice) {
    FileText text;
    const std::string_view art = beforeEndMark(file);
    const std::optional<TextEncoding> decided = decidedEncoding(file, choice);
    text.reading =
        decided ? EncodingReading{*decided} : detected(converted(art, ConvertMode::Detect));
    if (text.reading.encoding == TextEncoding::Cp437) return text;
    Conversion conversion = converted(art, ConvertMode::Convert);
    text.bytes = std::move(conversion.text.bytes);
    text.bytes += file.substr(art.size());
    text.standIns = conversion.text.standIns;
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
            if (in != In::Text || (byte >= 0x30 && byte <= 0x7E)) {
                out += ch;
                continue;
            }
        } else if (in == In::Control) {
            if (byte >= 0x20 && byte <= 0x7E) {
                out += ch;
                if (byte >= 0x40) in = In::Text;
                continue;
            }
            in = In::Text;
        } else if (in == In::String) {
            if (byte == 7 || byte == ESCAPE_BYTE) in = byte == 7 ? In::Text : In::Escape;
            if (byte != END_MARK) {
                out += ch;
                continue;
            }
        }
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
