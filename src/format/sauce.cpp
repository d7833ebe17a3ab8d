/*
 * Reads and writes the trailer at the end of an art file, changing as few bytes as it can.
 * parseSauce counts back from the end to find the record, decodes it into a Sauce and keeps the
 * raw bytes beside the decoded values. sauceBytes starts from those raw bytes, or from a blank
 * record, and overwrites fields at fixed offsets. Text and comments are compared with the raw
 * bytes in unpadded form, so unchanged ones go out as they came in. artBeforeSauce uses the length
 * of the raw bytes to find where the art ends.
 */
#include "format/sauce.h"

#include <algorithm>

namespace {

// Where each field of the record starts, and its length.
struct Field {
    size_t at, size;
};
constexpr Field ID = {0, 5}, TITLE = {7, SAUCE_TITLE_SIZE}, AUTHOR = {42, SAUCE_AUTHOR_SIZE},
                GROUP = {62, SAUCE_GROUP_SIZE}, DATE = {82, 8}, TINFOS = {106, 22};
constexpr size_t FILE_SIZE_AT = 90, DATA_TYPE_AT = 94, FILE_TYPE_AT = 95, TINFO_AT = 96,
                 COMMENTS_AT = 104, FLAGS_AT = 105;
constexpr std::string_view COMNT = "COMNT";

// Needs a whole record: substr throws when the start lies past the end.
std::string_view slice(std::string_view bytes, Field f) {
    return bytes.substr(f.at, f.size);
}

std::string unpadded(std::string_view text) {
    // The explicit length keeps the NUL in the set, since a plain literal would end at it. Text
    // that is all padding gives npos and so an empty string.
    const size_t end = text.find_last_not_of(std::string_view{" \0", 2});
    return std::string{text.substr(0, end == std::string_view::npos ? 0 : end + 1)};
}

uint32_t readLittle(std::string_view bytes, size_t at, int size) {
    uint32_t value = 0;
    // Runs from the highest byte down: hex 50 00 gives 0, then 0 << 8 | 0x50 = 80. The uint8_t
    // cast stops bytes above 0x7F from sign-extending over the higher bits.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

void writeLittle(std::string& bytes, size_t at, int size, uint32_t value) {
    for (int i = 0; i < size; ++i) bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// A text field is written anew only when it differs from what the old record held,
// so an opened record keeps its own padding (NULs or blanks) byte for byte.
void putText(std::string& record, Field f, const std::string& text, char pad) {
    if (unpadded(slice(record, f)) == text) return;
    const std::string cut = text.substr(0, f.size);
    std::copy(cut.begin(), cut.end(), record.begin() + long(f.at));
    // For "ABC" in AUTHOR, bytes 42 to 44 take the text and 45 to 61 the pad, so nothing of a
    // longer old value remains.
    std::fill(record.begin() + long(f.at + cut.size()), record.begin() + long(f.at + f.size), pad);
}

std::vector<std::string> commentLines(std::string_view block) {
    std::vector<std::string> lines;
    for (size_t at = COMNT.size(); at + SAUCE_COMMENT_SIZE <= block.size();
         at += SAUCE_COMMENT_SIZE)
        lines.push_back(unpadded(block.substr(at, SAUCE_COMMENT_SIZE)));
    return lines;
}

// count must not exceed the number of comments; sauceBytes takes the smaller of the two.
std::string commentBlock(const Sauce& sauce, size_t count) {
    std::vector<std::string> lines(sauce.comments.begin(), sauce.comments.begin() + long(count));
    if (lines == commentLines(sauce.readComments)) return sauce.readComments;
    std::string block{COMNT};
    for (const std::string& line : lines) {
        std::string padded = line.substr(0, SAUCE_COMMENT_SIZE);
        padded.resize(SAUCE_COMMENT_SIZE, ' ');
        block += padded;
    }
    return block;
}

std::string freshRecord() {
    std::string record(SAUCE_RECORD_SIZE, '\0');
    record.replace(0, 7, "SAUCE00");
    // Each replacement is as long as what it replaces, so the offsets hold. TINFOS keeps its NULs.
    for (Field f : {TITLE, AUTHOR, GROUP, DATE}) record.replace(f.at, f.size, f.size, ' ');
    return record;
}

} // namespace

std::optional<Sauce> parseSauce(std::string_view tail) {
    if (tail.size() < SAUCE_RECORD_SIZE) return std::nullopt;
    const std::string_view record = tail.substr(tail.size() - SAUCE_RECORD_SIZE);
    if (slice(record, ID) != "SAUCE") return std::nullopt;
    Sauce s;
    s.readRecord = std::string{record};
    s.title = unpadded(slice(record, TITLE));
    s.author = unpadded(slice(record, AUTHOR));
    s.group = unpadded(slice(record, GROUP));
    s.date = unpadded(slice(record, DATE));
    s.fileSize = readLittle(record, FILE_SIZE_AT, 4);
    s.dataType = uint8_t(record[DATA_TYPE_AT]);
    s.fileType = uint8_t(record[FILE_TYPE_AT]);
    for (size_t i = 0; i < 4; ++i) s.tInfo[i] = uint16_t(readLittle(record, TINFO_AT + 2 * i, 2));
    s.flags = uint8_t(record[FLAGS_AT]);
    s.tInfoS = unpadded(slice(record, TINFOS));
    const size_t count = uint8_t(record[COMMENTS_AT]);
    const size_t blockSize = COMNT.size() + count * SAUCE_COMMENT_SIZE;
    // Two comments need 5 + 2 * 64 = 133 bytes before the record, so a tail under 261 bytes skips
    // the block and the subtraction below cannot wrap.
    if (count > 0 && tail.size() >= SAUCE_RECORD_SIZE + blockSize) {
        const std::string_view block =
            tail.substr(tail.size() - SAUCE_RECORD_SIZE - blockSize, blockSize);
        // Without the marker readComments stays empty, so span() covers the record alone.
        if (block.substr(0, COMNT.size()) == COMNT) {
            s.readComments = std::string{block};
            s.comments = commentLines(block);
        }
    }
    return s;
}

int Sauce::characterWidth() const {
    constexpr uint8_t CHARACTER = 1;
    // RIP gives pixels, HTML and source code nothing.
    constexpr uint8_t RIP = 3, HTML = 6, SOURCE = 7, LAST_TEXT_TYPE = 8;
    const bool columns =
        fileType != RIP && fileType != HTML && fileType != SOURCE && fileType <= LAST_TEXT_TYPE;
    return dataType == CHARACTER && columns ? width() : 0;
}

std::string_view artBeforeSauce(std::string_view file) {
    const std::optional<Sauce> sauce = parseSauce(file);
    return sauce ? file.substr(0, file.size() - sauce->span()) : file;
}

std::string sauceBytes(const Sauce& sauce, const SauceFile& file) {
    std::string record =
        sauce.readRecord.size() == SAUCE_RECORD_SIZE ? sauce.readRecord : freshRecord();
    putText(record, TITLE, sauce.title, ' ');
    putText(record, AUTHOR, sauce.author, ' ');
    putText(record, GROUP, sauce.group, ' ');
    putText(record, DATE, sauce.date, ' ');
    putText(record, TINFOS, sauce.tInfoS, '\0');
    writeLittle(record, FILE_SIZE_AT, 4, file.dataSize);
    record[DATA_TYPE_AT] = 1;
    record[FILE_TYPE_AT] = 1;
    writeLittle(record, TINFO_AT, 2, 80);
    // Rows must fit 16 bits: 70000 is stored as 65535 instead of wrapping to 4464.
    writeLittle(record, TINFO_AT + 2, 2, uint32_t(std::clamp(file.rows, 0, 0xFFFF)));
    writeLittle(record, TINFO_AT + 4, 2, sauce.tInfo[2]);
    writeLittle(record, TINFO_AT + 6, 2, sauce.tInfo[3]);
    uint8_t flags = sauce.flags;
    if (file.clearIce) flags = uint8_t(flags & ~SAUCE_FLAG_ICE);
    record[FLAGS_AT] = char(flags);
    // The count is stored in one byte, and the block must hold exactly that many lines for
    // parseSauce to find its start.
    const size_t count = std::min(sauce.comments.size(), size_t(SAUCE_MAX_COMMENTS));
    record[COMMENTS_AT] = char(count);
    return (count > 0 ? commentBlock(sauce, count) : std::string{}) + record;
}

std::string sauceDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}
