#include "console/terminal_writer.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <utility>

namespace {

// Terminal colour numbers put red in bit 0, the PC blue.
constexpr int TERMINAL_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::size_t cellIndex(int row, int col) {
    return std::size_t((row - 1) * SCREEN_COLS + (col - 1));
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

void keepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

// The parameters of the first "ESC [ ... m" in s, and where it starts and ends.
struct SgrSpan {
    std::size_t begin = std::string::npos, end = 0;
    std::string_view params;
};

SgrSpan findSgr(std::string_view s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != '\x1b' || s[i + 1] != '[') continue;
        std::size_t j = i + 2;
        while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' || s[j] == ':')) ++j;
        if (j < s.size() && s[j] == 'm') return {i, j + 1, s.substr(i + 2, j - i - 2)};
    }
    return {};
}

} // namespace

std::string mergeRenditions(const std::vector<std::string>& pieces) {
    if (pieces.size() == 1) return pieces.front();
    std::string before, params, after;
    for (const auto& piece : pieces) {
        SgrSpan sgr = findSgr(piece);
        if (sgr.begin == std::string::npos) {
            before += piece;
            continue;
        }
        before.append(piece, 0, sgr.begin);
        if (!params.empty()) params += ';';
        params += sgr.params.empty() ? std::string_view("0") : sgr.params;
        after.append(piece, sgr.end);
    }
    if (params.empty()) return before + after;
    return before + "\x1b[" + params + "m" + after;
}

TerminalWriter::TerminalWriter(TerminalStrings strings) : s_(std::move(strings)) {
    assert(s_.moveTo);
}

void TerminalWriter::forget() {
    shownValid_ = false;
    renditionValid_ = false;
    row_ = 0;
    wrapPending_ = false;
    cursorState_ = CursorState::Unknown;
}

TerminalWriter::Rendition TerminalWriter::renditionOf(uint8_t attr) const {
    int fg = attr & 0x0f;
    int bg = (attr >> 4) & 0x07;
    Rendition r;
    r.blink = (attr & 0x80) != 0 && !s_.blink.empty();
    switch (s_.colours) {
    case ColourMode::Sixteen:
        r.fg = TERMINAL_COLOUR[fg & 7] + (fg & 8);
        r.bg = TERMINAL_COLOUR[bg];
        break;
    case ColourMode::Eight:
        r.fg = TERMINAL_COLOUR[fg & 7];
        r.bg = TERMINAL_COLOUR[bg];
        r.bold = (fg & 8) != 0;
        break;
    case ColourMode::Monochrome:
        r.bold = (fg & 8) != 0;
        r.reverse = bg != 0 && !s_.reverse.empty();
        break;
    }
    r.bold = r.bold && !s_.bold.empty();
    return r;
}

// Attributes can only be switched off all together (sgr0), which also gives the
// terminal's default colours: then everything wanted is set again.
void TerminalWriter::setRendition(const Rendition& want) {
    if (renditionValid_ && want == rendition_) return;
    Rendition now = rendition_;
    bool reset = !renditionValid_ || (now.bold && !want.bold) || (now.blink && !want.blink) ||
                 (now.reverse && !want.reverse) || (now.fg >= 0 && want.fg < 0) ||
                 (now.bg >= 0 && want.bg < 0);
    std::vector<std::string> pieces;
    if (reset) {
        pieces.push_back(s_.resetRendition);
        now = Rendition{};
    }
    if (want.bold && !now.bold) pieces.push_back(s_.bold);
    if (want.blink && !now.blink) pieces.push_back(s_.blink);
    if (want.reverse && !now.reverse) pieces.push_back(s_.reverse);
    if (want.fg >= 0 && want.fg != now.fg) pieces.push_back(s_.foreground[std::size_t(want.fg)]);
    if (want.bg >= 0 && want.bg != now.bg) pieces.push_back(s_.background[std::size_t(want.bg)]);
    if (!pieces.empty()) out_ += mergeRenditions(pieces);
    rendition_ = want;
    renditionValid_ = true;
}

