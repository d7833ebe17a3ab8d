#include "console/terminal_writer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

#include "cell/style.h"

namespace {

// The rows a view of the drawing takes; rows 24 and 25 stay when it scrolls.
constexpr int VIEW_ROWS = SCREEN_ROWS - 2;
// A frame this long is written with the cursor hidden (and inside synchronized
// output): shorter ones are a key's echo, and hiding would double them.
constexpr std::size_t LARGE_FRAME = 512;
// Below this a frame is not worth making a second time from a cleared screen.
constexpr std::size_t REPAINT_WORTH = 64;
// The columns between tab stops, as the editor sets them.
constexpr int TAB_WIDTH = 8;

std::size_t cellIndex(int row, int col) {
    return std::size_t((row - 1) * SCREEN_COLS + (col - 1));
}

std::string orEmpty(const std::function<std::string(int)>& f, int n) {
    return f ? f(n) : std::string();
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

namespace {

// sgr0 without what designates or selects the ASCII set in G0 (ESC ( B, SI), where
// an SGR is left to reset the rendition.
std::string withoutCharsetSwitches(std::string reset) {
    std::string plain = reset;
    for (std::string_view piece : {std::string_view("\x1b(B"), std::string_view("\x0f")})
        for (std::size_t at; (at = plain.find(piece)) != std::string::npos;)
            plain.erase(at, piece.size());
    return findSgr(plain).begin == std::string::npos ? reset : plain;
}

} // namespace

TerminalWriter::TerminalWriter(TerminalStrings strings)
    : s_(std::move(strings)), plainReset_(withoutCharsetSwitches(s_.resetRendition)) {
    assert(s_.moveTo);
    for (int code = 0; code < 256; ++code) {
        renditions_[std::size_t(code)] = renditionOf(uint8_t(code));
        blankGlyph_[std::size_t(code)] = s_.glyphs[std::size_t(code)] == " ";
    }
}

// Counts up to this are kept; beyond, made each time.
constexpr int MEMO_LIMIT = SCREEN_ROWS * SCREEN_COLS;

const std::string& TerminalWriter::Memo::get(const std::function<std::string(int)>& f,
                                             int n) const {
    static const std::string none;
    if (!f) return none;
    if (n < 0 || n >= MEMO_LIMIT) {
        static thread_local std::string scratch;
        scratch = f(n);
        return scratch;
    }
    std::size_t i = std::size_t(n);
    if (i >= known_.size()) {
        known_.resize(i + 1);
        values_.resize(i + 1);
    }
    if (!known_[i]) {
        values_[i] = f(n);
        known_[i] = true;
    }
    return values_[i];
}

const std::string& TerminalWriter::moveString(int row, int col) const {
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS) {
        static thread_local std::string scratch;
        scratch = s_.moveTo(row, col);
        return scratch;
    }
    auto cup = [this](int i) {
        std::string move = s_.moveTo(i / SCREEN_COLS + 1, i % SCREEN_COLS + 1);
        return i == 0 && !s_.home.empty() && s_.home.size() < move.size() ? s_.home : move;
    };
    return moves_.get(cup, (row - 1) * SCREEN_COLS + (col - 1));
}

const std::string& TerminalWriter::counted(const Memo& memo,
                                           const std::function<std::string(int)>& f, int n) const {
    return memo.get(f, n);
}

void TerminalWriter::forgetTerminal() {
    forget();
    p_.tabsWidth = 0;
}

void TerminalWriter::forget() {
    p_.valid = false;
    p_.charsetKnown = false;
    p_.renditionValid = false;
    p_.row = 0;
    p_.wrapPending = false;
    p_.visibility = Visibility::Unknown;
    p_.shape = Shape::Unknown;
}

TerminalWriter::Rendition TerminalWriter::renditionOf(uint8_t attr) const {
    const Style style = styleOfAttribute(attr);
    const bool bright = (style.fg() & 8) != 0;
    Rendition r;
    r.blink = style.blink() && !s_.blink.empty();
    switch (s_.colours) {
    case ColourMode::Sixteen:
        r.fg = ansiColour(style.fg());
        r.bg = ansiColour(style.bg());
        break;
    case ColourMode::Eight:
        r.fg = ansiColour(style.fg() & 7);
        r.bg = ansiColour(style.bg());
        r.bold = bright;
        break;
    case ColourMode::Monochrome:
        r.bold = bright;
        r.reverse = style.bg() != 0 && !s_.reverse.empty();
        break;
    }
    r.bold = r.bold && !s_.bold.empty();
    return r;
}

TerminalWriter::Look TerminalWriter::lookOf(Cell cell) const {
    Look look;
    look.ch = cell.ch;
    look.r = renditions_[cell.attr];
    look.blank = blankGlyph_[cell.ch] && !look.r.reverse;
    look.stale = false;
    return look;
}

namespace {

// Whether two cells are alike on the terminal: blanks whatever their code (0, 32
// and 255 all draw a space), in the same rendition. A blank's foreground does not
// show, but is kept as the page has it, so that what the terminal holds (its
// attribute dump, the colour of a block cursor on the cell) is the page's.
template <class Look> bool alike(const Look& a, const Look& b) {
    if (a.blank || b.blank) return a.blank && b.blank && a.r == b.r;
    return a.ch == b.ch && a.r == b.r;
}

} // namespace

bool TerminalWriter::changed(const Looks& want, int row, int col) const {
    const Look& shown = p_.shown[cellIndex(row, col)];
    return shown.stale || !alike(shown, want[cellIndex(row, col)]);
}

// A blank shows only its background: the pen in force keeps its foreground and
// attributes for it, unless it is in reverse video or has the terminal's default
// foreground (the cursor on the blank may show that colour).
TerminalWriter::Rendition TerminalWriter::blankRendition(const Look& blank) const {
    if (!p_.renditionValid || p_.rendition.reverse || p_.rendition.fg < 0) return blank.r;
    Rendition r = p_.rendition;
    r.bg = blank.r.bg;
    return r;
}

// Attributes can only be switched off all together (sgr0), which also gives the
// terminal's default colours: then everything wanted is set again.
void TerminalWriter::setRendition(const Rendition& want) {
    if (p_.renditionValid && want == p_.rendition) return;
    Rendition now = p_.rendition;
    bool reset = !p_.renditionValid || (now.bold && !want.bold) || (now.blink && !want.blink) ||
                 (now.reverse && !want.reverse) || (now.fg >= 0 && want.fg < 0) ||
                 (now.bg >= 0 && want.bg < 0);
    std::array<const std::string*, 6> pieces{};
    std::size_t n = 0;
    if (reset) {
        pieces[n++] = p_.charsetKnown ? &plainReset_ : &s_.resetRendition;
        p_.charsetKnown = true;
        now = Rendition{};
    }
    if (want.bold && !now.bold) pieces[n++] = &s_.bold;
    if (want.blink && !now.blink) pieces[n++] = &s_.blink;
    if (want.reverse && !now.reverse) pieces[n++] = &s_.reverse;
    if (want.fg >= 0 && want.fg != now.fg) pieces[n++] = &s_.foreground[std::size_t(want.fg)];
    if (want.bg >= 0 && want.bg != now.bg) pieces[n++] = &s_.background[std::size_t(want.bg)];
    if (n == 1) {
        out_ += *pieces[0];
    } else if (n > 1) {
        std::vector<std::string> strings;
        for (std::size_t i = 0; i < n; ++i) strings.push_back(*pieces[i]);
        out_ += mergeRenditions(strings);
    }
    p_.rendition = want;
    p_.renditionValid = true;
}

std::string TerminalWriter::cheapestMove(int row, int col, bool glyphNext) const {
    if (p_.wrapPending) {
        // The next glyph goes to the start of the next row by itself.
        if (glyphNext && row == p_.row + 1 && col == 1 && row <= p_.rows) return {};
        return moveString(row, col);
    }
    if (p_.row == row && p_.col == col) return {};
    std::string best = moveString(row, col);
    if (p_.row == 0) return best;

    std::string vertical;
    if (row > p_.row && !s_.lineFeed.empty())
        vertical = repeated(s_.lineFeed, row - p_.row);
    else if (row < p_.row && !s_.up.empty())
        vertical = repeated(s_.up, p_.row - row);
    else if (row != p_.row)
        return best;

    // Steps right on the target row: rewriting the cells between (where they are in
    // the rendition in force, so that a blank keeps its own foreground too), steps
    // right, or cuf with a count.
    auto forward = [&](int from, int to) -> std::optional<std::string> {
        if (from == to) return std::string();
        std::optional<std::string> h;
        auto consider = [&](std::string way) {
            if (!h || way.size() < h->size()) h = std::move(way);
        };
        if (p_.renditionValid) {
            std::string gap;
            bool same = true;
            for (int c = from; c < to && same; ++c) {
                const Look& cell = p_.shown[cellIndex(row, c)];
                same = !cell.stale && cell.r == p_.rendition;
                gap += s_.glyphs[cell.ch];
            }
            if (same) consider(std::move(gap));
        }
        const std::string& by = counted(rightBy_, s_.rightBy, to - from);
        if (!by.empty()) consider(by);
        if (!s_.right.empty()) consider(repeated(s_.right, to - from));
        return h;
    };
    // Horizontal steps from a column: left, or right with tabs to the last stop on
    // the way where the stops are known, and the rest as above.
    auto horizontal = [&](int from) -> std::optional<std::string> {
        if (col < from) {
            if (s_.left.empty()) return std::nullopt;
            return repeated(s_.left, from - col);
        }
        std::optional<std::string> h = forward(from, col);
        if (!tabsKnown() || nextTabStop(from) > col) return h;
        int at = from, tabs = 0;
        for (; nextTabStop(at) <= col; ++tabs) at = nextTabStop(at);
        std::optional<std::string> rest = forward(at, col);
        if (rest && (!h || repeated(s_.tab, tabs).size() + rest->size() < h->size()))
            h = repeated(s_.tab, tabs) + *rest;
        return h;
    };

    // From the row's start first: of two as short, Enter's CR LF is the plainer.
    if (!s_.carriageReturn.empty()) {
        if (auto fromStart = horizontal(1))
            keepShorter(best, s_.carriageReturn + vertical + *fromStart);
    }
    if (auto step = horizontal(p_.col)) keepShorter(best, vertical + *step);
    return best;
}

void TerminalWriter::moveTo(int row, int col, bool glyphNext) {
    out_ += cheapestMove(row, col, glyphNext);
    p_.row = row;
    p_.col = col;
    p_.wrapPending = false;
}

int TerminalWriter::nextTabStop(int col) {
    return (col - 1) / TAB_WIDTH * TAB_WIDTH + TAB_WIDTH + 1;
}

// The stops are ours across the window (setTabStops).
bool TerminalWriter::tabsKnown() const {
    return p_.tabsWidth >= p_.cols;
}

// Whether the writer may set the stops itself: where the entry's stops are every
// TAB_WIDTH columns, so that the terminal is left as its entry says.
bool TerminalWriter::tabsSettable() const {
    return s_.tabsEvery8 && !s_.tab.empty() && !s_.setTabStop.empty() &&
           !s_.clearTabStops.empty() && !s_.carriageReturn.empty();
}

// Every TAB_WIDTH columns across the window, the others cleared: a terminal whose
// stops were changed (by tabs(1), or an earlier program) has them as its entry
// says again, when the editor has ended too. Ends at column 1 of the cursor's row.
void TerminalWriter::setTabStops(int cols) {
    moveTo(p_.row == 0 ? 1 : p_.row, 1);
    out_ += s_.clearTabStops;
    const std::string& eight = counted(rightBy_, s_.rightBy, TAB_WIDTH);
    for (int c = 1 + TAB_WIDTH; c <= cols; c += TAB_WIDTH)
        out_ += (eight.empty() ? s_.moveTo(p_.row, c) : eight) + s_.setTabStop;
    out_ += s_.carriageReturn;
    p_.tabsWidth = cols;
}

// Without the late wrap, writing the bottom right cell would scroll the screen.
bool TerminalWriter::skipsCell(int row, int col) const {
    return s_.autoMargins && !s_.lateWrap && row == p_.rows && col == p_.cols;
}

// Where the cursor is after a glyph written at row, col.
void TerminalWriter::advancePast(int row, int col) {
    if (col < p_.cols) {
        p_.col = col + 1;
    } else if (!s_.autoMargins) {
        p_.col = col;
    } else if (s_.lateWrap) {
        p_.wrapPending = true;
    } else {
        p_.row = row + 1;
        p_.col = 1;
    }
}

// An erased cell has the terminal's default foreground, which a blank does not
// show; without bce it also has the terminal's default background.
bool TerminalWriter::erasable(const Look& look) const {
    return look.blank && (s_.backgroundErase || look.r.bg < 0);
}

// The rest of the screen from row, col erased at once, when it is all blanks of one
// background and something below this row changed (else el does as well).
bool TerminalWriter::eraseToBottom(const Looks& want, int row, int col) {
    const Look& first = want[cellIndex(row, col)];
    if (s_.clearToBottom.empty() || !erasable(first)) return false;
    // In a larger window ed would also colour what lies beyond the page.
    if ((p_.rows > SCREEN_ROWS || p_.cols > SCREEN_COLS) && first.r.bg >= 0) return false;
    int rows = std::min(SCREEN_ROWS, p_.rows), cols = std::min(SCREEN_COLS, p_.cols);
    int changedBelow = 0;
    for (int r = row; r <= rows; ++r)
        for (int c = r == row ? col : 1; c <= cols; ++c) {
            if (!alike(want[cellIndex(r, c)], first)) return false;
            if (r > row && changed(want, r, c)) ++changedBelow;
        }
    if (std::size_t(changedBelow) <= s_.clearToBottom.size()) return false;
    moveTo(row, col);
    setRendition(blankRendition(first));
    out_ += s_.clearToBottom;
    for (int r = row; r <= rows; ++r)
        for (int c = r == row ? col : 1; c <= cols; ++c) p_.shown[cellIndex(r, c)] = first;
    return true;
}

// Writes the changed cell at row, col and, where that is cheaper, the run of cells
// that look like it after it. Returns the column to go on from.
// Where the terminal repeats past the row's end (and the view is its full width), a
// run that reaches it goes on into the rows below: the glyph and one repeat for all
// of them, where that costs no more than this row's own way (rowCost) and the least
// each later row with a change would cost besides, its glyph. Nothing when it is not
// written so.
std::optional<TerminalWriter::Spot> TerminalWriter::repeatPastRowEnd(const Looks& want, int row,
                                                                     int col, std::size_t rowCost) {
    const Look& w = want[cellIndex(row, col)];
    const std::string& glyph = s_.glyphs[w.ch];
    if (!s_.repeatsAcrossRows || !s_.autoMargins || p_.cols != SCREEN_COLS || !s_.repeatLast ||
        (glyph.size() > 1 && !s_.repeatsWideGlyphs))
        return std::nullopt;
    const std::size_t first = cellIndex(row, col);
    const std::size_t end = cellIndex(std::min(SCREEN_ROWS, p_.rows), SCREEN_COLS) + 1;
    std::size_t last = 0;
    int laterRows = 0, lastRow = row;
    for (std::size_t k = cellIndex(row + 1, 1); k < end && alike(want[k], w); ++k) {
        const int r = int(k) / SCREEN_COLS + 1, c = int(k) % SCREEN_COLS + 1;
        if (!changed(want, r, c) || skipsCell(r, c)) continue;
        last = k;
        laterRows += r != lastRow;
        lastRow = r;
    }
    if (last == 0) return std::nullopt;
    const std::string& rep = counted(repeat_, s_.repeatLast, int(last - first));
    if (rep.empty()) return std::nullopt;
    const std::size_t cost = cheapestMove(row, col, true).size() + glyph.size() + rep.size();
    if (cost > rowCost + std::size_t(laterRows) * glyph.size()) return std::nullopt;
    moveTo(row, col, true);
    setRendition(w.r);
    out_ += glyph;
    out_ += rep;
    std::fill(p_.shown.begin() + std::ptrdiff_t(first), p_.shown.begin() + std::ptrdiff_t(last + 1),
              w);
    const int endCol = int(last) % SCREEN_COLS + 1;
    p_.row = lastRow;
    p_.col = endCol;
    advancePast(lastRow, endCol);
    return Spot{lastRow, endCol + 1};
}

TerminalWriter::Spot TerminalWriter::paintRun(const Looks& want, int row, int col) {
    const int cols = std::min(SCREEN_COLS, p_.cols);
    const Look& w = want[cellIndex(row, col)];
    int end = col; // the run of cells that look alike
    while (end < cols && alike(want[cellIndex(row, end + 1)], w)) ++end;
    int last = col; // its last changed cell
    for (int c = col + 1; c <= end; ++c)
        if (changed(want, row, c) && !skipsCell(row, c)) last = c;
    const int n = last - col + 1;
    const std::string& glyph = s_.glyphs[w.ch];
    const std::size_t toRun = cheapestMove(row, col, true).size();
    auto moveCost = [&](int c, bool glyphNext) {
        return c == col && (glyphNext || !p_.wrapPending) ? toRun
                                                          : cheapestMove(row, c, glyphNext).size();
    };
    bool more = false; // something changed after the run on this row
    for (int c = last + 1; c <= cols && !more; ++c) more = changed(want, row, c);
    std::size_t skipAhead =
        more ? std::max<std::size_t>(1, counted(rightBy_, s_.rightBy, n).size()) : 0;

    // Written cell by cell: the changed stretches, and the unchanged ones between
    // stepped over (or rewritten, if that is shorter).
    std::size_t literal = 0;
    int stretch = 0; // the changed cells from col on, written in one go
    for (int c = col; c <= last;) {
        int from = c;
        while (c <= last && changed(want, row, c)) ++c;
        if (from == col) stretch = c - col;
        literal += glyph.size() * std::size_t(c - from);
        from = c;
        while (c <= last && !changed(want, row, c)) ++c;
        if (c > from)
            literal +=
                std::min(glyph.size() * std::size_t(c - from),
                         std::max<std::size_t>(1, counted(rightBy_, s_.rightBy, c - from).size()));
    }

    enum class Way { Cells, Repeat, EraseChars, EraseRest, EraseStart } way = Way::Cells;
    std::size_t best = moveCost(col, true) + literal;
    auto consider = [&](Way candidate, std::size_t cost) {
        if (cost < best) best = cost, way = candidate;
    };
    if (n > 1 && (glyph.size() == 1 || s_.repeatsWideGlyphs)) {
        const std::string& rep = counted(repeat_, s_.repeatLast, n - 1);
        if (!rep.empty()) consider(Way::Repeat, moveCost(col, true) + glyph.size() + rep.size());
    }
    if (erasable(w)) {
        bool wide = p_.cols > SCREEN_COLS && w.r.bg >= 0; // el would colour beyond the page
        if (end == cols && !wide && !s_.clearToEnd.empty())
            consider(Way::EraseRest, moveCost(col, false) + s_.clearToEnd.size());
        const std::string& ech = counted(erase_, s_.eraseChars, n);
        if (!ech.empty()) consider(Way::EraseChars, moveCost(col, false) + ech.size() + skipAhead);
        if (col == 1 && !s_.clearToStart.empty())
            consider(Way::EraseStart,
                     moveCost(last, false) + s_.clearToStart.size() + (more ? std::size_t(1) : 0));
    }
    if (end == cols)
        if (std::optional<Spot> past = repeatPastRowEnd(want, row, col, best)) return *past;

    switch (way) {
    case Way::Cells:
        moveTo(row, col, true);
        setRendition(w.r);
        for (int c = col; c < col + stretch; ++c) {
            out_ += glyph;
            p_.shown[cellIndex(row, c)] = w;
        }
        advancePast(row, col + stretch - 1);
        return {row, col + stretch};
    case Way::Repeat:
        moveTo(row, col, true);
        setRendition(w.r);
        out_ += glyph;
        out_ += counted(repeat_, s_.repeatLast, n - 1);
        advancePast(row, last);
        break;
    case Way::EraseChars:
        moveTo(row, col);
        setRendition(blankRendition(w));
        out_ += counted(erase_, s_.eraseChars, n);
        break;
    case Way::EraseRest:
        moveTo(row, col);
        setRendition(blankRendition(w));
        out_ += s_.clearToEnd;
        last = cols;
        break;
    case Way::EraseStart:
        moveTo(row, last);
        setRendition(blankRendition(w));
        out_ += s_.clearToStart;
        break;
    }
    for (int c = col; c <= last; ++c) p_.shown[cellIndex(row, c)] = w;
    return {row, last + 1};
}

void TerminalWriter::paintChanges(const Looks& want) {
    const int rows = std::min(SCREEN_ROWS, p_.rows);
    const int cols = std::min(SCREEN_COLS, p_.cols);
    for (Spot at{1, 1}; at.row <= rows;) {
        if (at.col > cols) {
            at = {at.row + 1, 1};
        } else if (!changed(want, at.row, at.col) || skipsCell(at.row, at.col)) {
            ++at.col;
        } else if (eraseToBottom(want, at.row, at.col)) {
            return;
        } else {
            at = paintRun(want, at.row, at.col);
        }
    }
}

// The shift (rows up, positive, or down, negative) by which rows 1-23 of the frame
// best match the rows shown, by row hashes; 0 when none matches more rows than
// leaving them in place.
int TerminalWriter::shiftOf(const Looks& want) const {
    if (p_.rows < SCREEN_ROWS || p_.cols > SCREEN_COLS) return 0;
    std::array<std::size_t, VIEW_ROWS + 1> now{}, was{};
    std::array<bool, VIEW_ROWS + 1> known{};
    for (int r = 1; r <= VIEW_ROWS; ++r) {
        std::size_t h = 0, g = 0;
        known[std::size_t(r)] = true;
        for (int c = 1; c <= SCREEN_COLS; ++c) {
            auto mix = [](std::size_t acc, const Look& l) {
                std::size_t v = l.blank
                                    ? std::size_t(0x10000 + l.r.bg)
                                    : std::size_t(l.ch) << 24 ^ std::size_t(l.r.fg + 1) << 16 ^
                                          std::size_t(l.r.bg + 1) << 8 ^
                                          std::size_t(l.r.bold + 2 * l.r.blink + 4 * l.r.reverse);
                return (acc ^ v) * 1099511628211u;
            };
            h = mix(h, want[cellIndex(r, c)]);
            const Look& shown = p_.shown[cellIndex(r, c)];
            known[std::size_t(r)] = known[std::size_t(r)] && !shown.stale;
            g = mix(g, shown);
        }
        now[std::size_t(r)] = h;
        was[std::size_t(r)] = g;
    }
    auto matches = [&](int shift) {
        int n = 0;
        for (int r = 1; r <= VIEW_ROWS; ++r) {
            int from = r + shift;
            if (from >= 1 && from <= VIEW_ROWS && known[std::size_t(from)] &&
                now[std::size_t(r)] == was[std::size_t(from)])
                ++n;
        }
        return n;
    };
    int best = 0, most = matches(0);
    for (int k = 1; k < VIEW_ROWS; ++k)
        for (int shift : {k, -k})
            if (int m = matches(shift); m > most) best = shift, most = m;
    return best;
}

// Moves rows 1-23 of the terminal by shift rows (up when positive), rows 24 and 25
// staying in place; the rows that come in are stale. False when the terminal cannot.
bool TerminalWriter::scroll(int shift) {
    const int n = std::abs(shift);
    auto times = [&](const std::string& one, const std::function<std::string(int)>& by) {
        std::string each = one.empty() ? std::string() : repeated(one, n);
        std::string counted = n > 1 ? orEmpty(by, n) : std::string();
        if (each.empty() || (!counted.empty() && counted.size() < each.size())) return counted;
        return each;
    };
    std::string step =
        shift > 0 ? times(s_.scrollUp, s_.scrollUpBy) : times(s_.scrollDown, s_.scrollDownBy);
    std::string il = orEmpty(s_.insertLines, n), dl = orEmpty(s_.deleteLines, n);
    if (s_.scrollRegion && !step.empty()) {
        // The region's reset moves the cursor on most terminals: it is unknown after.
        out_ += s_.scrollRegion(1, VIEW_ROWS);
        p_.row = 0;
        moveTo(shift > 0 ? VIEW_ROWS : 1, 1);
        out_ += step;
        out_ += s_.scrollRegion(1, p_.rows);
        p_.row = 0;
    } else if (!il.empty() && !dl.empty()) {
        // Deleting lines pulls rows 24 and 25 up; inserting as many puts them back.
        moveTo(shift > 0 ? 1 : VIEW_ROWS + 1 - n, 1);
        out_ += dl;
        moveTo(shift > 0 ? VIEW_ROWS + 1 - n : 1, 1);
        out_ += il;
        p_.row = 0;
    } else {
        return false;
    }
    p_.wrapPending = false;
    Looks& shown = p_.shown;
    auto rowAt = [&](int r) { return shown.begin() + std::ptrdiff_t(cellIndex(r, 1)); };
    if (shift > 0)
        std::copy(rowAt(1 + n), rowAt(VIEW_ROWS + 1), rowAt(1));
    else
        std::copy_backward(rowAt(1), rowAt(VIEW_ROWS + 1 - n), rowAt(VIEW_ROWS + 1));
    int from = shift > 0 ? VIEW_ROWS + 1 - n : 1;
    std::fill(rowAt(from), rowAt(from + n), Look{});
    return true;
}

// The rendition of the frame's most common blank, where erasing gives its
// background (bce, and a window no larger than the page); else the default one.
TerminalWriter::Rendition TerminalWriter::clearingRendition(ScreenSize size,
                                                            const Looks& want) const {
    if (!s_.backgroundErase || size.rows > SCREEN_ROWS || size.cols > SCREEN_COLS) return {};
    std::array<int, 256> count{};
    for (std::size_t i = 0; i < want.size(); ++i)
        if (want[i].blank) ++count[attrs_[i]];
    auto most = std::max_element(count.begin(), count.end());
    return *most > 0 ? renditionOf(uint8_t(most - count.begin())) : Rendition{};
}

// The screen cleared in the clearing rendition: what follows is written from there.
// resetModes: the terminal is not known (a repaint from scratch), so neither are its
// modes nor the rendition in force.
void TerminalWriter::repaintStart(ScreenSize size, const Looks& want, bool resetModes) {
    p_.rows = size.rows;
    p_.cols = size.cols;
    if (resetModes) {
        out_ += s_.resetModes;
        if (s_.scrollRegion) out_ += s_.scrollRegion(1, size.rows);
        p_.renditionValid = false;
    }
    const Rendition clearing = clearingRendition(size, want);
    setRendition(clearing);
    out_ += s_.clear;
    Look blank;
    blank.stale = false;
    blank.r = clearing;
    p_.shown.fill(blank);
    p_.row = 1;
    p_.col = 1;
    p_.wrapPending = false;
    p_.valid = true;
}

// The same from the first cell that changes on: the cells before it stay. False
// where the terminal cannot erase to the screen's end.
bool TerminalWriter::eraseFromFirstChange(const Looks& want) {
    const int rows = std::min(SCREEN_ROWS, p_.rows), cols = std::min(SCREEN_COLS, p_.cols);
    if (s_.clearToBottom.empty()) return false;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            if (!changed(want, r, c)) continue;
            const Rendition clearing = clearingRendition({p_.rows, p_.cols}, want);
            moveTo(r, c);
            setRendition(clearing);
            out_ += s_.clearToBottom;
            Look blank;
            blank.stale = false;
            blank.r = clearing;
            for (int rr = r; rr <= rows; ++rr)
                for (int cc = rr == r ? c : 1; cc <= cols; ++cc)
                    p_.shown[cellIndex(rr, cc)] = blank;
            return true;
        }
    return false;
}

