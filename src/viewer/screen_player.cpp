/*
 * Turns cells into terminal bytes. Spans arrive through writeSpan and eraseSpan, wait in a ring of
 * rows, and leave in row order through playUpTo, which gives each row to playRow or, in the line
 * layout, writeLine. Both append to out_, which flushOutput passes on in large chunks. header has
 * to come before the spans, as it queues the erase and sets the background that later rows use;
 * finish comes last and plays what the ring still holds. The free functions at the end run this
 * sequence for a whole screen or file.
 */
#include "viewer/screen_player.h"

#include <algorithm>
#include <cstring>

#include "cell/style.h"
#include "console/cp437.h"
#include "format/ansi_codes.h"

namespace {

// The UTF-8 form of every code, worked out once.
struct Utf8Glyphs {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<uint8_t, 256> length{};
    Utf8Glyphs() {
        for (size_t code = 0; code < 256; ++code) {
            std::string s;
            appendUtf8(s, cp437ToUnicode(uint8_t(code)));
            std::copy(s.begin(), s.end(), bytes[code].begin());
            length[code] = uint8_t(s.size());
        }
    }
};

const Utf8Glyphs& utf8Glyphs() {
    static const Utf8Glyphs glyphs;
    return glyphs;
}

std::string foregroundCode(int fg, TerminalColours colours) {
    return colours == TerminalColours::Eight ? sgrForeground(fg) : sgrBrightForeground(fg);
}

// The rendition of every colour pair and blink, as the records write it; also in
// blocks of a fixed size, which a row's buffer takes whole at a cost of one move,
// and from a reset, for a line that changes renditions without a reset between.
constexpr size_t RENDITION_BLOCK = 16;
struct Renditions {
    std::string text[16][8][2];
    // The constructor copies text in here unchecked, so a rendition must fit the block:
    // ESC[44;97;5m takes 10 of the 16 bytes.
    std::array<char, RENDITION_BLOCK> block[16][8][2] = {};
    std::string fromReset[16][8][2];
    explicit Renditions(TerminalColours colours) {
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                for (int blink = 0; blink < 2; ++blink) {
                    std::string& t = text[fg][bg][blink];
                    t = "\x1b[" + sgrBackground(bg) + ';' + foregroundCode(fg, colours) +
                        (blink ? ";5m" : "m");
                    std::copy(t.begin(), t.end(), block[fg][bg][blink].begin());
                    // ESC[44;97m becomes ESC[0;44;97m. Without the 0, blink or bold from the
                    // rendition before would stay on.
                    fromReset[fg][bg][blink] = "\x1b[0;" + t.substr(2);
                }
    }
};

// Both tables last until the program ends, so writeLine may keep pointers to their strings.
const Renditions& renditions(TerminalColours colours) {
    static const Renditions eight(TerminalColours::Eight), sixteen(TerminalColours::Sixteen);
    return colours == TerminalColours::Eight ? eight : sixteen;
}

constexpr size_t OUTPUT_CHUNK = 1 << 18;
constexpr std::string_view CELL_END = "\x1b[0m";
const std::string RESET{CELL_END};

} // namespace

ScreenPlayer::ScreenPlayer(TerminalColours colours, Output output, PlayLayout layout)
    : colours_(colours), output_(std::move(output)), layout_(layout) {}

// Only the background of the header shows (through the erase); its foreground and
// bold never reach a cell, as every cell sets its own colours.
void ScreenPlayer::header(const std::string& prefix) {
    screenRendition_ = screenRenditionOf(prefix);
    screenFilled_ = prefixBackground(prefix) >= 0;
    if (layout_ == PlayLayout::Screen) out_ += screenRendition_ + "\x1b[2J";
}

// Rows TALL_ROWS_MAX apart share a slot, so the earlier one must be played and cleared before the
// later one is stored.
size_t ScreenPlayer::slot(int row) {
    return size_t((row - 1) % TALL_ROWS_MAX);
}

