// A small terminal emulator for replaying what the editor sends: the part of an
// xterm that the terminal writer and the benchmarks' shortest sequences use (cursor
// motion, tabs at every eighth column, erasing with the background colour erase,
// repeating, SGR renditions, auto-margins with the late wrap, the scroll region with
// index, reverse index, SU/SD and inserted and deleted lines), the questions a
// program asks the terminal (the cursor's position, DECRQM), which change nothing, and
// the modes an earlier program may leave behind (autowrap off, insert mode, line
// drawing designated in G0 or G1), so that tests and benchmarks can read back the
// screen the bytes make. Sequences it does not know are counted in `unknown`.
//
// It answers as a terminal does (in `answers`): the cursor's position (DSR 6) and
// its private modes (DECRQM). Repeating is xterm's by default: any glyph, wrapping
// at the row's end as written glyphs do; `repeatsUtf8` and `repeatWraps` off make it
// tmux's (3.3), which repeats ASCII only and no further than the row's end. As in
// both, any control between a glyph and the repeat leaves nothing to repeat.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Bytes go in through `feed` and come out as a grid of cells, a cursor and a set of modes that a
// test can read directly. `step` is a state machine: plain bytes go to `ground` and end in `put`,
// while the bytes of a CSI sequence gather in `seq_` until the final byte hands them to `csi`.
// `put`, the erasing and the scrolling all work on the same cells, cursor and pen, so the order of
// the bytes decides the result. A late wrap may be pending between two glyphs, and most cursor
// movements have to cancel it.
struct VtCell {
    std::string text = " ";
    int fg = -1; // SGR colour number 0-15; -1 the default
    int bg = -1;
    bool bold = false, blink = false, reverse = false;
    bool operator==(const VtCell&) const = default;
};

class VtScreen {
  public:
    explicit VtScreen(int rows = 25, int cols = 80)
        : rows_(rows), cols_(cols), cells_(std::size_t(rows * cols)) {
        tabStops.assign(std::size_t(cols + 1), false);
        for (int c = 9; c <= cols; c += 8) tabStops[std::size_t(c)] = true;
    }

    // A bottom of 0 stands for the last row, so a new screen scrolls as a whole before any region
    // is set.
    int regionBottom() const { return bottom == 0 ? rows_ : bottom; }

    int row = 1, col = 1; // the cursor, 1-based
    bool cursorVisible = true;
    int top = 1, bottom = 0; // the scroll region; 0 the last row
    bool autowrap = true, insertMode = false;
    bool bce = true; // erased cells take the pen's background (else the default)
    bool lineDrawing[2] = {false, false}; // G0 and G1 hold DEC line drawing
    int shifted = 0;                      // the set in use: 0 (SI) or 1 (SO)
    VtCell pen;                           // the rendition in force (text unused)
    int unknown = 0;                      // sequences not understood
    bool repeatsUtf8 = true, repeatWraps = true;
    std::string answers;             // what the terminal sent back, for the program to read
    bool answersModes = true;        // DECRQM is answered (0 for a mode it does not know)
    int synchronizedOutput = 0;      // its answer for mode 2026: 0 not known, 2 reset
    std::vector<bool> tabStops = {}; // by column (1-based); every 8 until set otherwise
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // The last column was just written and the next glyph goes to the next row.
    bool wrapPending() const { return wrapPending_; }

    // Both numbers are 1-based and not checked here, so the caller keeps them within 1..rows and
    // 1..cols.
    const VtCell& at(int r, int c) const { return cells_[index(r, c)]; }

    // The parser's state lives in members, so an escape sequence or a UTF-8 glyph may be split
    // between two calls.
    void feed(std::string_view bytes) {
        for (char ch : bytes) step(static_cast<unsigned char>(ch));
    }

    // The text of row r, trailing blanks kept.
    std::string rowText(int r) const {
        std::string out;
        for (int c = 1; c <= cols_; ++c) out += at(r, c).text;
        return out;
    }

  private:
    int rows_, cols_;
    std::vector<VtCell> cells_;
    // Set when a glyph fills the last column with autowrap on. On 80 columns the 80th glyph leaves
    // `col` at 80, and only the 81st moves to column 1 of the next row.
    bool wrapPending_ = false;
    enum class State { Ground, Escape, Charset, Csi } state_ = State::Ground;
    int charsetSlot_ = 0;
    // The bytes between `ESC [` and the final byte, a leading `?` included; `csi` and `setMode`
    // look at that mark to tell private sequences apart.
    std::string seq_;
    std::string last_; // the last glyph written, for REP
    std::string utf8_;
    std::size_t utf8Need_ = 0;