// Whether a clear may pay: half the page or more is blanks of one background that
// a clear gives, and rows' worth of them are to be blanked now.
bool TerminalWriter::worthClearing(const Looks& want) const {
    std::array<int, 17> count{}, toBlank{};
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Look& l = want[i];
        if (!erasable(l)) continue;
        ++count[std::size_t(l.r.bg + 1)];
        const Look& shown = p_.shown[i];
        if (shown.stale || !alike(shown, l)) ++toBlank[std::size_t(l.r.bg + 1)];
    }
    auto most = std::max_element(count.begin(), count.end());
    return *most * 2 >= int(want.size()) &&
           toBlank[std::size_t(most - count.begin())] >= 2 * SCREEN_COLS;
}

// The cells of a frame (its cursor apart); setTabs: the tab stops set first, so
// that moves may use them.
void TerminalWriter::frameCells(const Looks& want, ScreenSize size, bool setTabs) {
    const bool fresh = !p_.valid || size.rows != p_.rows || size.cols != p_.cols;
    if (fresh) {
        repaintStart(size, want, true);
        if (setTabs) setTabStops(size.cols);
        paintChanges(want);
        return;
    }
    if (setTabs) setTabStops(size.cols);
    const int shift = shiftOf(want);
    const bool clearing = worthClearing(want);
    if (shift == 0 && !clearing) {
        paintChanges(want);
        return;
    }
    // The plain change first; then a scroll and a repaint from a cleared screen,
    // each kept only where it is shorter.
    const std::size_t mark = out_.size();
    const Picture before = p_;
    paintChanges(want);
    std::string best = out_.substr(mark);
    Picture bestPicture = p_;
    auto tryWay = [&](auto&& way) {
        p_ = before;
        out_.resize(mark);
        if (!way()) return;
        paintChanges(want);
        if (out_.size() - mark < best.size()) {
            best = out_.substr(mark);
            bestPicture = p_;
        }
    };
    if (shift != 0) tryWay([&] { return scroll(shift); });
    // A cleared screen pays where most of the frame is blanks that erasing gives.
    if (best.size() > REPAINT_WORTH && clearing) {
        tryWay([&] {
            repaintStart(size, want, false);
            return true;
        });
        tryWay([&] { return eraseFromFirstChange(want); });
    }
    out_.resize(mark);
    out_ += best;
    p_ = bestPicture;
}

