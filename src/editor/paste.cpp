/*
 * Turns pasted UTF-8 into a block of cells. splitLines draws characters one by one through
 * nextCharacter, which shortens the view it is given, and collects code page 437 bytes per line.
 * pastedCells then cuts the lines to the drawing's limits, sizes the block to the longest and
 * colours each byte with penCell.
 */
#include "editor/paste.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "editor/canvas.h"
#include "editor/state.h"

namespace {

// The next character of the text, or U+FFFD for a byte that starts none.
char32_t nextCharacter(std::string_view& in) {
    // The text must not be empty. Every path removes at least one byte, which is what ends the
    // loop in splitLines.
    const auto lead = uint8_t(in[0]);
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    if (length == 0 || in.size() < std::size_t(length)) {
        in.remove_prefix(1);
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t ch = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    for (int i = 1; i < length; ++i) {
        const auto next = uint8_t(in[std::size_t(i)]);
        if (next >> 6 != 2) {
            // Only the bytes before the offending one go, so E2 41 yields U+FFFD and then still
            // the letter A.
            in.remove_prefix(std::size_t(i));
            return U'\uFFFD';
        }
        ch = ch << 6 | (next & 0x3F);
    }
    in.remove_prefix(std::size_t(length));
    return ch;
}

using Lines = std::vector<std::vector<uint8_t>>;

Lines splitLines(std::string_view text) {
    Lines lines(1);
    bool afterCr = false;
    while (!text.empty()) {
        const char32_t ch = nextCharacter(text);
        if (ch == U'\n' && afterCr) { // the LF of CR LF
            afterCr = false;
            continue;
        }
        afterCr = ch == U'\r';
        std::vector<uint8_t>& line = lines.back();
        if (ch == U'\n' || ch == U'\r') {
            lines.emplace_back();
        } else if (ch == U'\t') {
            // A tab always advances: 3 columns become 8, and 8 become 16.
            line.resize((line.size() / 8 + 1) * 8, ' ');
        } else if (const int code = unicodeToCp437(ch); code > 0) {
            line.push_back(uint8_t(code));
        }
    }
    // Only one empty line goes, so a blank line before the final break stays. Empty text ends with
    // no lines at all.
    if (lines.back().empty()) lines.pop_back(); // the text's own last line break
    return lines;
}

} // namespace

CellBlock pastedCells(std::string_view utf8) {
    Lines lines = splitLines(utf8);
    if (lines.size() > std::size_t(MAX_CANVAS_ROWS)) lines.resize(std::size_t(MAX_CANVAS_ROWS));
    std::size_t width = 0;
    for (std::vector<uint8_t>& line : lines) {
        line.resize(std::min(line.size(), std::size_t(CANVAS_COLS)));
        width = std::max(width, line.size());
    }
    // Nothing but blank lines gives an empty block.
    if (width == 0) return {};
    CellBlock block = CellBlock::sized(int(lines.size()), int(width));
    for (std::size_t r = 0; r < lines.size(); ++r)
        for (std::size_t c = 0; c < lines[r].size(); ++c)
            block.at(int(r + 1), int(c + 1)) = penCell(lines[r][c]);
    return block;
}