    // Row-major offset from 1-based positions: on 80 columns, row 2, column 3 is 80 + 2 = 82.
    std::size_t index(int r, int c) const { return std::size_t((r - 1) * cols_ + (c - 1)); }

    void step(unsigned char ch) {
        switch (state_) {
        case State::Ground:
            ground(ch);
            break;
        case State::Escape:
            if (ch == '[') {
                state_ = State::Csi;
                seq_.clear();
            } else if (ch == '(' || ch == ')') {
                last_.clear();
                state_ = State::Charset;
                charsetSlot_ = ch == '(' ? 0 : 1;
            } else {
                last_.clear();
                if (ch == 'D')
                    index();
                else if (ch == 'H')
                    tabStops[std::size_t(col)] = true;
                else if (ch == 'M')
                    reverseIndex();
                else if (ch != '=' && ch != '>' && ch != '7' && ch != '8')
                    ++unknown;
                state_ = State::Ground;
            }
            break;
        case State::Charset:
            lineDrawing[charsetSlot_] = ch == '0';
            if (ch != '0' && ch != 'B') ++unknown;
            state_ = State::Ground;
            break;
        case State::Csi:
            if (ch >= 0x40 && ch <= 0x7e) {
                csi(char(ch));
                state_ = State::Ground;
            } else {
                seq_ += char(ch);
            }
            break;
        }
    }

    void ground(unsigned char ch) {
        if (utf8Need_ > 0) {
            utf8_ += char(ch);
            if (--utf8Need_ == 0) put(utf8_);
            return;
        }
        if (ch < 32 && ch != 0x1b) last_.clear();
        if (ch == 0x1b) {
            state_ = State::Escape;
        } else if (ch == '\t') {
            tab();
        } else if (ch == '\r') {
            col = 1;
            wrapPending_ = false;
        } else if (ch == '\n') {
            index();
        } else if (ch == '\b') {
            if (col > 1) --col;
            wrapPending_ = false;
        } else if (ch == 0x0f || ch == 0x0e) {
            shifted = ch == 0x0e ? 1 : 0;
        } else if (ch == 7) {
        } else if (ch < 32) {
            ++unknown;
        } else if (ch < 0x80) {
            put(lineDrawing[shifted] && ch >= 0x60 && ch < 0x7f ? lineGlyph(ch)
                                                                : std::string(1, char(ch)));
        } else {
            utf8_ = std::string(1, char(ch));
            utf8Need_ = ch >= 0xf0 ? 3 : ch >= 0xe0 ? 2 : 1;
        }
    }

    // DEC line drawing for 0x60-0x7e, as xterm shows it.
    static std::string lineGlyph(unsigned char ch) {
        static const char* const table[] = {"◆", "▒", "␉", "␌", "␍", "␊", "°", "±", "␤", "␋", "┘",
                                            "┐", "┌", "└", "┼", "⎺", "⎻", "─", "⎼", "⎽", "├", "┤",
                                            "┴", "┬", "│", "≤", "≥", "π", "≠", "£", "·"};
        return table[ch - 0x60];
    }

    void put(const std::string& text) {
        // The wrap put off by the last column happens now, before the glyph is placed. It may
        // scroll the region, so `row` must not be read earlier.
        if (wrapPending_) {
            wrapPending_ = false;
            col = 1;
            index();
        }
        if (insertMode) {
            // Runs from the right edge to the cursor so that each cell is read before it is
            // overwritten; the cell in the last column drops off.
            for (int c = cols_; c > col; --c) cells_[index(row, c)] = cells_[index(row, c - 1)];
        }
        VtCell cell = pen;
        cell.text = text;
        cells_[index(row, col)] = cell;
        last_ = text;
        // With autowrap off the cursor stays in the last column, and further glyphs overwrite each
        // other there.
        if (col < cols_)
            ++col;
        else if (autowrap)
            wrapPending_ = true;
    }

    // REP: the glyph written last, n times more, as xterm or tmux repeat it.
    void repeat(int n) {
        if (last_.empty() || (!repeatsUtf8 && last_.size() > 1)) return;
        if (!repeatWraps) n = std::min(n, wrapPending_ ? 0 : cols_ - col + 1);
        const std::string glyph = last_;
        for (int i = 0; i < n; ++i) put(glyph);
    }

