#include <gtest/gtest.h>

#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/scene_ansi.h"
#include "export/text_encoding.h"
#include "support/screen_checks.h"

using namespace std::string_literals;

TEST(TextEncoding, WhichReadingAFileGets) {
    resetEditorState();
    canvas.clear();
    writeShadow(1, 1, {7, 0, 0xC3, 0});
    writeShadow(1, 2, {7, 0, 0xA9, 0}); // with the one before, "é" were it UTF-8
    writeShadow(3, 3, {7, 1, 26, 1});
    const std::string screenFile = exportBytes();
    canvas.clear();
    // The text before the mark would read as UTF-8 by itself; the record after it turns the
    // reading to code page 437.
    const std::string withRecord = "H\xC3\xA9llo\x1a" + sauceBytes(Sauce{}, {6, 23, false});
    // Bytes after 0x1A do not spoil the reading: FF FF there leaves the second file UTF-8. A named
    // choice wins over the bytes, so "H\x82llo" is read as UTF-8 although 0x82 cannot start a
    // character.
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
    // Opening with a reset, a clear and a cursor move is not enough to make a screen file.
    EXPECT_FALSE(isScreenFileShape("\x1b[0m\x1b[2J\x1b[1;1H\x1b[40;37mA\x1b[0m\x1b[31m"));
}

TEST(TextEncoding, ChoiceNames) {
    EXPECT_EQ(encodingChoiceNamed("cp437"), EncodingChoice::Cp437);
    EXPECT_EQ(encodingChoiceNamed("utf-8"), EncodingChoice::Utf8);
    EXPECT_EQ(encodingChoiceNamed("latin1"), std::nullopt);
}

TEST(TextEncoding, Utf8BecomesCodePage437) {
    // Each byte outside valid UTF-8 costs one "?", so C0 AF ED A0 80 gives five, while a valid
    // three-byte character without a glyph gives one. Glyphs 10, 26 and 27 are replaced too, as
    // their codes in a file would mean line feed, end mark and escape.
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
        {"\xE4\xB8\xAD!", "?!", 1},                                  // no glyph
        {"a\xFF\xC3", "a??", 2},                                     // not UTF-8
        {"\xC0\xAF\xED\xA0\x80", "?????", 5},                        // overlong, surrogate
    };
    for (const Case& c : cases) {
        const Cp437Text text = utf8ToCp437(c.utf8);
        EXPECT_EQ(text.bytes, c.cp437) << testing::PrintToString(c.utf8);
        EXPECT_EQ(text.standIns, c.standIns) << testing::PrintToString(c.utf8);
    }
}

TEST(TextEncoding, Cp437CopyInUtf8) {
    // The s suffix keeps the \x00 inside the string; without it the text would end there. That
    // byte comes out as a space, 0x07 stays because it closes the title sequence, and the end mark
    // and record are dropped.
    const std::string file = "\x1b[0;1;31mH\x82\x01\x00\r\n\t\xDB\x1b]0;title\x07\x82\x1a"s +
                             sauceBytes(Sauce{}, {0, 23, false});
    EXPECT_EQ(cp437ToUtf8(file),
              "\x1b[0;1;31mH\xC3\xA9\xE2\x98\xBA \r\n\t\xE2\x96\x88\x1b]0;title\x07\xC3\xA9");
    // What the copy holds reads back to the same bytes.
    const std::string art = "\x1b[44m\xDB\xB1 caf\x82\r\n";
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(art)).bytes, art);
}

TEST(TextEncoding, AFileAsTheReaderTakesIt) {
    const FileText utf8 = fileAsCp437("caf\xC3\xA9 \xE4\xB8\xAD\x1a\xFF", EncodingChoice::Detect);
    EXPECT_EQ(utf8.encoding, TextEncoding::Utf8);
    EXPECT_EQ(utf8.bytes, "caf\x82 ?"); // up to the end mark
    // One for the character without a glyph; the FF after the end mark is not counted.
    EXPECT_EQ(utf8.standIns, 1);
    const FileText cp437 = fileAsCp437("caf\x82\x1a\xFF", EncodingChoice::Detect);
    EXPECT_EQ(cp437.encoding, TextEncoding::Cp437);
    EXPECT_EQ(cp437.bytes, "caf\x82\x1a\xFF"); // as it is
    EXPECT_EQ(cp437.standIns, 0);
}
