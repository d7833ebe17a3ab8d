#include <gtest/gtest.h>

#include "editor/document.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "format/scene_ansi.h"
#include "format/text_encoding.h"
#include "support/screen_checks.h"

using namespace std::string_literals;

TEST(TextEncoding, WhichReadingAFileGets) {
    Document doc;
    writeShadow(doc, 1, 1, {7, 0, 0xC3, 0});
    writeShadow(doc, 1, 2, {7, 0, 0xA9, 0}); // with the one before, "é" were it UTF-8
    writeShadow(doc, 3, 3, {7, 1, 26, 1});
    const std::string screenFile = exportBytes(doc);
    const std::string withRecord = "H\xC3\xA9llo\x1a" + sauceBytes(Sauce{}, {6, 23, false});
    struct Case {
        std::string file;
        EncodingChoice choice;
        TextEncoding reading;
    } cases[] = {
        {"H\xC3\xA9llo \xE2\x96\x88\r\n", EncodingChoice::Detect, TextEncoding::Utf8},
        {"H\xC3\xA9llo\x1a\xFF\xFF", EncodingChoice::Detect, TextEncoding::Utf8},
        {"plain ASCII\r\n", EncodingChoice::Detect, TextEncoding::Cp437},
        {"H\x82llo \xDB\xDB", EncodingChoice::Detect, TextEncoding::Cp437},
        {"\xDB\x1aH\xC3\xA9llo", EncodingChoice::Detect, TextEncoding::Cp437},
        {withRecord, EncodingChoice::Detect, TextEncoding::Cp437},
        {screenFile, EncodingChoice::Detect, TextEncoding::Cp437},
        {"H\xC3\xA9llo", EncodingChoice::Cp437, TextEncoding::Cp437},
        {"H\x82llo", EncodingChoice::Utf8, TextEncoding::Utf8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseEncoding(c.file, c.choice), c.reading) << testing::PrintToString(c.file);
    EXPECT_TRUE(isScreenFileShape(screenFile));
    EXPECT_FALSE(isScreenFileShape(screenFile.substr(0, screenFile.size() - 3)));
    EXPECT_FALSE(isScreenFileShape("\x1b[0m\x1b[2J\x1b[1;1H\x1b[40;37mA\x1b[0m\x1b[31m"));
}

TEST(TextEncoding, ChoiceNames) {
    EXPECT_EQ(encodingChoiceNamed("cp437"), EncodingChoice::Cp437);
    EXPECT_EQ(encodingChoiceNamed("utf-8"), EncodingChoice::Utf8);
    EXPECT_EQ(encodingChoiceNamed("latin1"), std::nullopt);
}

TEST(TextEncoding, Utf8BecomesCodePage437) {
    struct Case {
        std::string utf8, cp437;
        int standIns;
    } cases[] = {
        {"H\xC3\xA9llo", "H\x82llo", 0},
        {"\xE2\x96\x88\xE2\x96\x84\xE2\x96\x91", "\xDB\xDC\xB0", 0},
        {"\x1b[1;31m\xE2\x98\xBA\r\n\t", "\x1b[1;31m\x01\r\n\t", 0}, // a face is code 1
        {"\xEF\xBB\xBFok", "ok", 0},                                 // byte order mark
        {"\xE2\x97\x99", "?", 1},                                    // the glyph of LF
        {"\xE2\x86\x90\xE2\x86\x92", "??", 2},                       // arrow glyphs 27, 26
        {"\xD9\xA0!", "?!", 1},                                      // no glyph
        {"a\xFF\xC3", "a??", 2},                                     // not UTF-8
        {"\xC0\xAF\xED\xA0\x80", "?????", 5},                        // overlong, surrogate
        // Wide characters take two columns, as in a terminal: the row goes on where
        // it shows it.
        {"A\xE6\xBC\xA2\xE5\xAD\x97"
         "B|after",
         "A? ? B|after", 2},
        {"\xF0\x9F\x98\x80x", "? x", 1},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "? ? ", 2}, // a joiner joins
        // A letter and its mark, as macOS writes them, are the letter they make.
        {"cafe\xCC\x81 E\xCC\x81 n\xCC\x83 A\xCC\x8A", "caf\x82 \x90 \xA4 \x8F", 0},
        // A mark that makes no letter is a stand-in in the cell it marks, once.
        {"x\xCC\x81y", "?y", 1},
        {"x\xCC\x81\xCC\x82y", "?y", 1},
        {"e\xCC\x81\xCC\x81", "?", 1},
        {"\xE6\xBC\xA2\xCC\x81", "? ", 1},
        // ... never in a byte of an escape sequence, nor across a line break.
        {"\x1b[31m\xCC\x81", "\x1b[31m?", 1},
        {"\xCC\x81"
         "a",
         "?a", 1},
        {"e\r\n\xCC\x81", "e\r\n?", 1},
    };
    for (const Case& c : cases) {
        const Cp437Text text = utf8ToCp437(c.utf8);
        EXPECT_EQ(text.bytes, c.cp437) << testing::PrintToString(c.utf8);
        EXPECT_EQ(text.standIns, c.standIns) << testing::PrintToString(c.utf8);
    }
}