void TerminalWriter::frame(const PageCells& page, const CursorView& cursor, ScreenSize size) {
    Looks want;
    for (std::size_t i = 0; i < want.size(); ++i) {
        want[i] = lookOf(page[i]);
        attrs_[i] = page[i].attr;
    }
    const std::size_t mark = out_.size();
    const Picture start = p_;
    frameCells(want, size, false);
    // The tab stops are set in the first frame where using them saves more than
    // setting them costs.
    if (tabsSettable() && start.tabsWidth < size.cols && out_.size() - mark > REPAINT_WORTH) {
        const std::string without = out_.substr(mark);
        const Picture withoutPicture = p_;
        p_ = start;
        out_.resize(mark);
        frameCells(want, size, true);
        if (out_.size() - mark >= without.size()) {
            out_.resize(mark);
            out_ += without;
            p_ = withoutPicture;
        }
    }
    if (out_.size() - mark <= LARGE_FRAME) {
        setCursor(cursor);
        return;
    }
    std::string before = s_.syncBegin;
    if (p_.visibility != Visibility::Hidden) before += s_.cursorHidden;
    p_.visibility = Visibility::Hidden;
    out_.insert(mark, before);
    setCursor(cursor);
    out_ += s_.syncEnd;
}

void TerminalWriter::hideCursor() {
    if (p_.visibility != Visibility::Hidden) out_ += s_.cursorHidden;
    p_.visibility = Visibility::Hidden;
}

