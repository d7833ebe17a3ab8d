// Which character set a file's glyph bytes are in, and the ways between UTF-8 and
// code page 437. The scene's art is code page 437; art saved by today's editors is
// UTF-8. Our own screen files and files with a SAUCE record (the archives' files)
// are code page 437. Any other file is read as UTF-8 only where that explains its
// bytes better: they decode as UTF-8, with characters beyond ASCII, and either
// every character is one code page 437 has, or the file gives UTF-8 away (a byte
// order mark, box drawing or block characters in UTF-8). A choice on the command
// line overrides all of it.
#pragma once

#include "console/cp437.h"

#include <optional>
#include <string>
#include <string_view>

enum class TextEncoding { Cp437, Utf8 };
enum class EncodingChoice { Detect, Cp437, Utf8 };

// "cp437" or "utf-8" (as --encoding takes them), or nothing for any other name.
std::optional<EncodingChoice> encodingChoiceNamed(std::string_view name);

// Whether the bytes are a screen file as the editor writes it: the header
// (ESC[0 and whole-screen colours, "m", ESC[2J), then only cell records up to the
// end mark or the end.
bool isScreenFileShape(std::string_view file);

// Why a file got its reading, where its bytes left both open: none for a reading
// forced, for our own screen file, a file with a SAUCE record and ASCII alone.
enum class ReadingReason {
    None,
    NotUtf8,       // code page 437: a byte that is not UTF-8 after UTF-8 characters
    NoGlyph,       // code page 437: a character code page 437 has no glyph for
    ByteOrderMark, // UTF-8: the file starts with one
    BoxDrawing,    // UTF-8: box drawing in UTF-8 (U+2500-257F)
    Blocks,        // UTF-8: block characters in UTF-8 (U+2580-259F)
    AllGlyphs,     // UTF-8: every character is one code page 437 has
};

struct EncodingReading {
    TextEncoding encoding = TextEncoding::Cp437;
    ReadingReason reason = ReadingReason::None;
    char32_t character = 0; // NotUtf8: the byte; NoGlyph: the character
    size_t at = 0;          // NotUtf8, NoGlyph: its (first) byte's offset in the file
    bool operator==(const EncodingReading&) const = default;
};

// file: the whole file, so that a SAUCE record at its end is seen.
EncodingReading readingOf(std::string_view file, EncodingChoice choice);
inline TextEncoding chooseEncoding(std::string_view file, EncodingChoice choice) {
    return readingOf(file, choice).encoding;
}

// A whole file as the reader takes it. Read as UTF-8: the art up to its end mark
// turned into code page 437 (as utf8ToCp437 does), the end mark and what follows it
// as they are, so that the reader counts them. Read as code page 437, the file's
// own bytes are what the reader takes, and bytes stays empty (no copy).
struct FileText {
    EncodingReading reading;
    std::string bytes;
    int standIns = 0; // characters of UTF-8 art shown as UTF8_STAND_IN
};
FileText fileAsCp437(std::string_view file, EncodingChoice choice);

// UTF-8 turned into code page 437 bytes for the reader, laid out as a terminal
// lays it out: ASCII and its control codes as they are, every other character as
// its glyph's code, and a letter with a combining mark as the letter of code page
// 437 they make (e and U+0301 as é). A stand-in (UTF8_STAND_IN) takes the place of
// a character without a glyph, a glyph whose code the reader would act on (9, 10,
// 13, 26, 27), a mark that makes no letter (in the cell of the character it marks)
// and each byte that is not UTF-8; a wide character (CJK, emoji) is a stand-in
// and a blank, as it takes two columns. Each stand-in is counted. A byte order
// mark at the start is dropped.
inline constexpr char UTF8_STAND_IN = '?';
struct Cp437Text {
    std::string bytes;
    int standIns = 0;
};
Cp437Text utf8ToCp437(std::string_view utf8);

// A code page 437 file as UTF-8 for today's terminals: up to the end mark, each
// glyph byte as the UTF-8 form of its glyph (the codes below 32 as their
// pictographs), escape sequences, CR, LF and Tab as they are. The end mark and the
// SAUCE record after it are left off, so that the copy reads as UTF-8 art.
std::string cp437ToUtf8(std::string_view file);
