#include "format/screen_reader.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "cell/style.h"
#include "format/ansi_codes.h"

namespace {

constexpr uint8_t ESCAPE_BYTE = 27;
constexpr uint8_t BLANK = 32;
const std::string DEFAULT_PREFIX = std::string{ESC} + "[0";

// Numbers and cursor positions stop growing here: any row or column this far out
// is as far out of the canvas as a larger one, and sums of two stay within int.
constexpr int FAR = 1 << 24;
// A header longer than this (some 350,000 recolourings) is not kept as a prefix.
constexpr size_t MAX_HEADER_TEXT = 1 << 20;

int farSum(int a, int b) {
    return std::min(FAR, a + b);
}

// A number with one more decimal digit, staying at FAR once that far.
int withDigit(int value, uint8_t digit) {
    return value >= FAR / 10 ? FAR : value * 10 + (digit - '0');
}

void bump(int& count, int by = 1) {
    count = by > INT_MAX - count ? INT_MAX : count + by;
}

// The digit order of ANSI colours is the PC order read backwards, both ways.
int pcColour(int ansiDigit) {
    return ansiColour(ansiDigit);
}

bool isHeaderCode(int code) {
    return code == 0 || code == 1 || (code >= 30 && code <= 37) || (code >= 40 && code <= 47);
}

bool isStringOpener(uint8_t byte) {
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

// The bytes that act outside a record; every other byte is a glyph.
constexpr bool acts(uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ESCAPE_BYTE || byte == END_MARK;
}

// Bytes that print as themselves wherever they stand in text.
struct PlainGlyphs {
    bool plain[256] = {};
    constexpr PlainGlyphs() {
        for (int b = 1; b < 256; ++b) plain[b] = !acts(uint8_t(b));
    }
};
constexpr PlainGlyphs PLAIN_GLYPHS;

bool isPlainGlyph(uint8_t byte) {
    return PLAIN_GLYPHS.plain[byte];
}

// How far the run of plain glyphs that starts at p[0] goes, within n bytes. Bytes
// of 28 and over are always glyphs, so eight bytes at a time are looked through
// for the first one under 28 (the lowest byte whose subtraction borrows), which
// the table then judges; that takes no jump per byte, which would go astray at
// the end of every short run.
size_t plainRun(const uint8_t* p, size_t n) {
    constexpr uint64_t ONES = 0x0101010101010101ULL, HIGH_BITS = 0x8080808080808080ULL;
    size_t end = 1;
    if constexpr (std::endian::native == std::endian::little) {
        while (end + 8 <= n) {
            uint64_t word = 0;
            std::memcpy(&word, p + end, 8);
            const uint64_t under = (word - 28 * ONES) & ~word & HIGH_BITS;
            if (under == 0) {
                end += 8;
                continue;
            }
            end += size_t(std::countr_zero(under)) / 8;
            if (!isPlainGlyph(p[end])) return end;
            ++end;
        }
    }
    while (end < n && isPlainGlyph(p[end])) ++end;
    return end;
}

// What a rendition code does to the packed rendition: keeps the bits of keep, then
// sets those of set. The codes the table cannot apply (38 and 48, which take the
// codes after them, and every code the editor has not) set SPECIAL instead.
struct CodeEffect {
    uint32_t keep = ~0u, set = 0;
    uint32_t on(uint32_t bits) const { return (bits & keep) | set; }
};
constexpr uint32_t SPECIAL = 1u << 31;
constexpr int LAST_TABLE_CODE = 107;

struct CodeEffects {
    using R = PackedRendition;
    CodeEffect of[LAST_TABLE_CODE + 2] = {}; // the last stands for every code past the table

    static constexpr uint32_t mask(int at, int width) { return ((1u << width) - 1) << at; }
    constexpr void colour(int code, bool background, int colour, bool bright) {
        const int at = background ? R::BG : R::FG;
        const int brightAt = background ? R::BRIGHT_BG : R::BRIGHT_FG;
        const uint32_t exact = background ? mask(R::BG_EXACT, 4) : mask(R::FG_EXACT, 5);
        of[code].keep = ~(mask(at, 3) | mask(brightAt, 1) | exact);
        of[code].set = uint32_t(colour) << at | uint32_t(bright) << brightAt;
    }
    constexpr void flag(int code, int at, bool on) {
        of[code].keep = ~mask(at, 1);
        of[code].set = uint32_t(on) << at;
    }
    // dos: bold makes an exact foreground a palette colour again, as ansilove
    // reads ESC[1m after ESC[1;R;G;Bt; xterm keeps the exact colour.
    constexpr explicit CodeEffects(bool dos) {
        for (CodeEffect& e : of) e.set = SPECIAL;
        of[0] = {0, R{}.bits};
        flag(1, R::BOLD, true);
        flag(22, R::BOLD, false);
        flag(5, R::BLINK, true);
        flag(25, R::BLINK, false);
        flag(7, R::REVERSE, true);
        flag(27, R::REVERSE, false);
        for (int digit = 0; digit < 8; ++digit) {
            const int pc = ansiColour(digit);
            colour(30 + digit, false, pc, false);
            colour(90 + digit, false, pc, true);
            colour(40 + digit, true, pc, false);
            colour(100 + digit, true, pc, true);
        }
        colour(39, false, 7, false);
        colour(49, true, 0, false);
        if (dos) of[1].keep &= ~(mask(R::FG_EXACT, 5) | mask(R::FG_NEAR, 1));
    }
    const CodeEffect& operator[](int code) const {
        return of[code >= 0 && code <= LAST_TABLE_CODE ? code : LAST_TABLE_CODE + 1];
    }
};
constexpr CodeEffects DOS_CODE_EFFECTS{true}, VT_CODE_EFFECTS{false};

const CodeEffects& codeEffects(WrapMode reading) {
    return reading == WrapMode::Dos ? DOS_CODE_EFFECTS : VT_CODE_EFFECTS;
}

// What a record's held byte must be followed by to be its glyph.
constexpr std::string_view RECORD_END = "\x1b[0m";

// A SAUCE record is the last 128 bytes; its comments (COMNT and 64 bytes a line,
// up to 255 lines) stand before it.
constexpr size_t SAUCE_SIZE = 128;
constexpr size_t COMMENT_LINE = 64;
constexpr size_t SAUCE_COMMENT_COUNT = 104;
constexpr size_t AFTER_END_KEPT = SAUCE_SIZE + 5 + 255 * COMMENT_LINE;

// The VGA palette, in PC order.
constexpr uint8_t VGA[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Every channel of the palette is one of four levels: which one, for each colour.
struct PaletteLevels {
    uint8_t of[16][3] = {};
    constexpr PaletteLevels() {
        for (int c = 0; c < 16; ++c)
            for (int channel = 0; channel < 3; ++channel) of[c][channel] = VGA[c][channel] / 0x55;
    }
};
constexpr PaletteLevels PALETTE_LEVELS;

int squaredDistance(int c, int r, int g, int b) {
    const int dr = r - VGA[c][0], dg = g - VGA[c][1], db = b - VGA[c][2];
    return dr * dr + dg * dg + db * db;
}

// The RGB value of one of the 256 colours past the first 16: a 6x6x6 cube, then
// 24 greys.
void colour256(int n, int rgb[3]) {
    if (n >= 232) {
        rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (n - 232);
        return;
    }
    static constexpr int LEVEL[6] = {0, 95, 135, 175, 215, 255};
    n -= 16;
    rgb[0] = LEVEL[n / 36];
    rgb[1] = LEVEL[n / 6 % 6];
    rgb[2] = LEVEL[n % 6];
}

} // namespace

bool wrapOption(std::string_view arg, const char* next, int& index, WrapMode& mode) {
    std::string_view value;
    if (arg == "--wrap" && next != nullptr) {
        value = next;
    } else if (arg.rfind("--wrap=", 0) == 0) {
        value = arg.substr(7);
    } else {
        return false;
    }
    if (value != "dos" && value != "vt") return false;
    mode = value == "dos" ? WrapMode::Dos : WrapMode::Vt;
    if (arg == "--wrap") ++index;
    return true;
}

// Within 0-255 the distances to the four levels are worked out once and summed
// for each colour; further out (which no caller gives) each colour's on its own.
NearColour nearestColour(int r, int g, int b, int choices) {
    const bool inRange = r >= 0 && r < 256 && g >= 0 && g < 256 && b >= 0 && b < 256;
    int levelDistance[3][4] = {};
    const int rgb[3] = {r, g, b};
    for (int channel = 0; channel < 3; ++channel)
        for (int level = 0; level < 4; ++level) {
            const int diff = inRange ? rgb[channel] - level * 0x55 : 0;
            levelDistance[channel][level] = diff * diff;
        }
    int best = 0, bestDistance = INT_MAX;
    for (int c = 0; c < choices; ++c) {
        const uint8_t* level = PALETTE_LEVELS.of[c];
        const int distance = inRange ? levelDistance[0][level[0]] + levelDistance[1][level[1]] +
                                           levelDistance[2][level[2]]
                                     : squaredDistance(c, r, g, b);
        // The first of equals wins; chosen without a jump, which would go astray.
        const bool nearer = distance < bestDistance;
        best = nearer ? c : best;
        bestDistance = nearer ? distance : bestDistance;
    }
    return {best, bestDistance == 0};
}

int prefixBackground(std::string_view prefix) {
    int bg = -1;
    size_t at = prefix.find('[');
    while (at != std::string_view::npos && at + 1 <= prefix.size()) {
        int code = 0;
        size_t i = at + 1;
        for (; i < prefix.size() && prefix[i] >= '0' && prefix[i] <= '9'; ++i)
            code = std::min(FAR, code * 10 + (prefix[i] - '0'));
        if (code == 0) bg = -1;
        if (code >= 40 && code <= 47) bg = pcColour(code - 40);
        at = prefix.find(';', i);
    }
    return bg;
}

ScreenReader::ScreenReader(ScreenSink& sink, ReaderOptions options)
    : sink_(sink), options_(options) {
    options_.rowLimit = std::clamp(options_.rowLimit, 1, UNLIMITED_ROWS);
    renditionChanged();
}

// Runs of glyphs and of a sequence's digits, the bulk of any file, are taken
// whole; everything else a byte at a time.
void ScreenReader::feed(std::string_view bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        if (state_ == State::Text && isPlainGlyph(p[i])) {
            const size_t end = i + plainRun(p + i, n - i);
            printRun(p + i, end - i, n - i);
            i = end;
        } else if (state_ == State::Text && p[i] == ESCAPE_BYTE && i + 1 < n && p[i + 1] == '[') {
            const size_t next = header_ == Header::Given ? takeWholeSequence(p, i + 2, n) : 0;
            if (next != 0) {
                i = next;
                continue;
            }
            takeEscape('[');
            i = takeParameters(p, i + 2, n);
        } else if (state_ == State::Control) {
            i = takeParameters(p, i, n);
        } else if (state_ == State::Ended) {
            takeAfterEnd(bytes.substr(i));
            break;
        } else {
            take(p[i++]);
        }
    }
    flushSpan();
}

// An empty parameter is kept as -1 (its default), and reads as 0 in a rendition.
inline void ScreenReader::endParameter() {
    const int value = currentHasDigits_ ? current_ : -1;
    const int code = std::max(value, 0);
    if (parameterCount_ < KEPT_PARAMETERS) parameters_[parameterCount_] = value;
    if (extended_ != Extended::None) {
        applyExtended(code);
    } else {
        applyRenditionCode(code);
    }
    if (header_ == Header::Reading && headerCodesOk_) [[unlikely]]
        noteHeaderCode(code);
    if (parameterCount_ < FAR) ++parameterCount_;
    current_ = 0;
    currentHasDigits_ = false;
}

// A control sequence's digits and separators, up to its final byte or anything
// else, which is left to take().
size_t ScreenReader::takeParameters(const uint8_t* p, size_t i, size_t n) {
    for (; i < n; ++i) {
        uint8_t byte = p[i];
        if (byte >= '0' && byte <= '9') {
            // A number's digits in a register, stored once the number ends.
            int value = current_;
            do {
                value = withDigit(value, byte);
                byte = ++i < n ? p[i] : 0;
            } while (byte >= '0' && byte <= '9');
            current_ = value;
            currentHasDigits_ = true;
            --i;
        } else if (byte == ';') {
            endParameter();
        } else if (byte >= 0x40 && byte <= 0x7E) {
            endParameter();
            if (extended_ != Extended::None) renditionBad_ = true;
            state_ = State::Text;
            runControl(byte);
            return i + 1;
        } else {
            takeControl(byte);
            return i + 1;
        }
    }
    return i;
}

// A control sequence of numbers and separators that ends within these bytes, read
// in one pass: the renditions and moves that are most of any scene file. Returns
// the index after its final byte, or 0 when the sequence is left to the byte at a
// time reading (it is cut off here, has other bytes or many numbers, follows a cursor
// position, or has a code the table of codes cannot apply).
size_t ScreenReader::takeWholeSequence(const uint8_t* p, size_t i, size_t n) {
    constexpr int MOST = 16;
    int values[MOST];
    int count = 0;
    uint8_t byte = 0;
    for (;; ++i) {
        if (i >= n) return 0;
        byte = p[i];
        int value = -1;
        if (byte >= '0' && byte <= '9') {
            value = 0;
            do {
                value = withDigit(value, byte);
                if (++i >= n) return 0;
                byte = p[i];
            } while (byte >= '0' && byte <= '9');
        }
        if (count == MOST) return 0;
        values[count++] = value;
        if (byte != ';') break;
    }
    if (byte < 0x40 || byte > 0x7E) return 0;
    if (byte == 'm') {
        if (afterPosition_) return 0; // perhaps a cell record
        const CodeEffects& codes = codeEffects(options_.wrap);
        uint32_t bits = rendition_.bits, special = 0;
        for (int k = 0; k < count; ++k) {
            const CodeEffect& effect = codes[std::max(values[k], 0)];
            bits = effect.on(bits);
            special |= effect.set; // a later 0 must not hide it
        }
        if (special & SPECIAL) return 0;
        rendition_.bits = bits;
        renditionChanged();
        return i + 1;
    }
    parameterCount_ = count;
    std::copy(values, values + std::min(count, KEPT_PARAMETERS), parameters_);
    unusual_ = false;
    runControl(byte);
    return i + 1;
}

// Glyphs in one rendition: as print() for each, a row's part at a time. The few
// glyphs of most runs are copied as one block where the bytes read have the room.
void ScreenReader::printRun(const uint8_t* glyphs, size_t count, size_t readable) {
    giveHeader(DEFAULT_PREFIX);
    afterPosition_ = false;
    while (count > 0) {
        if (wrapPending_) {
            row_ = farSum(row_, 1);
            col_ = 1;
            wrapPending_ = false;
        }
        const int part = int(std::min(count, size_t(CANVAS_COLS - col_ + 1)));
        noteRow(row_);
        if (colourBright_) bump(leftOut_.brightBackgrounds, part);
        if (colourNear_) bump(leftOut_.approximatedColours, part);
        if (row_ <= options_.rowLimit || options_.rowsPastLimit) {
            if (spanLength_ > 0 && (spanRow_ != row_ || spanCol_ + spanLength_ != col_))
                flushSpan();
            if (spanLength_ == 0) {
                spanRow_ = row_;
                spanCol_ = col_;
            }
            if (size_t(part) <= COPY_BLOCK && readable >= COPY_BLOCK) {
                std::memcpy(span_ + spanLength_, glyphs, COPY_BLOCK);
            } else {
                std::copy(glyphs, glyphs + part, span_ + spanLength_);
            }
            spanLength_ += part;
        }
        glyphs += part;
        readable -= size_t(part);
        count -= size_t(part);
        col_ += part - 1;
        advanceAfterPrint();
    }
}

void ScreenReader::advanceAfterPrint() {
    if (col_ < CANVAS_COLS) {
        ++col_;
    } else if (options_.wrap == WrapMode::Vt) {
        wrapPending_ = true;
    } else {
        flushSpan();
        row_ = farSum(row_, 1);
        col_ = 1;
    }
}

void ScreenReader::takeAfterEnd(std::string_view bytes) {
    afterEndBytes_ += bytes.size();
    if (bytes.size() >= AFTER_END_KEPT) {
        afterEndTail_.assign(bytes.substr(bytes.size() - AFTER_END_KEPT));
        return;
    }
    afterEndTail_.append(bytes);
    // Trimmed in halves, so that keeping the tail costs little per byte.
    if (afterEndTail_.size() > 2 * AFTER_END_KEPT)
        afterEndTail_.erase(0, afterEndTail_.size() - AFTER_END_KEPT);
}

void ScreenReader::finish() {
    switch (state_) {
    case State::Escape:
        // A last ESC is dropped in the DOS reading, as any ESC without its [ is.
        if (options_.wrap != WrapMode::Dos) bump(leftOut_.unknownSequences);
        break;
    case State::EscapeTail:
    case State::Control:
    case State::String:
    case State::StringEscape:
        bump(leftOut_.unknownSequences);
        break;
    case State::RecordTail:
        releaseHeld();
        return finish();
    default:
        break;
    }
    flushSpan();
    giveHeader(DEFAULT_PREFIX);
    if (state_ == State::Ended) {
        AfterEnd& after = leftOut_.afterEnd;
        after.otherBytes = afterEndBytes_;
        const std::string_view tail = afterEndTail_;
        if (tail.size() >= SAUCE_SIZE && tail.substr(tail.size() - SAUCE_SIZE, 7) == "SAUCE00") {
            after.sauce = true;
            after.otherBytes -= SAUCE_SIZE;
            const size_t lines = uint8_t(tail[tail.size() - SAUCE_SIZE + SAUCE_COMMENT_COUNT]);
            const size_t comments = 5 + lines * COMMENT_LINE;
            if (lines > 0 && tail.size() >= SAUCE_SIZE + comments &&
                tail.substr(tail.size() - SAUCE_SIZE - comments, 5) == "COMNT")
                after.otherBytes -= comments;
        }
    }
    state_ = State::Ended;
}

void ScreenReader::take(uint8_t byte) {
    switch (state_) {
    case State::Text:
        takeText(byte);
        break;
    case State::Escape:
        takeEscape(byte);
        break;
    case State::EscapeTail:
        if (byte >= 0x20 && byte <= 0x2F) break;
        state_ = State::Text;
        if (byte < 0x30 || byte > 0x7E) takeText(byte);
        break;
    case State::Control:
        takeControl(byte);
        break;
    case State::String:
    case State::StringEscape:
        takeString(byte);
        break;
    case State::RecordGlyph:
        state_ = State::Text;
        if (!acts(byte)) {
            print(byte);
        } else {
            heldGlyph_ = byte;
            tailMatched_ = 0;
            state_ = State::RecordTail;
        }
        break;
    case State::RecordTail:
        takeRecordTail(byte);
        break;
    case State::Ended:
        takeAfterEnd(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        break;
    }
}

// A record's Tab, LF, CR, ESC or 26 is its glyph only when the record's ESC[0m
// follows; otherwise it acts, and what came after it is read anew.
void ScreenReader::takeRecordTail(uint8_t byte) {
    if (byte == uint8_t(RECORD_END[size_t(tailMatched_)])) {
        if (++tailMatched_ < int(RECORD_END.size())) return;
        state_ = State::Text;
        print(heldGlyph_);
        for (const char ch : RECORD_END) take(uint8_t(ch));
        return;
    }
    releaseHeld();
    take(byte);
}

void ScreenReader::releaseHeld() {
    state_ = State::Text;
    takeText(heldGlyph_);
    for (int i = 0; i < tailMatched_; ++i) take(uint8_t(RECORD_END[size_t(i)]));
}

void ScreenReader::takeText(uint8_t byte) {
    if (byte == ESCAPE_BYTE) {
        state_ = State::Escape;
        return;
    }
    afterPosition_ = false;
    switch (byte) {
    case END_MARK:
        giveHeader(DEFAULT_PREFIX);
        state_ = State::Ended;
        break;
    case '\r':
        giveHeader(DEFAULT_PREFIX);
        col_ = 1;
        wrapPending_ = false;
        break;
    case '\n':
        giveHeader(DEFAULT_PREFIX);
        row_ = farSum(row_, 1);
        col_ = 1;
        wrapPending_ = false;
        break;
    case '\t':
        giveHeader(DEFAULT_PREFIX);
        col_ = std::min((col_ - 1) / 8 * 8 + 9, CANVAS_COLS);
        break;
    default:
        print(byte);
        break;
    }
}

void ScreenReader::takeEscape(uint8_t byte) {
    if (byte == '[') {
        if (header_ == Header::Unread) header_ = Header::Reading;
        startControl();
        state_ = State::Control;
        return;
    }
    giveHeader(DEFAULT_PREFIX);
    afterPosition_ = false;
    if (options_.wrap == WrapMode::Dos) {
        // The PC's ANSI driver, and ansilove, know no escape but ESC [: the ESC is
        // dropped and the byte after it read as it stands ("ESC E" draws an E).
        state_ = State::Text;
        takeText(byte);
        return;
    }
    bump(leftOut_.unknownSequences);
    if (isStringOpener(byte)) {
        state_ = State::String;
    } else if (byte >= 0x20 && byte <= 0x2F) {
        state_ = State::EscapeTail;
    } else {
        // ESC and a final byte (ESC c, ESC 7) is over; before a control or a glyph
        // byte the ESC stands alone and the byte is read on its own.
        state_ = State::Text;
        if (byte < 0x30 || byte > 0x7E) takeText(byte);
    }
}

void ScreenReader::takeString(uint8_t byte) {
    if (state_ == State::StringEscape) {
        state_ = State::Escape;
        // ESC backslash ends the string; another ESC ends it and opens a sequence.
        if (byte == '\\') {
            state_ = State::Text;
        } else {
            takeEscape(byte);
        }
        return;
    }
    if (byte == 7) state_ = State::Text;
    if (byte == ESCAPE_BYTE) state_ = State::StringEscape;
    // CAN and SUB cancel a string; SUB then ends the picture.
    if (byte == 24 || byte == END_MARK) {
        state_ = State::Text;
        if (byte == END_MARK) takeText(byte);
    }
}

void ScreenReader::startControl() {
    parameterCount_ = 0;
    current_ = 0;
    currentHasDigits_ = false;
    unusual_ = false;
    renditionBad_ = false;
    pending_ = rendition_;
    extended_ = Extended::None;
}

void ScreenReader::takeControl(uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
        current_ = withDigit(current_, byte);
        currentHasDigits_ = true;
    } else if (byte == ';') {
        endParameter();
    } else if ((byte >= 0x3A && byte <= 0x3F) || (byte >= 0x20 && byte <= 0x2F)) {
        unusual_ = true; // private markers, sub-parameters, intermediates
    } else if (byte >= 0x40 && byte <= 0x7E) {
        endParameter();
        // 38 or 48 without all of its colour.
        if (extended_ != Extended::None) renditionBad_ = true;
        state_ = State::Text;
        runControl(byte);
    } else {
        // A control or glyph byte cuts the sequence short; the byte is read anew.
        giveHeader(DEFAULT_PREFIX);
        bump(leftOut_.unknownSequences);
        afterPosition_ = false;
        state_ = State::Text;
        takeText(byte);
    }
}

// A code of the first sequence, which may be the header's whole-screen colours.
void ScreenReader::noteHeaderCode(int code) {
    headerCodesOk_ = isHeaderCode(code);
    // The prefix starts with the reset; a leading 0 is that reset.
    if (headerCodesOk_ && !(parameterCount_ == 0 && code == 0))
        headerText_ += ';' + std::to_string(code);
    if (headerText_.size() > MAX_HEADER_TEXT) headerCodesOk_ = false;
    if (!headerCodesOk_) std::string{}.swap(headerText_);
}

void PackedRendition::setFgExact(int colour, bool near) {
    bits = (bits & ~(31u << FG_EXACT | 1u << FG_NEAR)) | uint32_t(colour + 1) << FG_EXACT |
           uint32_t(near) << FG_NEAR;
}

void PackedRendition::setBgExact(int colour, bool near) {
    bits = (bits & ~(15u << BG_EXACT | 1u << BG_NEAR | 1u << BRIGHT_BG)) |
           uint32_t(colour + 1) << BG_EXACT | uint32_t(near) << BG_NEAR;
}

void ScreenReader::applyRenditionCode(int code) {
    const CodeEffect& effect = codeEffects(options_.wrap)[code];
    if (!(effect.set & SPECIAL)) {
        pending_.bits = effect.on(pending_.bits);
    } else if (code == 38 || code == 48) {
        extended_ = Extended::Kind;
        extendedBg_ = code == 48;
    } else {
        renditionBad_ = true;
    }
}

// 38;5;N and 38;2;R;G;B (48 for the background): the first 16 of the 256 colours
// are ours, the rest and every RGB value take the nearest.
void ScreenReader::applyExtended(int code) {
    Rendition& r = pending_;
    int rgb[3] = {};
    switch (extended_) {
    case Extended::Kind:
        extended_ = code == 5 ? Extended::Index : code == 2 ? Extended::Red : Extended::None;
        if (extended_ == Extended::None) renditionBad_ = true;
        return;
    case Extended::Index:
        extended_ = Extended::None;
        if (code > 255) {
            renditionBad_ = true;
            return;
        }
        if (code < 16) {
            const int base = extendedBg_ ? (code < 8 ? 40 : 92) : (code < 8 ? 30 : 82);
            return applyRenditionCode(base + code);
        }
        colour256(code, rgb);
        break;
    case Extended::Red:
    case Extended::Green:
        extendedRgb_[extended_ == Extended::Red ? 0 : 1] = code;
        extended_ = extended_ == Extended::Red ? Extended::Green : Extended::Blue;
        return;
    case Extended::Blue:
        extended_ = Extended::None;
        extendedRgb_[2] = code;
        std::copy(std::begin(extendedRgb_), std::end(extendedRgb_), rgb);
        if (rgb[0] > 255 || rgb[1] > 255 || rgb[2] > 255) {
            renditionBad_ = true;
            return;
        }
        break;
    case Extended::None:
        return;
    }
    setNearest(r, extendedBg_, rgb);
}

// An RGB value as the nearest of the 16 foregrounds or the 8 backgrounds.
void ScreenReader::setNearest(Rendition& r, bool background, const int rgb[3]) {
    const NearColour near = nearestColour(rgb[0], rgb[1], rgb[2], background ? 8 : 16);
    if (background) {
        r.setBgExact(near.colour, !near.exact);
    } else {
        r.setFgExact(near.colour, !near.exact);
    }
}

// Positions and moves reach past the limit, where what they print is counted as
// it is after line feeds; the viewer's window stops them at its last row, as a
// terminal does at the foot of its screen.
int ScreenReader::lowestReach() const {
    return options_.rowsPastLimit ? options_.rowLimit : FAR;
}

int ScreenReader::parameter(int index, int byDefault) const {
    if (index >= parameterCount_ || index >= KEPT_PARAMETERS) return byDefault;
    return parameters_[index] <= 0 ? byDefault : parameters_[index];
}

void ScreenReader::runControl(uint8_t final) {
    const bool wasPosition = afterPosition_;
    afterPosition_ = false;
    if (header_ == Header::Reading && final == 'm' && !unusual_ && headerCodesOk_) {
        header_ = Header::Read; // whole-screen colours: the erase must follow at once
    } else if (header_ == Header::Read && final == 'J' && !unusual_ && parameterCount_ == 1 &&
               parameters_[0] == 2) {
        screenBg_ = rendition_.bg();
        giveHeader(DEFAULT_PREFIX + headerText_);
    } else {
        giveHeader(DEFAULT_PREFIX);
    }
    if (unusual_) return skipSequence();
    const bool single = parameterCount_ == 1;
    switch (final) {
    case 'm':
        return runRendition(wasPosition);
    case 't':
        return runTrueColour();
    case 'H':
    case 'f':
        if (parameterCount_ > 2) return skipSequence();
        row_ = std::min(parameter(0, 1), lowestReach());
        col_ = std::min(parameter(1, 1), CANVAS_COLS);
        wrapPending_ = false;
        afterPosition_ = final == 'H' && parameterCount_ == 2;
        return;
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
        if (!single) return skipSequence();
        const int n = parameter(0, 1);
        if (final == 'A') row_ = std::max(1, row_ - n);
        // Below the viewer's last row (after line feeds) down moves no further.
        if (final == 'B') row_ = std::max(row_, std::min(farSum(row_, n), lowestReach()));
        if (final == 'C') col_ = std::min(farSum(col_, n), CANVAS_COLS);
        if (final == 'D') col_ = std::max(1, col_ - n);
        wrapPending_ = false;
        return;
    }
    case 's':
    case 'u':
        if (!single || parameters_[0] != -1) return skipSequence();
        if (final == 's') {
            savedRow_ = row_;
            savedCol_ = col_;
        } else {
            row_ = savedRow_;
            col_ = savedCol_;
            wrapPending_ = false;
        }
        return;
    case 'J':
    case 'K': {
        const int mode = parameter(0, 0);
        if (!single || mode > 2) return skipSequence();
        return runErase(final, mode);
    }
    default:
        return skipSequence();
    }
}

