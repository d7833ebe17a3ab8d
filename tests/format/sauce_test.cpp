/*
 * Compares SAUCE records put together by hand, field after field, with what sauceBytes writes and
 * parseSauce reads. The handmade OTHER_RECORD goes both ways: parsed into fields, and written back
 * with nothing changed but the file size, the line count and what a test edits. Offsets such as
 * 90, 98, 104 and 105 count from the start of the 128-byte record, which stands behind a comment
 * block of 5 bytes plus 64 for each comment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "format/sauce.h"

namespace {

std::string padded(std::string text, size_t size, char pad = ' ') {
    text.resize(size, pad);
    return text;
}

// Low byte first, as a record stores its numbers: 80 gives 50 00 in hex. The braces list single
// characters, so zero bytes stay in the string.
std::string le16(int v) {
    return {char(v & 0xFF), char(v >> 8)};
}

std::string le32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}

// A record as another editor wrote it: NUL padding, a version that is not ours to
// change, iCE colours, a font name, an aspect ratio flag, two comments.
const std::string OTHER_COMMENTS = "COMNT" + padded("for the harbour", 64) + padded("", 64);
const std::string OTHER_RECORD = "SAUCE00" + padded("Moonlight", 35, '\0') +
                                 padded("mira", 20, '\0') + padded("blocktronics", 20, '\0') +
                                 "19960412" + le32(9063) + '\x01' + '\x01' + le16(80) + le16(59) +
                                 le16(3) + le16(0) + '\x02' + '\x09' + padded("IBM VGA", 22, '\0');

} // namespace

TEST(Sauce, ANewRecordByteForByte) {
    Sauce sauce;
    sauce.title = "Moonlight";
    sauce.author = "mira";
    sauce.group = "blocktronics";
    sauce.date = "20261221";
    sauce.comments = {"line one"};
    const std::string expected =
        "COMNT" + padded("line one", 64) + "SAUCE00" + padded("Moonlight", 35) +
        padded("mira", 20) + padded("blocktronics", 20) + "20261221" + le32(4211) + '\x01' +
        '\x01' + le16(80) + le16(40) + le16(0) + le16(0) + '\x01' + '\x00' + std::string(22, '\0');
    EXPECT_EQ(sauceBytes(sauce, {4211, 40, false}), expected);
    // No comments: no block, count 0.
    sauce.comments.clear();
    // Byte 104 of the record is the comment count: the block of 5 + 64 bytes goes and the 1
    // becomes 0.
    EXPECT_EQ(sauceBytes(sauce, {4211, 40, false}),
              expected.substr(5 + 64, 104) + '\0' + expected.substr(5 + 64 + 105));
}

TEST(Sauce, ParsesEveryField) {
    const std::optional<Sauce> s = parseSauce("art\x1a" + OTHER_COMMENTS + OTHER_RECORD);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title, "Moonlight");
    EXPECT_EQ(s->author, "mira");
    EXPECT_EQ(s->group, "blocktronics");
    EXPECT_EQ(s->date, "19960412");
    EXPECT_EQ(s->fileSize, 9063u);
    EXPECT_EQ(s->dataType, 1);
    EXPECT_EQ(s->fileType, 1);
    EXPECT_EQ(s->tInfo, (std::array<uint16_t, 4>{80, 59, 3, 0}));
    EXPECT_EQ(s->flags, 9);
    EXPECT_TRUE(s->iceColours());
    EXPECT_EQ(s->tInfoS, "IBM VGA");
    EXPECT_EQ(s->comments, (std::vector<std::string>{"for the harbour", ""}));
    // 133 bytes of comments and 128 of record; the four bytes in front of them are not counted.
    EXPECT_EQ(s->span(), OTHER_COMMENTS.size() + OTHER_RECORD.size());
}

TEST(Sauce, AnOpenedRecordIsKeptButForTheFileItDescribes) {
    const std::optional<Sauce> s = parseSauce(OTHER_COMMENTS + OTHER_RECORD);
    ASSERT_TRUE(s);
    std::string expected = OTHER_COMMENTS + OTHER_RECORD;
    const size_t record = OTHER_COMMENTS.size();
    // 7 + 35 + 20 + 20 + 8 = 90 is where the file size starts; two type bytes and the width follow
    // it, which puts the line count at 98.
    expected.replace(record + 90, 4, le32(15447));
    expected.replace(record + 98, 2, le16(61));
    EXPECT_EQ(sauceBytes(*s, {15447, 61, false}), expected);
    // The flags were 9, that is 8 + 1; passing true drops the 1.
    expected[record + 105] = '\x08'; // iCE cleared, the aspect ratio kept
    EXPECT_EQ(sauceBytes(*s, {15447, 61, true}), expected);

    // A title changed in the form is written anew, blank-padded; the rest stays.
    Sauce edited = *s;
    edited.title = "Sunrise";
    expected.replace(record + 7, 35, padded("Sunrise", 35));
    EXPECT_EQ(sauceBytes(edited, {15447, 61, true}), expected);
    edited.comments.push_back("a third");
    const std::string written = sauceBytes(edited, {15447, 61, true});
    EXPECT_EQ(written.substr(0, 5 + 3 * 64),
              "COMNT" + padded("for the harbour", 64) + padded("", 64) + padded("a third", 64));
    // The count has to grow with the block, since a reader finds the block's start by going back
    // 64 bytes for each comment.
    EXPECT_EQ(written[5 + 3 * 64 + 104], 3);
}

TEST(Sauce, WhatIsNotARecord) {
    EXPECT_FALSE(parseSauce(""));
    EXPECT_FALSE(parseSauce(OTHER_RECORD.substr(1)));
    std::string wrongId = OTHER_RECORD;
    wrongId[0] = 's';
    // The x in front keeps the input longer than a record, so it is the wrong first letter that
    // gets it refused.
    EXPECT_FALSE(parseSauce("x" + wrongId));
    // A comment count without its block: the record, and no comments.
    const std::optional<Sauce> s = parseSauce(OTHER_RECORD);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->comments.empty());
    EXPECT_EQ(s->span(), SAUCE_RECORD_SIZE);
}

TEST(Sauce, LongTextIsCutToItsField) {
    Sauce sauce;
    sauce.title = std::string(40, 't');
    // The 6 characters past 64 are dropped, not carried into a second comment.
    sauce.comments = {std::string(70, 'c')};
    const std::string bytes = sauceBytes(sauce, {0, 23, false});
    const std::optional<Sauce> s = parseSauce(bytes);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title, std::string(35, 't'));
    EXPECT_EQ(s->comments, std::vector<std::string>{std::string(64, 'c')});
}

TEST(Sauce, DateIsLocalYearMonthDay) {
    std::tm day{};
    day.tm_year = 2026 - 1900;
    // Months count from 0, so 11 is December.
    day.tm_mon = 11;
    day.tm_mday = 21;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    EXPECT_EQ(sauceDate(std::mktime(&day)), "20261221");
}

// The records of the art that Debian's ansilove ships as examples (installed with
// the test tools) write back byte for byte when the file they describe is the same.
TEST(Sauce, ArchiveRecordsWriteBackAsTheyWere) {
    const std::filesystem::path examples = "/usr/share/doc/ansilove/examples";
    if (!std::filesystem::exists(examples)) GTEST_SKIP() << "ansilove's examples are not installed";
    int records = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
        if (entry.path().extension() != ".ans") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in), {}};
        const std::optional<Sauce> s = parseSauce(file);
        if (!s) continue;
        ++records;
        // Given its own size and line count, the record must equal the last span() bytes of the
        // file.
        EXPECT_EQ(sauceBytes(*s, {s->fileSize, s->lines(), false}),
                  file.substr(file.size() - s->span()))
            << entry.path();
        EXPECT_EQ(s->fileSize, file.find('\x1a')) << entry.path();
    }
    // Without a least number the test would pass even if no record were found.
    EXPECT_GE(records, 4);
}