std::string TerminalWriter::cheapestMove(int row, int col, bool glyphNext) const {
    if (wrapPending_) {
        // The next glyph goes to the start of the next row by itself.
        if (glyphNext && row == row_ + 1 && col == 1 && row <= rows_) return {};
        return s_.moveTo(row, col);
    }
    if (row_ == row && col_ == col) return {};
    std::string best = s_.moveTo(row, col);
    if (row_ == 0) return best;

    std::string vertical;
    if (row > row_ && !s_.lineFeed.empty())
        vertical = repeated(s_.lineFeed, row - row_);
    else if (row < row_ && !s_.up.empty())
        vertical = repeated(s_.up, row_ - row);
    else if (row != row_)
        return best;

    // Horizontal steps on the target row from a column: rewriting the cells between
    // (they are on screen already, so only where they are in the rendition in
    // force), steps right or left, or cuf with a count.
    auto horizontal = [&](int from) -> std::optional<std::string> {
        if (from == col) return std::string();
        std::optional<std::string> h;
        auto consider = [&](std::string way) {
            if (!h || way.size() < h->size()) h = std::move(way);
        };
        if (col < from) {
            if (!s_.left.empty()) consider(repeated(s_.left, from - col));
            return h;
        }
        if (renditionValid_) {
            std::string gap;
            bool same = true;
            for (int c = from; c < col && same; ++c) {
                Cell cell = shown_[cellIndex(row, c)];
                same = renditionOf(cell.attr) == rendition_;
                gap += s_.glyphs[cell.ch];
            }
            if (same) consider(std::move(gap));
        }
        if (s_.rightBy) {
            std::string by = s_.rightBy(col - from);
            if (!by.empty()) consider(std::move(by));
        }
        if (!s_.right.empty()) consider(repeated(s_.right, col - from));
        return h;
    };

    // From the row's start first: of two as short, Enter's CR LF is the plainer.
    if (!s_.carriageReturn.empty()) {
        if (auto fromStart = horizontal(1))
            keepShorter(best, s_.carriageReturn + vertical + *fromStart);
    }
    if (auto step = horizontal(col_)) keepShorter(best, vertical + *step);
    return best;
}

void TerminalWriter::moveTo(int row, int col, bool glyphNext) {
    out_ += cheapestMove(row, col, glyphNext);
    row_ = row;
    col_ = col;
    wrapPending_ = false;
}

// Without the late wrap, writing the bottom right cell would scroll the screen.
bool TerminalWriter::skipsCell(int row, int col) const {
    return s_.autoMargins && !s_.lateWrap && row == rows_ && col == cols_;
}

void TerminalWriter::writeCell(int row, int col, Cell cell) {
    moveTo(row, col, true);
    setRendition(renditionOf(cell.attr));
    out_ += s_.glyphs[cell.ch];
    shown_[cellIndex(row, col)] = cell;
    if (col < cols_) {
        col_ = col + 1;
    } else if (!s_.autoMargins) {
        col_ = col;
    } else if (s_.lateWrap) {
        wrapPending_ = true;
    } else {
        row_ = row + 1;
        col_ = 1;
    }
}

// A row that ends in blanks of one colour is finished with el when that is
// shorter than writing the blanks that changed. An erased cell has the terminal's
// default foreground, which a blank does not show; it must not need reverse video,
// and without bce it must be in the terminal's default colours.
bool TerminalWriter::clearsRest(const PageCells& page, int row, int col, bool all) {
    if (s_.clearToEnd.empty()) return false;
    Cell first = page[cellIndex(row, col)];
    if (s_.glyphs[first.ch] != " ") return false;
    Rendition r = renditionOf(first.attr);
    if (r.reverse || (!s_.backgroundErase && r.bg >= 0)) return false;
    // In a wider window el would also colour the blank columns beyond the page.
    if (cols_ > SCREEN_COLS && r.bg >= 0) return false;
    int cols = std::min(SCREEN_COLS, cols_);
    int changed = 0;
    for (int c = col; c <= cols; ++c) {
        Cell cell = page[cellIndex(row, c)];
        Rendition other = renditionOf(cell.attr);
        if (s_.glyphs[cell.ch] != " " || other.bg != r.bg || other.reverse) return false;
        if (all || shown_[cellIndex(row, c)] != cell) ++changed;
    }
    if (std::size_t(changed) <= s_.clearToEnd.size()) return false;
    moveTo(row, col);
    setRendition(r);
    out_ += s_.clearToEnd;
    for (int c = col; c <= cols; ++c) shown_[cellIndex(row, c)] = page[cellIndex(row, c)];
    return true;
}