void ScreenReader::runRendition(bool wasPosition) {
    if (renditionBad_) return skipSequence();
    rendition_ = pending_;
    renditionChanged();
    if (!wasPosition) return;
    // The record's form: background, then bold and foreground, then blink.
    const int* p = parameters_;
    int i = 1;
    bool record = parameterCount_ >= 2 && parameterCount_ <= 4 && p[0] >= 40 && p[0] <= 47;
    if (record && p[i] == 1) ++i;
    record = record && i < parameterCount_ && p[i] >= 30 && p[i] <= 37;
    if (record && ++i < parameterCount_ && p[i] == 5) ++i;
    if (record && i == parameterCount_) state_ = State::RecordGlyph;
}

// ESC[0;R;G;Bt sets the background, ESC[1;R;G;Bt the foreground; every other use
// of the final t (window operations) is skipped.
void ScreenReader::runTrueColour() {
    if (parameterCount_ != 4) return skipSequence();
    const int which = std::max(parameters_[0], 0);
    int rgb[3];
    for (int i = 0; i < 3; ++i) rgb[i] = std::max(parameters_[i + 1], 0);
    if (which > 1 || rgb[0] > 255 || rgb[1] > 255 || rgb[2] > 255) return skipSequence();
    setNearest(rendition_, which == 0, rgb);
    renditionChanged();
}