    // HT: to the next tab stop, or the last column.
    void tab() {
        wrapPending_ = false;
        do ++col;
        while (col < cols_ && !tabStops[std::size_t(col)]);
        col = std::min(col, cols_);
    }

    // DECRPM, CSI ? mode ; value $ y.
    void answerMode(int mode) {
        const int value = mode == 2026 ? synchronizedOutput : mode == 7 ? (autowrap ? 1 : 2) : 0;
        answers += "\x1b[?" + std::to_string(mode) + ";" + std::to_string(value) + "$y";
    }

    VtCell blank() const {
        VtCell b;
        // Only the background is taken over; the pen's foreground, bold, blink and reverse do not
        // reach erased cells.
        if (bce) b.bg = pen.bg;
        return b;
    }

    // Rows from..to (inclusive) of the region moved by n (up when positive), blank
    // rows coming in.
    void shiftRows(int from, int to, int n) {
        if (from > to) return;
        // A count larger than the range is cut to its height, which blanks every row in it: rows
        // 2-4 moved by 9 become a move by 3.
        n = std::clamp(n, -(to - from + 1), to - from + 1);
        if (n > 0) {
            // The copying order follows the direction, so that a source row is read before it is
            // overwritten. Moving rows 2-4 up by 1 takes 3 into 2, then 4 into 3, then blanks 4;
            // moving down has to start at the bottom.
            for (int r = from; r <= to; ++r)
                for (int c = 1; c <= cols_; ++c)
                    cells_[index(r, c)] = r + n <= to ? cells_[index(r + n, c)] : blank();
        } else if (n < 0) {
            for (int r = to; r >= from; --r)
                for (int c = 1; c <= cols_; ++c)
                    cells_[index(r, c)] = r + n >= from ? cells_[index(r + n, c)] : blank();
        }
    }

    // LF and IND: down a row, scrolling the region at its bottom margin.
    void index() {
        wrapPending_ = false;
        // Only the margin itself scrolls. A cursor below the region moves down to the screen's
        // last row and then stays there, scrolling nothing.
        if (row == regionBottom())
            shiftRows(top, regionBottom(), 1);
        else if (row < rows_)
            ++row;
    }

    void reverseIndex() {
        wrapPending_ = false;
        if (row == top)
            shiftRows(top, regionBottom(), -1);
        else if (row > 1)
            --row;
    }

    // The added `;` closes the last number, so the result has at least one entry. An empty body
    // gives the default alone, `5;` gives 5 and the default, and characters other than digits and
    // `;` are skipped.
    std::vector<int> params(int defaultValue) const {
        std::vector<int> out;
        std::string digits;
        std::string body = seq_;
        if (!body.empty() && body[0] == '?') body.erase(0, 1);
        body += ';';
        for (char ch : body) {
            if (ch == ';') {
                out.push_back(digits.empty() ? defaultValue : std::stoi(digits));
                digits.clear();
            } else if (ch >= '0' && ch <= '9') {
                digits += ch;
            }
        }
        return out;
    }

    void erase(int r, int from, int to) {
        for (int c = from; c <= to; ++c) cells_[index(r, c)] = blank();
    }

    void setMode(bool on) {
        bool isPrivate = !seq_.empty() && seq_[0] == '?';
        // One sequence may set several modes: `?12;25h` shows the cursor and passes over 12
        // without counting it as unknown.
        for (int mode : params(0)) {
            if (isPrivate && mode == 25)
                cursorVisible = on;
            else if (isPrivate && mode == 7)
                autowrap = on;
            else if (!isPrivate && mode == 4)
                insertMode = on;
        }
    }

