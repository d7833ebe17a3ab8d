/*
 * Turns pasted UTF-8 text into a block of cells in one style, and words the notice about what did
 * not fit. pastedCells has splitLines read the text through nextCharacter into rows of glyph codes
 * cut to the drawing's limits, then copies those rows into a block as wide as the longest. The
 * counts of what was cut travel beside the cells, and pasteLeftOutNotice makes a sentence of them.
 */
#include "editor/paste.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "editor/canvas.h"
#include "editor/notice.h"

namespace {

// The next character of the text, or U+FFFD for a byte that starts none.
char32_t nextCharacter(std::string_view& in) {
    const auto lead = uint8_t(in[0]);
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    // The text must not be empty. A character cut short by its end costs one byte here, so every
    // call shortens the text and the loop in splitLines ends.
    if (length == 0 || in.size() < std::size_t(length)) {
        in.remove_prefix(1);
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload bits: for C3 A9 it is 1F, which leaves 3, and 3 << 6
    // | 29 gives E9.
    char32_t ch = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    for (int i = 1; i < length; ++i) {
        const auto next = uint8_t(in[std::size_t(i)]);
        if (next >> 6 != 2) {
            // The byte that broke the sequence stays in the text and is read afresh, so a line
            // feed there still ends its line.
            in.remove_prefix(std::size_t(i));
            return U'\uFFFD';
        }
        ch = ch << 6 | (next & 0x3F);
    }
    in.remove_prefix(std::size_t(length));
    return ch;
}

using Lines = std::vector<std::vector<uint8_t>>;

// The lines as far as the drawing holds them (MAX_CANVAS_ROWS of CANVAS_COLS glyphs),
// and what lay beyond; nothing past the limits is kept, however large the paste.
struct SplitText {
    Lines lines;
    PasteLeftOut leftOut;
};

SplitText splitLines(std::string_view text) {
    SplitText out;
    Lines& lines = out.lines;
    lines.emplace_back();
    std::size_t columns = 0;   // of the line being read, cut or not
    std::size_t lineCount = 1; // the lines begun, kept or not
    bool afterCr = false;
    const auto kept = [&] { return lineCount <= std::size_t(MAX_CANVAS_ROWS); };
    const auto endLine = [&] {
        if (kept() && columns > std::size_t(CANVAS_COLS))
            out.leftOut.columnsBeyond =
                std::max(out.leftOut.columnsBeyond, columns - std::size_t(CANVAS_COLS));
    };
    while (!text.empty()) {
        const char32_t ch = nextCharacter(text);
        if (ch == U'\n' && afterCr) { // the LF of CR LF
            afterCr = false;
            continue;
        }
        afterCr = ch == U'\r';
        if (ch == U'\n' || ch == U'\r') {
            endLine();
            ++lineCount;
            columns = 0;
            if (kept()) lines.emplace_back();
            continue;
        }
        const int code = ch == U'\t' ? ' ' : unicodeToCp437(ch);
        if (code <= 0) continue;
        // Counted on the uncut line: a Tab after 3 columns gives 8, one after 8 gives 16.
        columns = ch == U'\t' ? (columns / 8 + 1) * 8 : columns + 1;
        // The new cells up to columns all take this code, so a Tab fills its whole gap with
        // spaces; past CANVAS_COLS the size no longer changes.
        if (kept()) lines.back().resize(std::min(columns, std::size_t(CANVAS_COLS)), uint8_t(code));
    }
    endLine();
    if (columns == 0) { // the text's own last line break
        // Tested before the count drops: with MAX_CANVAS_ROWS full lines and a final break, the
        // empty line was never stored, and a pop would lose a real row.
        if (kept()) lines.pop_back();
        --lineCount;
    }
    if (lineCount > std::size_t(MAX_CANVAS_ROWS))
        out.leftOut.rowsBelow = lineCount - std::size_t(MAX_CANVAS_ROWS);
    return out;
}

// "1 row", "2 rows", "1,200 columns".
std::string counted(std::size_t n, const char* one, const char* many) {
    return withThousands(n) + " " + (n == 1 ? one : many);
}

} // namespace

PastedText pastedCells(std::string_view utf8, Style pen) {
    SplitText split = splitLines(utf8);
    const Lines& lines = split.lines;
    std::size_t width = 0;
    for (const std::vector<uint8_t>& line : lines) width = std::max(width, line.size());
    // Text with nothing to draw gives an empty block, but its blank lines may still have run past
    // the row limit, so the counts go along.
    if (width == 0) return {{}, split.leftOut};
    CellBlock block = CellBlock::sized(int(lines.size()), int(width));
    for (std::size_t r = 0; r < lines.size(); ++r)
        for (std::size_t c = 0; c < lines[r].size(); ++c)
            block.at(int(r + 1), int(c + 1)) = CanvasCell{lines[r][c], pen};
    return {std::move(block), split.leftOut};
}

std::string pasteLeftOutNotice(const PasteLeftOut& l) {
    // Past this check at least one count is above zero, so joined finds a first part.
    if (!l.any()) return "";
    std::vector<std::string> whole, counts;
    if (l.rowsBelow > 0) {
        whole.push_back(counted(l.rowsBelow, "row", "rows") + " below row " +
                        withThousands(MAX_CANVAS_ROWS));
        counts.push_back(counted(l.rowsBelow, "row", "rows"));
    }
    if (l.columnsBeyond > 0) {
        whole.push_back(counted(l.columnsBeyond, "column", "columns") + " right of column 80");
        counts.push_back(counted(l.columnsBeyond, "column", "columns"));
    }
    const auto joined = [](const std::vector<std::string>& parts, const char* separator) {
        std::string text = "Pasted: " + parts[0];
        if (parts.size() > 1) text += separator + parts[1];
        return text + " left out";
    };
    const std::string text = joined(whole, " and ");
    // The short form is used without being measured.
    return text.size() <= NOTICE_WIDTH ? text : joined(counts, ", ");
}