// The rows an erase of the display reaches: the screen, and below it as far as
// anything was printed.
int ScreenReader::lastScreenRow() const {
    if (options_.rowsPastLimit) return std::max(lowestRow_, CANVAS_ROWS);
    return std::min(options_.rowLimit, std::max(lowestRow_, CANVAS_ROWS));
}

void ScreenReader::runErase(uint8_t final, int mode) {
    if (final == 'K') {
        eraseRange(row_, mode == 0 ? col_ : 1, mode == 1 ? col_ : CANVAS_COLS);
        return;
    }
    const int lastRow = lastScreenRow();
    // Past the limit the rows above the last rowLimit ones are beyond reach.
    const int firstRow = options_.rowsPastLimit ? std::max(1, lastRow - options_.rowLimit + 1) : 1;
    if (mode == 0) {
        eraseRange(row_, col_, CANVAS_COLS);
        for (int r = row_ + 1; r <= lastRow; ++r) eraseRange(r, 1, CANVAS_COLS);
    } else {
        const int last = mode == 1 ? std::min(row_ - 1, lastRow) : lastRow;
        for (int r = firstRow; r <= last; ++r) eraseRange(r, 1, CANVAS_COLS);
        if (mode == 1) eraseRange(row_, 1, col_);
    }
    if (mode == 2) {
        row_ = col_ = 1;
        wrapPending_ = false;
    }
}