// UTF-8 is taken where it explains the file better than code page 437, and the
// reading says why where both were possible.
TEST(TextEncoding, WhyAFileGetsItsReading) {
    using R = ReadingReason;
    const auto cp437 = TextEncoding::Cp437, utf8 = TextEncoding::Utf8;
    struct Case {
        std::string file;
        EncodingReading reading;
    } cases[] = {
        // Code page 437 blocks that happen to be UTF-8 (U+06F0 ...).
        {"\xDB\xB0\xDB\xB1\xDB\xB2 shades\r\n", {cp437, R::NoGlyph, 0x6F0, 0}},
        {"A\xE6\xBC\xA2\xE5\xAD\x97"
         "B|after",
         {cp437, R::NoGlyph, 0x6F22, 1}},
        {"\xF0\x9F\x98\x80", {cp437, R::NoGlyph, 0x1F600, 0}},
        {"ax\xCC\x81", {cp437, R::NoGlyph, 0x301, 2}},
        // ... unless the file gives UTF-8 away.
        {"\xEF\xBB\xBF"
         "A\xE6\xBC\xA2"
         "B",
         {utf8, R::ByteOrderMark}},
        {"\xEF\xBB\xBFplain", {utf8, R::ByteOrderMark}},
        {"\xE2\x95\x94\xE2\x95\x90 \xE6\xBC\xA2", {utf8, R::BoxDrawing}},
        {"\xE6\xBC\xA2 \xE2\x96\x80\xE2\x95\x94", {utf8, R::Blocks}},
        // Every character one that code page 437 has, é composed or not.
        {"caf\xC3\xA9", {utf8, R::AllGlyphs}},
        {"cafe\xCC\x81", {utf8, R::AllGlyphs}},
        {"\xE2\x86\x92 next", {utf8, R::AllGlyphs}}, // an arrow, if not as a cell
        // A byte that is not UTF-8 after UTF-8 characters, however they look.
        {"caf\xC3\xA9 \xE9t\xC3\xA9", {cp437, R::NotUtf8, 0xE9, 6}},
        {"\xE2\x95\x94 \xFF", {cp437, R::NotUtf8, 0xFF, 4}},
        // Nothing to choose between: no reason.
        {"\xDB\xDB\xB0 \xC3\xA9", {cp437}},
        {"plain ASCII\r\n", {cp437}},
        {"\xDB\x1a"
         "caf\xC3\xA9",
         {cp437}}, // only the art before the end mark counts
        {"caf\xC3\xA9\x1a\xFF\xFF", {utf8, R::AllGlyphs}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readingOf(c.file, EncodingChoice::Detect), c.reading)
            << testing::PrintToString(c.file);
    }
    // Forced, or decided by a record, nothing is argued.
    const std::string withRecord = "\xE2\x95\x94\x1a" + sauceBytes(Sauce{}, {3, 23, false});
    EXPECT_EQ(readingOf(withRecord, EncodingChoice::Detect), EncodingReading{cp437});
    EXPECT_EQ(readingOf("\xE2\x95\x94", EncodingChoice::Cp437), EncodingReading{cp437});
    EXPECT_EQ(readingOf("\xDB\xB0", EncodingChoice::Utf8), EncodingReading{utf8});
}

TEST(TextEncoding, Cp437CopyInUtf8) {
    const std::string file = "\x1b[0;1;31mH\x82\x01\x00\r\n\t\xDB\x1b]0;title\x07\x82\x1a"s +
                             sauceBytes(Sauce{}, {0, 23, false});
    EXPECT_EQ(cp437ToUtf8(file),
              "\x1b[0;1;31mH\xC3\xA9\xE2\x98\xBA \r\n\t\xE2\x96\x88\x1b]0;title\x07\xC3\xA9");
    // What the copy holds reads back to the same bytes.
    const std::string art = "\x1b[44m\xDB\xB1 caf\x82\r\n";
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(art)).bytes, art);
}

// UTF-8 art is converted up to its end mark; what follows stays for the reader to
// count. Code page 437 is read from the file itself.
TEST(TextEncoding, AFileAsTheReaderTakesIt) {
    const FileText utf8 =
        fileAsCp437("caf\xC3\xA9 \xE2\x96\x88\xE4\xB8\xAD\x1a\xFF", EncodingChoice::Detect);
    EXPECT_EQ(utf8.reading.encoding, TextEncoding::Utf8);
    EXPECT_EQ(utf8.bytes, "caf\x82 \xDB? \x1a\xFF");
    EXPECT_EQ(utf8.standIns, 1);
    const FileText cp437 = fileAsCp437("caf\x82\x1a\xFF", EncodingChoice::Detect);
    EXPECT_EQ(cp437.reading.encoding, TextEncoding::Cp437);
    EXPECT_EQ(cp437.bytes, "");
    EXPECT_EQ(cp437.standIns, 0);
}