void ScreenPlayer::writeSpan(int row, int col, std::string_view glyphs, Style colour) {
    if (row < base_) return;
    // Moves the window just far enough to make row its last. For row = base_ + TALL_ROWS_MAX that
    // plays one row, base_, and frees the slot needed.
    if (row >= base_ + TALL_ROWS_MAX) playUpTo(row - TALL_ROWS_MAX);
    const size_t at = slot(row);
    if (at >= rows_.size()) {
        rows_.resize(at + 1);
        used_.resize(at + 1);
    }
    used_[at] = true;
    lowest_ = std::max(lowest_, row);
    // Taken after the resize, which may move the rows. Nothing here clips the span, so it has to
    // end by the last column.
    CanvasCell* cell = &rows_[at][size_t(col - 1)];
    for (const char glyph : glyphs) *cell++ = {uint8_t(glyph), colour};
}

// Both columns are inclusive: 3 to 5 resets indexes 2, 3 and 4. The row stays in use and lowest_
// stays put, so an erased bottom row is still played.
void ScreenPlayer::eraseSpan(int row, int fromCol, int toCol) {
    if (row < base_ || row >= base_ + TALL_ROWS_MAX) return;
    const size_t at = slot(row);
    if (at >= rows_.size() || !used_[at]) return;
    std::fill(rows_[at].begin() + (fromCol - 1), rows_[at].begin() + toCol, CanvasCell{});
}

// Rows without cells are played too, since below the canvas each row needs its line feed, and in a
// copy its CR LF. A lastRow before base_ does nothing.
void ScreenPlayer::playUpTo(int lastRow) {
    static const Row EMPTY{};
    for (; base_ <= lastRow; ++base_) {
        const size_t at = slot(base_);
        const bool used = at < used_.size() && used_[at];
        playRow(base_, used ? rows_[at] : EMPTY);
        if (used) {
            // Cleared for the next row in this slot, which would otherwise show the old cells.
            rows_[at] = Row{};
            used_[at] = false;
        }
        if (out_.size() >= OUTPUT_CHUNK) flushOutput();
    }
}

// Rows 1-23 by position; below them, a line feed to each row (the terminal
// scrolls), then its cells from the start of the line. A row is built in a buffer
// of its own, the longest a row can take.
void ScreenPlayer::playRow(int row, const Row& cells) {
    if (layout_ == PlayLayout::Lines) return writeLine(cells);
    const bool below = row > CANVAS_ROWS;
    // Positioned cells can leave the cursor anywhere, so it goes to row 23 before the first line
    // feed.
    if (row == CANVAS_ROWS + 1) out_ += "\x1b[23;1H";
    if (below) {
        out_ += screenRendition_;
        out_ += "\r\n";
        cursorCol_ = 1;
    }
    constexpr size_t MOST_PER_CELL = 48; // position, rendition, glyph, reset
    // Enough even with whole blocks counted: ESC[23;80H is 8 bytes, the rendition 16, the glyph 4
    // and the reset 4, together 32 of 48.
    char line[CANVAS_COLS * MOST_PER_CELL];
    char* at = line;
    const auto put = [&at](std::string_view bytes) {
        at = std::copy(bytes.begin(), bytes.end(), at);
    };
    const auto number = [&at](int n) {
        if (n >= 10) *at++ = char('0' + n / 10);
        *at++ = char('0' + n % 10);
    };
    const Utf8Glyphs& utf8 = utf8Glyphs();
    const Renditions& sgr = renditions(colours_);
    for (int col = 1; col <= CANVAS_COLS; ++col) {
        const CanvasCell& c = cells[size_t(col - 1)];
        if (!c.written()) continue;
        if (!below) {
            put("\x1b[");
            number(row);
            *at++ = ';';
            number(col);
            *at++ = 'H';
        } else if (cursorCol_ != col) {
            *at++ = '\r';
            // Column 5 gives CR and ESC[4C. Column 1 takes the CR alone, because terminals read a
            // move by 0 as a move by 1.
            if (col > 1) {
                put("\x1b[");
                number(col - 1);
                *at++ = 'C';
            }
        }
        // Whole blocks, then the cursor steps back over what they hold beyond the
        // text: a row's buffer has room for the overshoot.
        const int blink = c.style.blink() ? 1 : 0;
        std::memcpy(at, sgr.block[c.style.fg()][c.style.bg()][blink].data(), RENDITION_BLOCK);
        at += sgr.text[c.style.fg()][c.style.bg()][blink].size();
        std::memcpy(at, utf8.bytes[c.glyph].data(), 4);
        at += utf8.length[c.glyph];
        std::memcpy(at, CELL_END.data(), 4);
        at += 4;
        cursorCol_ = col + 1;
    }
    out_.append(line, size_t(at - line));
}