void ScreenReader::skipSequence() {
    bump(leftOut_.unknownSequences);
    afterPosition_ = false;
    state_ = State::Text;
}

void ScreenReader::renditionChanged() {
    flushSpan(); // the span printed so far is in the old colours
    const Rendition& r = rendition_;
    int fg = r.fgExact() >= 0 ? r.fgExact() : r.fg() + (r.bold() || r.brightFg() ? 8 : 0);
    int bg = r.bgExact() >= 0 ? r.bgExact() : r.bg() + (r.brightBg() ? 8 : 0);
    if (r.reverse() && options_.wrap == WrapMode::Dos) {
        // The PC swaps the colours and leaves the intensity where it was: bold
        // reversed is dark grey on grey, as the DOS console and ansilove show it.
        const int swappedFg = (bg & 7) | (fg & 8);
        bg = (fg & 7) | (bg & 8);
        fg = swappedFg;
    } else if (r.reverse()) {
        std::swap(fg, bg); // as xterm: the colours as they are, bright ones included
    }
    colourBright_ = bg >= 8;
    colourNear_ = (r.fgExact() >= 0 && r.fgNear()) || (r.bgExact() >= 0 && r.bgNear());
    colour_ = {uint8_t(fg), uint8_t(bg & 7), r.blink()};
}