void TerminalWriter::repaintStart(ScreenSize size) {
    rows_ = size.rows;
    cols_ = size.cols;
    renditionValid_ = false;
    setRendition(Rendition{});
    out_ += s_.clear;
    row_ = 1;
    col_ = 1;
    wrapPending_ = false;
}

void TerminalWriter::frame(const PageCells& page, const CursorView& cursor, ScreenSize size) {
    bool all = !shownValid_ || size.rows != rows_ || size.cols != cols_;
    if (all) repaintStart(size);
    int rows = std::min(SCREEN_ROWS, size.rows);
    int cols = std::min(SCREEN_COLS, size.cols);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            Cell cell = page[cellIndex(r, c)];
            if (!all && shown_[cellIndex(r, c)] == cell) continue;
            if (skipsCell(r, c)) continue;
            if (clearsRest(page, r, c, all)) break;
            writeCell(r, c, cell);
        }
    }
    shownValid_ = true;
    setCursor(cursor);
}

void TerminalWriter::setCursor(const CursorView& cursor) {
    // Also a hidden cursor goes to its mark: where it is shows in a terminal's
    // status and to screen readers.
    moveTo(std::clamp(cursor.row, 1, std::max(1, rows_)),
           std::clamp(cursor.col, 1, std::max(1, cols_)));
    if (!cursor.visible) {
        if (cursorState_ != CursorState::Hidden) out_ += s_.cursorHidden;
        cursorState_ = CursorState::Hidden;
        return;
    }
    CursorState want = cursor.firstLine <= 2 ? CursorState::Block : CursorState::Underline;
    if (want == cursorState_) return;
    bool wasShown = cursorState_ == CursorState::Block || cursorState_ == CursorState::Underline;
    // Showing goes through the normal cursor first: on some terminals "very
    // visible" alone does not undo "invisible", and only cnorm undoes cvvis.
    if (!wasShown || s_.blockShape.empty()) out_ += s_.cursorNormal;
    const std::string& shape = want == CursorState::Block ? s_.blockShape : s_.underlineShape;
    if (!shape.empty())
        out_ += shape;
    else if (want == CursorState::Block)
        out_ += s_.cursorVeryVisible;
    cursorState_ = want;
}

void TerminalWriter::message(std::string_view text, ScreenSize size) {
    rows_ = size.rows;
    cols_ = size.cols;
    renditionValid_ = false;
    setRendition(Rendition{});
    out_ += s_.clear;
    if (cursorState_ != CursorState::Hidden) out_ += s_.cursorHidden;
    cursorState_ = CursorState::Hidden;
    std::size_t width = std::size_t(std::max(1, size.cols));
    int row = 1;
    std::size_t pos = 0;
    while (pos < text.size() && row <= size.rows) {
        std::string_view rest = text.substr(pos);
        std::size_t len = rest.size();
        if (len > width) {
            std::size_t cut = rest.rfind(' ', width);
            len = cut == std::string_view::npos || cut == 0 ? width : cut;
        }
        out_ += s_.moveTo(row++, 1);
        out_.append(rest.substr(0, len));
        pos += len;
        while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    shownValid_ = false;
    row_ = 0;
}

void TerminalWriter::ringBell() {
    out_ += s_.bell;
}

void TerminalWriter::leave() {
    out_ += s_.resetRendition;
    out_ += s_.cursorNormal;
    renditionValid_ = false;
    cursorState_ = CursorState::Unknown;
}

std::string TerminalWriter::take() {
    return std::exchange(out_, std::string());
}
