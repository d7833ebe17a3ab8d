/*
 * Reads ANSI text byte by byte and turns it into cells for a sink. Each byte goes to the handler
 * of the current state; complete control sequences end in runControl, and glyphs go through print
 * to putCell. All progress is in members, so input may be split between feed calls at any byte,
 * and finish must follow the last one. The sink gets one header before the first cell: the colours
 * of an opening rendition sequence that a whole-screen erase follows, or else the plain reset.
 */
#include "export/screen_reader.h"

#include <algorithm>
#include <climits>

#include "export/ansi_codes.h"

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

void bump(int& count) {
    if (count < INT_MAX) ++count;
}

// The digit order of ANSI colours is the PC order read backwards, both ways.
int pcColour(int ansiDigit) {
    return ANSI_COLOUR_DIGIT[size_t(ansiDigit)];
}

// The codes a header may hold. Any other one, such as 5 for blink, makes endParameter give up the
// header text.
bool isHeaderCode(int code) {
    return code == 0 || code == 1 || (code >= 30 && code <= 37) || (code >= 40 && code <= 47);
}

bool isStringOpener(uint8_t byte) {
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

} // namespace

// The last background wins: 0;1;44 gives 1, the PC number of ANSI blue. A 0 or an empty code goes
// back to -1, which is also the answer when there is no bracket or no background code.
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

void ScreenReader::feed(std::string_view bytes) {
    for (const char ch : bytes) {
        if (state_ == State::Ended) return;
        take(uint8_t(ch));
    }
}

// A sequence cut off by the end counts as left out, while a record's glyph 27 as the very last
// byte is still drawn. The header goes out even for empty input.
void ScreenReader::finish() {
    switch (state_) {
    case State::Escape:
    case State::EscapeTail:
    case State::Control:
    case State::String:
    case State::StringEscape:
        bump(leftOut_.unknownSequences);
        break;
    case State::RecordGlyphEscape:
        print(ESCAPE_BYTE);
        break;
    default:
        break;
    }
    giveHeader(DEFAULT_PREFIX);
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
        // The byte after a record's colours is taken raw, so 13 or 26 draws a cell here instead of
        // moving the cursor or ending the picture.
        state_ = byte == ESCAPE_BYTE ? State::RecordGlyphEscape : State::Text;
        if (byte != ESCAPE_BYTE) print(byte);
        break;
    case State::RecordGlyphEscape:
        // A record's glyph 27 is followed by the record's own ESC[0m; ESC and "["
        // opens a sequence instead, as in a file from elsewhere.
        state_ = State::Escape;
        if (byte == ESCAPE_BYTE) {
            print(ESCAPE_BYTE);
        } else {
            takeEscape(byte);
        }
        break;
    case State::Ended:
        break;
    }
}

void ScreenReader::takeText(uint8_t byte) {
    if (byte == ESCAPE_BYTE) {
        state_ = State::Escape;
        return;
    }
    giveHeader(DEFAULT_PREFIX);
    afterPosition_ = false;
    switch (byte) {
    case END_MARK:
        state_ = State::Ended;
        break;
    case '\r':
        col_ = 1;
        wrapPending_ = false;
        break;
    case '\n':
        // A line feed also returns to column 1. Dropping the pending wrap keeps the next glyph
        // from moving down a second row after a full one.
        row_ = farSum(row_, 1);
        col_ = 1;
        wrapPending_ = false;
        break;
    case '\t': {
        // Tab stops stand at columns 9, 17, 25 and so on: from column 10, 9 / 8 * 8 + 9 gives 17.
        // From within the canvas a tab goes no further than the last column.
        const int next = farSum((col_ - 1) / 8 * 8, 9);
        col_ = col_ <= CANVAS_COLS ? std::min(next, CANVAS_COLS) : next;
        break;
    }
    default:
        print(byte);
        break;
    }
}

void ScreenReader::takeEscape(uint8_t byte) {
    if (byte == '[') {
        // Only a sequence at the very start can be the header: a glyph or control character before
        // it has already given the default one.
        if (header_ == Header::Unread) header_ = Header::Reading;
        startControl();
        state_ = State::Control;
        return;
    }
    giveHeader(DEFAULT_PREFIX);
    afterPosition_ = false;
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
    // Codes act on this copy, which runControl takes over only for a valid m sequence; a dropped
    // one leaves the drawing colours alone.
    pending_ = rendition_;
}