    void csi(char final) {
        bool isPrivate = !seq_.empty() && seq_[0] == '?';
        std::vector<int> p = params(final == 'm' ? 0 : 1);
        int n = p.empty() ? 1 : std::max(1, p[0]);
        wrapPending_ = wrapPending_ && final == 'm';
        if (final != 'b') last_.clear();
        switch (final) {
        case 'H':
        case 'f':
            row = std::clamp(p.size() > 0 ? p[0] : 1, 1, rows_);
            col = std::clamp(p.size() > 1 ? p[1] : 1, 1, cols_);
            break;
        case 'A':
            row = std::max(1, row - n);
            break;
        case 'B':
            row = std::min(rows_, row + n);
            break;
        case 'C':
            col = std::min(cols_, col + n);
            break;
        case 'D':
            col = std::max(1, col - n);
            break;
        case 'G':
        case '`':
            col = std::clamp(n, 1, cols_);
            break;
        case 'd':
            row = std::clamp(n, 1, rows_);
            break;
        case 'Z': // back to the n-th tab stop before
            for (int i = 0; i < n && col > 1; ++i) {
                do --col;
                while (col > 1 && !tabStops[std::size_t(col)]);
            }
            wrapPending_ = false;
            break;
        case 'X':
            erase(row, col, std::min(cols_, col + n - 1));
            break;
        case 'K': {
            int how = params(0)[0];
            erase(row, how == 0 ? col : 1, how == 1 ? col : cols_);
            break;
        }
        case 'J': {
            int how = params(0)[0];
            if (how == 0) erase(row, col, cols_);
            if (how == 1) erase(row, 1, col);
            for (int r = 1; r <= rows_; ++r)
                if (how == 2 || (how == 0 && r > row) || (how == 1 && r < row)) erase(r, 1, cols_);
            break;
        }
        case 'b':
            repeat(n);
            break;
        case 'g':
            if (params(0)[0] == 3) tabStops.assign(tabStops.size(), false);
            if (params(0)[0] == 0) tabStops[std::size_t(col)] = false;
            break;
        case 'n':
            if (params(0)[0] == 6)
                answers += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "R";
            else
                ++unknown;
            break;
        case 'p':
            if (!isPrivate || !seq_.ends_with('$'))
                ++unknown;
            else if (answersModes)
                answerMode(params(0)[0]);
            break;
        case 's': // XTSAVE; the unprivate form (the cursor saved) is not kept here
            if (!isPrivate) ++unknown;
            break;
        case 'r': {
            if (isPrivate) break; // XTRESTORE
            std::vector<int> edges = params(0);
            int t = edges.size() > 0 && edges[0] > 0 ? edges[0] : 1;
            int b = edges.size() > 1 && edges[1] > 0 ? edges[1] : rows_;
            if (t < b && b <= rows_) top = t, bottom = b;
            row = 1, col = 1; // DECSTBM homes the cursor
            break;
        }
        case 'S':
            shiftRows(top, regionBottom(), n);
            break;
        case 'T':
            shiftRows(top, regionBottom(), -n);
            break;
        case 'L':
        case 'M':
            if (row >= top && row <= regionBottom())
                shiftRows(row, regionBottom(), final == 'L' ? -n : n);
            col = 1;
            break;
        case 'm':
            sgr(p);
            break;
        case 'h':
        case 'l':
            setMode(final == 'h');
            break;
        case 'c': // the Linux console's cursor size
            if (!isPrivate) ++unknown;
            break;
        case 't':
        case 'q':
            break;
        default:
            ++unknown;
        }
    }

    void sgr(const std::vector<int>& p) {
        // Parameters apply from left to right, so `0;1;95` clears the pen, then sets bold and
        // foreground 95 - 90 + 8 = 13.
        for (std::size_t i = 0; i < p.size(); ++i) {
            int v = p[i];
            if (v == 0) {
                pen = VtCell{};
            } else if (v == 1) {
                pen.bold = true;
            } else if (v == 5) {
                pen.blink = true;
            } else if (v == 7) {
                pen.reverse = true;
            } else if (v >= 30 && v <= 37) {
                pen.fg = v - 30;
            } else if (v >= 90 && v <= 97) {
                pen.fg = v - 90 + 8;
            } else if (v >= 40 && v <= 47) {
                pen.bg = v - 40;
            } else if (v >= 100 && v <= 107) {
                pen.bg = v - 100 + 8;
            } else if (v == 39) {
                pen.fg = -1;
            } else if (v == 49) {
                pen.bg = -1;
            } else {
                ++unknown;
            }
        }
    }
};

// What a cell looks like: a blank's foreground does not show.
inline VtCell look(VtCell c) {
    if (c.text == " " && !c.reverse) c.fg = -1, c.bold = false;
    return c;
}

// The screen a terminal shows after bytes.
inline VtScreen shown(std::string_view bytes) {
    VtScreen vt;
    vt.feed(bytes);
    return vt;
}
