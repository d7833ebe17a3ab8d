// The SAUCE record that the art archives keep after a file's end mark: 128 bytes
// ("SAUCE", version "00", title 35, author 20, group 20, date CCYYMMDD, file size
// u32 LE, data type, file type, TInfo1-4 u16 LE, comment count, flags, TInfoS 22),
// preceded by an optional COMNT block ("COMNT" and 64-byte lines).
//
// An opened record is kept as read: writing it back changes only what describes
// the new file (size, data type 1, file type 1, width 80, rows, and the iCE flag
// where asked) and the fields the user changed; every other byte stays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t SAUCE_RECORD_SIZE = 128;
inline constexpr size_t SAUCE_COMMENT_SIZE = 64;
inline constexpr size_t SAUCE_TITLE_SIZE = 35;
inline constexpr size_t SAUCE_AUTHOR_SIZE = 20;
inline constexpr size_t SAUCE_GROUP_SIZE = 20;
inline constexpr int SAUCE_MAX_COMMENTS = 255;
// The most a record and its comments take at the end of a file: a caller that
// reads only a file's tail reads this much.
inline constexpr size_t SAUCE_TAIL_MAX =
    SAUCE_RECORD_SIZE + 5 + SAUCE_COMMENT_SIZE * SAUCE_MAX_COMMENTS;

// TFlags bit 0 for ANSi files: the blink bit gives bright backgrounds instead.
inline constexpr uint8_t SAUCE_FLAG_ICE = 1;

struct Sauce {
    // Text fields in code page 437, without the padding (trailing blanks and NULs).
    std::string title, author, group;
    std::string date; // CCYYMMDD, as the record has it
    uint32_t fileSize = 0;
    uint8_t dataType = 1; // 1: character
    uint8_t fileType = 1; // 1: ANSi
    std::array<uint16_t, 4> tInfo = {80, 0, 0, 0};
    uint8_t flags = 0;
    std::string tInfoS; // without its zero padding
    std::vector<std::string> comments;

    // As read from the file; empty for a record made here.
    std::string readRecord;   // the 128 bytes
    std::string readComments; // the COMNT block, or nothing

    bool iceColours() const { return (flags & SAUCE_FLAG_ICE) != 0; }
    int width() const { return tInfo[0]; }
    // The width in columns the record gives character art (TInfo1 of ASCII, ANSi,
    // ANSiMation, PCBoard, Avatar and TundraDraw files), or 0 where it gives none.
    int characterWidth() const;
    int lines() const { return tInfo[1]; }
    // How many bytes at the end of the file the record and its comments took.
    size_t span() const { return readRecord.size() + readComments.size(); }
    bool operator==(const Sauce&) const = default;
};

// The record at the end of a file (the whole file, or at least its last
// SAUCE_TAIL_MAX bytes), or nothing when the file has none. A comment count
// without its COMNT block reads as no comments.
std::optional<Sauce> parseSauce(std::string_view fileTail);

// The file's bytes before its record and comments. A record at the end is the
// record whether a byte 26 stands before it or not, as the archives read it, so
// the art is what comes before it; the whole file where there is none.
std::string_view artBeforeSauce(std::string_view file);

// What describes the file being written.
struct SauceFile {
    uint32_t dataSize = 0; // the bytes before the end mark
    int rows = 0;          // TInfo2
    bool clearIce = false; // bright backgrounds were brought in as normal ones
};

// The COMNT block (when there are comments) and the 128-byte record, to follow the
// end mark. Text longer than its field is cut; at most 255 comment lines are kept.
std::string sauceBytes(const Sauce& sauce, const SauceFile& file);

// The date field for a time, in local time: "20261221".
std::string sauceDate(std::time_t when);