void ScreenReader::takeControl(uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
        // Below FAR / 10, which is 1677721, one more digit gives at most 16777209, still under
        // FAR; from there on the number sticks at FAR.
        current_ = current_ >= FAR / 10 ? FAR : current_ * 10 + (byte - '0');
        currentHasDigits_ = true;
    } else if (byte == ';') {
        endParameter();
    } else if ((byte >= 0x3A && byte <= 0x3F) || (byte >= 0x20 && byte <= 0x2F)) {
        unusual_ = true; // private markers, sub-parameters, intermediates
    } else if (byte >= 0x40 && byte <= 0x7E) {
        // No semicolon follows the last parameter, so the final byte closes it. Even ESC [ m thus
        // has one parameter, an empty one, and parameters_[0] is set whenever runControl runs.
        endParameter();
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

// An empty parameter is kept as -1 (its default), and reads as 0 in a rendition.
void ScreenReader::endParameter() {
    const int value = currentHasDigits_ ? current_ : -1;
    const int code = std::max(value, 0);
    if (parameterCount_ < KEPT_PARAMETERS) parameters_[parameterCount_] = value;
    // Runs before the final byte is known, so a cursor position marks pending_ too, without
    // effect. Codes beyond KEPT_PARAMETERS still count here.
    applyRenditionCode(code);
    // Collects the header as text: 0;1;44 becomes ;1;44, to be put after DEFAULT_PREFIX. Once a
    // code does not fit, the text is freed, though the sequence can still set colours.
    if (header_ == Header::Reading && headerCodesOk_) {
        headerCodesOk_ = isHeaderCode(code);
        // The prefix starts with the reset; a leading 0 is that reset.
        if (headerCodesOk_ && !(parameterCount_ == 0 && code == 0))
            headerText_ += ';' + std::to_string(code);
        if (headerText_.size() > MAX_HEADER_TEXT) headerCodesOk_ = false;
        if (!headerCodesOk_) std::string{}.swap(headerText_);
    }
    if (parameterCount_ < FAR) ++parameterCount_;
    current_ = 0;
    currentHasDigits_ = false;
}

// Bold is held apart from the bright colour codes: 1 then 31 stays bright red, while 91 then 31
// ends as plain red.
void ScreenReader::applyRenditionCode(int code) {
    Rendition& r = pending_;
    if (code >= 30 && code <= 37) {
        r.fg = pcColour(code - 30);
        r.brightFg = false;
    } else if (code >= 40 && code <= 47) {
        r.bg = pcColour(code - 40);
        r.brightBg = false;
    } else if (code >= 90 && code <= 97) {
        r.fg = pcColour(code - 90);
        r.brightFg = true;
    } else if (code >= 100 && code <= 107) {
        r.bg = pcColour(code - 100);
        r.brightBg = true;
    } else {
        switch (code) {
        case 0:
            r = Rendition{};
            break;
        case 1:
            r.bold = true;
            break;
        case 5:
            r.blink = true;
            break;
        case 7:
            r.reverse = true;
            break;
        case 22:
            r.bold = false;
            break;
        case 25:
            r.blink = false;
            break;
        case 27:
            r.reverse = false;
            break;
        case 39:
            r.fg = 7;
            r.brightFg = false;
            break;
        case 49:
            r.bg = 0;
            r.brightBg = false;
            break;
        default:
            // One unknown code drops the whole sequence in runControl. In 38;5;9 that keeps the 5
            // from being taken for blink.
            renditionBad_ = true;
            break;
        }
    }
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
        // Must come before runErase: eraseRange then finds the background equal to the screen's
        // and leaves the cells unwritten instead of filling them with blanks.
        screenBg_ = rendition_.bg;
        giveHeader(DEFAULT_PREFIX + headerText_);
    } else {
        giveHeader(DEFAULT_PREFIX);
    }
    if (unusual_) return skipSequence();
    const bool single = parameterCount_ == 1;
    switch (final) {
    case 'm':
        if (renditionBad_) return skipSequence();
        rendition_ = pending_;
        if (wasPosition) {
            // The record's form: background, then bold and foreground, then blink.
            const int* p = parameters_;
            int i = 1;
            // i walks the codes and must end exactly at parameterCount_. For 44;1;33 the count is
            // 3: the 1 moves i to 2, 33 fits, i ends at 3, and the next byte is a raw glyph. 33;44
            // fails at p[0] and only sets colours.
            bool record = parameterCount_ >= 2 && parameterCount_ <= 4 && p[0] >= 40 && p[0] <= 47;
            if (record && p[i] == 1) ++i;
            record = record && i < parameterCount_ && p[i] >= 30 && p[i] <= 37;
            if (record && ++i < parameterCount_ && p[i] == 5) ++i;
            if (record && i == parameterCount_) state_ = State::RecordGlyph;
        }
        return;
    case 'H':
    case 'f':
        if (parameterCount_ > 2) return skipSequence();
        row_ = parameter(0, 1);
        col_ = parameter(1, 1);
        wrapPending_ = false;
        afterPosition_ = final == 'H' && parameterCount_ == 2;
        return;
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
        if (!single) return skipSequence();
        // Up and left stop at 1; down and right may leave the canvas, so that putCell can record
        // how far out a glyph lies.
        const int n = parameter(0, 1);
        if (final == 'A') row_ = std::max(1, row_ - n);
        if (final == 'B') row_ = farSum(row_, n);
        if (final == 'C') col_ = farSum(col_, n);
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

void ScreenReader::runErase(uint8_t final, int mode) {
    if (final == 'K') {
        eraseRange(row_, mode == 0 ? col_ : 1, mode == 1 ? col_ : CANVAS_COLS);
        return;
    }
    // row_ can be as large as FAR. One row past the canvas is enough for mode 1 to clear all
    // canvas rows, and it keeps the loop short.
    const int lastRow = std::min(row_, CANVAS_ROWS + 1);
    if (mode == 0) {
        eraseRange(row_, col_, CANVAS_COLS);
        for (int r = lastRow + 1; r <= CANVAS_ROWS; ++r) eraseRange(r, 1, CANVAS_COLS);
    } else {
        const int last = mode == 1 ? lastRow - 1 : CANVAS_ROWS;
        for (int r = 1; r <= last; ++r) eraseRange(r, 1, CANVAS_COLS);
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

// The wrap waits for the next glyph, so a full last row adds no row below it. Glyphs that a cursor
// move placed beyond the last column do not wrap but run on to the right.
void ScreenReader::print(uint8_t glyph) {
    giveHeader(DEFAULT_PREFIX);
    afterPosition_ = false;
    if (wrapPending_) {
        row_ = farSum(row_, 1);
        col_ = 1;
        wrapPending_ = false;
    }
    putCell(row_, col_, glyph == 0 ? BLANK : glyph);
    if (col_ == CANVAS_COLS) {
        wrapPending_ = true;
    } else {
        col_ = farSum(col_, 1);
    }
}

void ScreenReader::putCell(int row, int col, uint8_t glyph) {
    // Records the farthest row and column, not the number of glyphs lost: one three rows below the
    // canvas gives 3. The return that follows also keeps the index into written_ in range.
    if (row > CANVAS_ROWS) leftOut_.rowsBelow = std::max(leftOut_.rowsBelow, row - CANVAS_ROWS);
    if (col > CANVAS_COLS)
        leftOut_.columnsBeyond = std::max(leftOut_.columnsBeyond, col - CANVAS_COLS);
    if (row > CANVAS_ROWS || col > CANVAS_COLS) return;
    const Rendition& r = rendition_;
    int fg = r.fg + (r.bold || r.brightFg ? 8 : 0);
    int bg = r.bg + (r.brightBg ? 8 : 0);
    // Reverse swaps the colours as they are, bright ones included.
    if (r.reverse) std::swap(fg, bg);
    // Backgrounds go out as 0 to 7. Bold white on black, reversed, has fg 0 and bg 15: it is
    // written with bg 7 and counted.
    if (bg >= 8) {
        bg -= 8;
        bump(leftOut_.brightBackgrounds);
    }
    written_.set(size_t((row - 1) * CANVAS_COLS + col - 1));
    sink_.writeCell({row, col, glyph, fg, bg, r.blink});
}

// Erased cells take the current background. Where that is the screen's own, the
// cell goes back to never written, which shows it; elsewhere it becomes a blank
// in the current colours, as typing one would.
void ScreenReader::eraseRange(int row, int fromCol, int toCol) {
    if (row < 1 || row > CANVAS_ROWS) return;
    fromCol = std::max(fromCol, 1);
    toCol = std::min(toCol, CANVAS_COLS);
    // With a bright background or reverse, the colour shown is not rendition_.bg, so comparing
    // that alone would unwrite cells that need a coloured blank.
    const bool unwrite = rendition_.bg == screenBg_ && !rendition_.brightBg && !rendition_.reverse;
    for (int col = fromCol; col <= toCol; ++col) {
        const size_t index = size_t((row - 1) * CANVAS_COLS + col - 1);
        if (!unwrite) {
            putCell(row, col, BLANK);
        } else if (written_.test(index)) {
            written_.reset(index);
            sink_.eraseCell(row, col);
        }
    }
}

// The first call settles the header and later ones do nothing, so callers need not check. print
// and runControl call it before a cell changes, which gives the sink its header first.
void ScreenReader::giveHeader(const std::string& prefix) {
    if (header_ == Header::Given) return;
    header_ = Header::Given;
    sink_.header(prefix);
    std::string{}.swap(headerText_);
}
