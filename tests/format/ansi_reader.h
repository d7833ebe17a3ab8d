// A reader of exported screens written from the file layout alone, sharing nothing
// with the exporter: anything out of place makes read() return nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/canvas.h"
#include "editor/state.h"

struct ReadCell {
    int glyph = 0; // 0: no record for this cell
    int fg = 0, bg = 0;
    bool blink = false;
    bool operator==(const ReadCell&) const = default;
};

struct ReadScreen {
    std::string header;       // the SGR parameters before the erase
    bool headerReset = false; // ESC[0m right after the erase
    // [row][col]: rows 1-23, and as many more as records name.
    std::vector<std::array<ReadCell, 81>> cells = std::vector<std::array<ReadCell, 81>>(24);

    ReadCell at(int row, int col) const {
        return row < int(cells.size()) ? cells[size_t(row)][size_t(col)] : ReadCell{};
    }
};

// A strict reader: anything out of place fails the test.
class Reader {
  public:
    explicit Reader(const std::string& bytes) : s_(bytes) {}

    std::optional<ReadScreen> read() {
        ReadScreen screen;
        if (!expect("\x1b[")) return std::nullopt;
        const auto end = s_.find('m', pos_);
        if (end == std::string::npos) return std::nullopt;
        screen.header = s_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!expect("\x1b[2J")) return std::nullopt;
        // A header that leaves bold on is closed by a reset.
        screen.headerReset = expect("\x1b[0m");
        int lastIndex = 0;
        while (pos_ < s_.size() && s_[pos_] != '\x1a') {
            int row, col;
            ReadCell cell;
            if (!expect("\x1b[") || !number(row) || !expect(";") || !number(col) ||
                !expect("H\x1b[") || !rendition(cell) || pos_ >= s_.size())
                return std::nullopt;
            // Whatever byte follows the rendition's final "m" is the glyph.
            cell.glyph = uint8_t(s_[pos_++]);
            if (!expect("\x1b[0m")) return std::nullopt;
            if (row < 1 || row > MAX_CANVAS_ROWS || col < 1 || col > 80) return std::nullopt;
            const int index = (row - 1) * 80 + col;
            if (index <= lastIndex) return std::nullopt; // row order, each cell once
            lastIndex = index;
            if (row >= int(screen.cells.size())) screen.cells.resize(size_t(row) + 1);
            screen.cells[size_t(row)][size_t(col)] = cell;
        }
        if (pos_ + 1 != s_.size()) return std::nullopt; // the end mark, last byte
        return screen;
    }

  private:
    bool expect(std::string_view lit) {
        if (s_.compare(pos_, lit.size(), lit) != 0) return false;
        pos_ += lit.size();
        return true;
    }
    bool number(int& n) {
        n = 0;
        const size_t start = pos_;
        while (pos_ < s_.size() && isdigit(uint8_t(s_[pos_]))) n = n * 10 + (s_[pos_++] - '0');
        return pos_ > start && pos_ - start <= 4 && s_[start] != '0';
    }
    // Parameters up to "m": one background, then bold and a foreground, then blink.
    bool rendition(ReadCell& cell) {
        std::vector<int> params;
        for (;;) {
            int p;
            if (pos_ < s_.size() && s_[pos_] == '0') {
                ++pos_;
                p = 0;
            } else if (!number(p)) {
                return false;
            }
            params.push_back(p);
            if (expect("m")) break;
            if (!expect(";")) return false;
        }
        // ANSI colours have red in bit 0, the editor's colours blue in bit 0.
        auto pc = [](int ansi) { return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); };
        size_t i = 0;
        if (i >= params.size() || params[i] < 40 || params[i] > 47) return false;
        cell.bg = pc(params[i++] - 40);
        bool bold = false;
        if (i < params.size() && params[i] == 1) bold = (++i, true);
        if (i >= params.size() || params[i] < 30 || params[i] > 37) return false;
        cell.fg = pc(params[i++] - 30) + (bold ? 8 : 0);
        if (i < params.size() && params[i] == 5) cell.blink = (++i, true);
        return i == params.size();
    }

    const std::string& s_;
    size_t pos_ = 0;
};

// Every cell of a read screen holds what the shadow canvas says was written there,
// and it names no row the drawing has not.
inline void expectMatchesShadow(const ReadScreen& screen, const ShadowCanvas& shadow) {
    ASSERT_LE(int(screen.cells.size()) - 1, std::max(CANVAS_ROWS, shadow.rows()));
    for (int row = 1; row <= shadow.rows(); ++row)
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            ReadCell want;
            if (shadow.glyphMap(row, col) != 0) {
                want.glyph = shadow.glyphMap(row, col);
                want.fg = shadow.fgMap(row, col) % 16;
                want.bg = shadow.bgMap(row, col);
                want.blink = shadow.blinkMap(row, col) == 1;
            }
            ASSERT_EQ(screen.at(row, col), want) << "row " << row << ", column " << col;
        }
}