void ScreenReader::print(uint8_t glyph) {
    giveHeader(DEFAULT_PREFIX);
    afterPosition_ = false;
    if (wrapPending_) {
        row_ = farSum(row_, 1);
        col_ = 1;
        wrapPending_ = false;
    }
    noteRow(row_);
    if (colourBright_) bump(leftOut_.brightBackgrounds);
    if (colourNear_) bump(leftOut_.approximatedColours);
    if (row_ <= options_.rowLimit || options_.rowsPastLimit) {
        if (spanLength_ > 0 && (spanRow_ != row_ || spanCol_ + spanLength_ != col_)) flushSpan();
        if (spanLength_ == 0) {
            spanRow_ = row_;
            spanCol_ = col_;
        }
        span_[spanLength_++] = glyph == 0 ? BLANK : glyph;
    }
    advanceAfterPrint();
}

void ScreenReader::flushSpan() {
    if (spanLength_ == 0) return;
    sink_.writeSpan(spanRow_, spanCol_,
                    std::string_view(reinterpret_cast<const char*>(span_), size_t(spanLength_)),
                    colour_);
    spanLength_ = 0;
}

void ScreenReader::noteRow(int row) {
    lowestRow_ = std::max(lowestRow_, row);
    if (row > options_.rowLimit && !options_.rowsPastLimit)
        leftOut_.rowsBelow = std::max(leftOut_.rowsBelow, row - options_.rowLimit);
}

// Erased cells take the current background. Where that is the screen's own, the
// cells go back to never written, which shows it; elsewhere they become blanks in
// the current colours, as typing them would.
void ScreenReader::eraseRange(int row, int fromCol, int toCol) {
    flushSpan();
    if (row < 1 || (row > options_.rowLimit && !options_.rowsPastLimit) || fromCol > toCol) return;
    const Rendition& r = rendition_;
    const bool unwrite = !r.reverse() && !r.brightBg() && colour_.bg() == screenBg_;
    if (unwrite) {
        sink_.eraseSpan(row, fromCol, toCol);
        return;
    }
    noteRow(row);
    const int count = toCol - fromCol + 1;
    if (colourBright_) bump(leftOut_.brightBackgrounds, count);
    if (colourNear_) bump(leftOut_.approximatedColours, count);
    static const std::string BLANKS(CANVAS_COLS, char(BLANK));
    sink_.writeSpan(row, fromCol, std::string_view(BLANKS).substr(0, size_t(count)), colour_);
}

void ScreenReader::giveHeaderNow(const std::string& prefix) {
    header_ = Header::Given;
    sink_.header(prefix);
    std::string{}.swap(headerText_);
}