// A cell never written shows the screen's background; a line starts and ends reset.
void ScreenPlayer::writeLine(const Row& cells) {
    int last = CANVAS_COLS;
    if (!screenFilled_)
        while (last > 0 && !cells[size_t(last - 1)].written()) --last;
    const Utf8Glyphs& utf8 = utf8Glyphs();
    const Renditions& sgr = renditions(colours_);
    const std::string* now = &RESET;
    for (int col = 1; col <= last; ++col) {
        const CanvasCell& c = cells[size_t(col - 1)];
        const std::string* wanted =
            c.written() ? &sgr.fromReset[c.style.fg()][c.style.bg()][c.style.blink() ? 1 : 0]
                        : &screenRendition_;
        // Compares the text, not the pointers: without a header background screenRendition_ equals
        // RESET, so a gap at the start of a row adds only spaces.
        if (*wanted != *now) out_ += *(now = wanted);
        if (c.written())
            out_.append(utf8.bytes[c.glyph].data(), utf8.length[c.glyph]);
        else
            out_ += ' ';
    }
    if (*now != RESET) out_ += RESET;
    out_ += "\r\n";
}

void ScreenPlayer::finish() {
    if (layout_ == PlayLayout::Lines) {
        playUpTo(screenFilled_ ? std::max(lowest_, CANVAS_ROWS) : lowest_);
    } else {
        playUpTo(std::max(lowest_, CANVAS_ROWS));
        // base_ is now one past the last row played: 24 if the drawing ended on the canvas, 25 or
        // more if it went below, where the cursor is already on the last row.
        out_ += base_ > CANVAS_ROWS + 1 ? TALL_PLAYBACK_TAIL : PLAYBACK_TAIL;
    }
    flushOutput();
}

void ScreenPlayer::flushOutput() {
    if (out_.empty()) return;
    // The view points into out_, cleared right after, so the receiver must use or copy the bytes
    // before it returns.
    output_(out_);
    out_.clear();
}

std::string screenRenditionOf(const std::string& prefix) {
    const int bg = prefixBackground(prefix);
    std::string rendition = "\x1b[0";
    if (bg >= 0) rendition += ";" + sgrBackground(bg);
    return rendition + "m";
}

void appendCells(std::string& out, std::string_view glyphs, Style colour, TerminalColours colours) {
    const Utf8Glyphs& utf8 = utf8Glyphs();
    // This form has no reset in front, so the attributes must be off where the run begins.
    out += renditions(colours).text[colour.fg()][colour.bg()][colour.blink() ? 1 : 0];
    for (const char glyph : glyphs) {
        const auto code = uint8_t(glyph == 0 ? ' ' : glyph);
        out.append(utf8.bytes[code].data(), utf8.length[code]);
    }
    out += CELL_END;
}

std::string playScreen(const LoadedScreen& screen, TerminalColours colours) {
    std::string out;
    ScreenPlayer player(colours, [&out](std::string_view bytes) { out += bytes; });
    player.header(screen.prefix);
    for (int row = 1; row <= CANVAS_ROWS; ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            const CanvasCell& c = screen.at(row, col);
            const char glyph = char(c.glyph);
            if (c.written()) player.writeSpan(row, col, {&glyph, 1}, c.style);
        }
    }
    player.finish();
    return out;
}

std::string playScreen(std::string_view file, TerminalColours colours, WrapMode wrap) {
    std::string out;
    ScreenPlayer player(colours, [&out](std::string_view bytes) { out += bytes; });
    ScreenReader reader(player, {TALL_ROWS_MAX, wrap, true});
    reader.feed(file);
    // Comes before the player's finish, after which a cell for a played row would be dropped.
    reader.finish();
    player.finish();
    return out;
}

std::string screenAsLines(std::string_view file, WrapMode wrap) {
    std::string out;
    ScreenPlayer player(
        LINES_COLOURS, [&out](std::string_view bytes) { out += bytes; }, PlayLayout::Lines);
    ScreenReader reader(player, {TALL_ROWS_MAX, wrap, true});
    reader.feed(file);
    reader.finish();
    player.finish();
    return out;
}
