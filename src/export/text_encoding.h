// Which character set a file's glyph bytes are in, and the ways between UTF-8 and
// code page 437. The scene's art is code page 437; art saved by today's editors is
// UTF-8. A file is read as UTF-8 when all of these hold: it is not in our screen
// format (header, then cell records), it has no SAUCE record (the archives' files
// are code page 437), and its bytes before the end mark decode as UTF-8 with at
// least one character beyond ASCII. A choice on the command line overrides that.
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

// file: the whole file, so that a SAUCE record at its end is seen.
TextEncoding chooseEncoding(std::string_view file, EncodingChoice choice);

// A whole file as the reader takes it: code page 437 bytes as they are, UTF-8 art
// up to its end mark turned into code page 437 (as utf8ToCp437 does).
struct FileText {
    TextEncoding encoding = TextEncoding::Cp437;
    std::string bytes;
    int standIns = 0; // characters of UTF-8 art shown as UTF8_STAND_IN
};
FileText fileAsCp437(std::string_view file, EncodingChoice choice);

// UTF-8 turned into code page 437 bytes for the reader: ASCII and its control
// codes as they are, every other character as its glyph's code. A character
// without a glyph, a glyph whose code the reader would act on (9, 10, 13, 26, 27),
// and each byte that is not UTF-8 become UTF8_STAND_IN and are counted. A byte
// order mark at the start is dropped.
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