void TerminalWriter::setCursor(const CursorView& cursor) {
    // Also a hidden cursor goes to its mark: where it is shows in a terminal's
    // status and to screen readers.
    moveTo(std::clamp(cursor.row, 1, std::max(1, p_.rows)),
           std::clamp(cursor.col, 1, std::max(1, p_.cols)));
    if (!cursor.visible) {
        hideCursor();
        return;
    }
    Shape want = cursor.firstLine <= 2 ? Shape::Block : Shape::Underline;
    if (p_.visibility == Visibility::Shown && p_.shape == want) return;
    // Showing goes through the normal cursor first: on some terminals "very
    // visible" alone does not undo "invisible", and only cnorm undoes cvvis. A
    // shape set by DECSCUSR outlasts hiding and cnorm.
    bool shapes = !s_.blockShape.empty();
    if (p_.visibility != Visibility::Shown || !shapes) out_ += s_.cursorNormal;
    if (shapes) {
        if (p_.shape != want) out_ += want == Shape::Block ? s_.blockShape : s_.underlineShape;
    } else if (want == Shape::Block) {
        out_ += s_.cursorVeryVisible;
    }
    p_.visibility = Visibility::Shown;
    p_.shape = want;
}

void TerminalWriter::message(std::string_view text, ScreenSize size) {
    p_.rows = size.rows;
    p_.cols = size.cols;
    out_ += s_.resetModes;
    if (s_.scrollRegion) out_ += s_.scrollRegion(1, size.rows);
    p_.renditionValid = false;
    setRendition(Rendition{});
    out_ += s_.clear;
    hideCursor();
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
    p_.valid = false;
    p_.row = 0;
}

void TerminalWriter::ringBell() {
    out_ += s_.bell;
}

void TerminalWriter::leave() {
    out_ += s_.resetRendition;
    out_ += s_.cursorNormal;
    p_.renditionValid = false;
    p_.visibility = Visibility::Unknown;
    p_.shape = Shape::Unknown;
}

std::string TerminalWriter::take() {
    return std::exchange(out_, std::string());
}
