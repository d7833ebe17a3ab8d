// Reads exported files back with a reader of its own, written from the file layout
// and sharing nothing with the exporter, and checks every written cell comes back.
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/temp_dir.h"

namespace {

struct ReadCell {
    int glyph = 0; // 0: no record for this cell
    int fg = 0, bg = 0;
    bool blink = false;
    bool operator==(const ReadCell&) const = default;
};

struct ReadScreen {
    std::string header;                               // the SGR parameters before the erase
    std::array<std::array<ReadCell, 81>, 24> cells{}; // [row][col]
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
            if (row < 1 || row > 23 || col < 1 || col > 80) return std::nullopt;
            const int index = (row - 1) * 80 + col;
            if (index <= lastIndex) return std::nullopt; // row order, each cell once
            lastIndex = index;
            screen.cells[row][col] = cell;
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
        return pos_ > start && pos_ - start <= 2 && s_[start] != '0';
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

class RoundTrip : public ::testing::Test {
  protected:
    void SetUp() override { resetEditorState(); }
    void TearDown() override { resetEditorState(); }

    static void checkAgainstShadow(const ReadScreen& screen) {
        for (int row = 1; row <= CANVAS_ROWS; ++row) {
            for (int col = 1; col <= CANVAS_COLS; ++col) {
                ReadCell want;
                if (shadowCanvas.glyphMap[col][row] != 0) {
                    want.glyph = shadowCanvas.glyphMap[col][row];
                    want.fg = shadowCanvas.fgMap[col][row] % 16;
                    want.bg = shadowCanvas.bgMap[col][row];
                    want.blink = shadowCanvas.blinkMap[col][row] == 1;
                }
                ASSERT_EQ(screen.cells[row][col], want) << "row " << row << ", column " << col;
            }
        }
    }
};

} // namespace

TEST_F(RoundTrip, EveryColourOnEveryBackgroundSteadyAndBlinking) {
    // 16 x 8 x 2 combinations, strewn over the canvas so that one- and two-digit
    // rows and columns all occur; glyphs run through 1-255, 26 and 27 among them.
    for (int i = 0; i < 256; ++i) {
        const int index = 1839 - i * 7;
        const int col = index % 80 + 1, row = index / 80 + 1;
        const int fg = i % 16, bg = (i / 16) % 8, blink = i / 128;
        shadowCanvas.glyphMap[col][row] = uint8_t(1 + i % 255);
        // fgMap holds the colour plus 16 for half the cells, independently of blink.
        shadowCanvas.fgMap[col][row] = uint8_t(fg + 16 * ((i / 3) % 2));
        shadowCanvas.bgMap[col][row] = uint8_t(bg);
        shadowCanvas.blinkMap[col][row] = uint8_t(blink);
    }
    ScopedTempDir dir;
    const std::string file = exportBytes();
    writeWholeFile("TESSERAN.SCR", file);
    const auto screen = Reader(readWholeFile("TESSERAN.SCR")).read();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->header, "0");
    checkAgainstShadow(*screen);
}

TEST_F(RoundTrip, EndMarkAndEscapeAsGlyphs) {
    for (int col = 1; col <= CANVAS_COLS; ++col) {
        for (int row : {1, 12, 23}) {
            shadowCanvas.glyphMap[col][row] = col % 2 ? 26 : 27;
            shadowCanvas.fgMap[col][row] = uint8_t(col % 16);
            shadowCanvas.bgMap[col][row] = uint8_t(row % 8);
        }
    }
    editorState.ansiResetPrefix += ";47;1;30";
    const auto screen = Reader(exportBytes()).read();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->header, "0;47;1;30");
    checkAgainstShadow(*screen);
}

TEST_F(RoundTrip, AFullCanvas) {
    for (int col = 1; col <= CANVAS_COLS; ++col) {
        for (int row = 1; row <= CANVAS_ROWS; ++row) {
            shadowCanvas.glyphMap[col][row] = uint8_t((col * 31 + row * 7) % 255 + 1);
            shadowCanvas.fgMap[col][row] = uint8_t((col + row) % 32);
            shadowCanvas.bgMap[col][row] = uint8_t(col % 8);
            shadowCanvas.blinkMap[col][row] = uint8_t(row % 2);
        }
    }
    const auto screen = Reader(exportBytes()).read();
    ASSERT_TRUE(screen.has_value());
    checkAgainstShadow(*screen);
}
