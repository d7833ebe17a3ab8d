// Files of the scene's idioms lay out as ansilove (Debian's, the renderer the art
// archives use) lays them out: ansilove's picture of each generated file is the
// same, byte for byte, as its picture of our reading of it written back as one
// positioned record per cell. Skipped where ansilove is not installed.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>

#include "editor/document.h"
#include "format/export_bytes.h"
#include "format/load_screen.h"
#include "format/sauce.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"

namespace {

bool haveAnsilove() {
    return std::system("command -v ansilove >/dev/null 2>&1") == 0;
}

std::string render(const std::string& name, const std::string& bytes) {
    writeWholeFile(name, bytes);
    const std::string command = "ansilove -q -o " + name + ".png " + name + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return "ansilove failed on " + name;
    std::ifstream png(name + ".png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(png), {});
}

// Our reading of a file, written back as our own records (every cell positioned).
std::string canonical(const LoadedScreen& screen) {
    Document doc;
    for (int row = 1; row <= CANVAS_ROWS; ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            const CanvasCell& c = screen.at(row, col);
            if (c.written()) writeShadow(doc, row, col, {c.style.fg(), c.style.bg(), c.glyph, 0});
        }
    }
    return exportBytes(doc.canvas.shadow(), screen.prefix);
}

// A file of the idioms, kept within 22 rows and to moves that stay on the screen
// (ansilove lets a move forward run one past column 80, the console does not).
class IdiomWriter {
  public:
    explicit IdiomWriter(uint32_t seed) : rng_(seed) {}

    std::string file() {
        while (row_ < 21) {
            switch (rng_() % 9) {
            case 0:
                colour();
                break;
            case 1:
                text(1 + int(rng_() % 12));
                break;
            case 2:
                newLine();
                break;
            case 3: // forward within the row
                if (col_ < 70) forward(1 + int(rng_() % 9));
                break;
            case 4: // column 80, colours, then a move forward: the next row
                toColumn(80);
                text(1);
                colour();
                forward(1 + int(rng_() % 30));
                text(2);
                break;
            case 5: // CR LF, up, 79 forward, a glyph, and the next row straight on
                if (row_ == 1) break;
                out_ += "\r\n\x1b[A\x1b[79C";
                col_ = 80;
                text(1 + int(rng_() % 5));
                break;
            case 6: // a full row without CR LF
                toColumn(1);
                text(80 + int(rng_() % 5));
                break;
            case 7:
                position(1 + int(rng_() % unsigned(row_)), 1 + int(rng_() % 80));
                text(1 + int(rng_() % 6));
                break;
            default:
                if (col_ > 5) {
                    out_ += "\x1b[3D";
                    col_ -= 3;
                }
                text(2);
                break;
            }
        }
        // End on a glyph: ansilove's picture is as tall as the lowest row reached.
        position(row_, 1);
        return out_ + "#";
    }

  private:
    void colour() {
        out_ += "\x1b[" + std::to_string(rng_() % 2) + ";3" + std::to_string(rng_() % 8) + ";4" +
                std::to_string(rng_() % 8) + "m";
    }
    void text(int n) {
        for (int i = 0; i < n; ++i) {
            out_ += char(rng_() % 2 ? 32 + rng_() % 95 : 128 + rng_() % 128);
            if (++col_ > 80) {
                col_ = 1;
                ++row_;
            }
        }
    }
    void newLine() {
        out_ += "\r\n";
        col_ = 1;
        ++row_;
    }
    void forward(int n) {
        out_ += "\x1b[" + std::to_string(n) + "C";
        col_ += n;
    }
    void toColumn(int col) {
        if (col_ > col) newLine();
        if (col_ < col) forward(col - col_);
    }
    void position(int row, int col) {
        out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
        row_ = row;
        col_ = col;
    }

    std::mt19937 rng_;
    std::string out_ = "\x1b[0m";
    int row_ = 1, col_ = 1;
};

class AnsiloveLayout : public InTempDir {
  protected:
    void SetUp() override {
        if (!haveAnsilove()) GTEST_SKIP() << "ansilove is not installed";
        InTempDir::SetUp();
    }
};

} // namespace

TEST_F(AnsiloveLayout, GeneratedFilesOfTheScenesIdiomsLayOutAsAnsiloveReadsThem) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const std::string art = IdiomWriter(seed).file();
        const LoadedScreen screen = loadScreen(art, WrapMode::Dos);
        ASSERT_EQ(screen.leftOut.rowsBelow, 0) << seed;
        const std::string theirs = render("art.ans", art);
        const std::string ours = render("ours.ans", canonical(screen));
        ASSERT_GT(theirs.size(), 100u) << theirs;
        ASSERT_TRUE(theirs == ours) << "seed " << seed << ": " << art;
    }
}

TEST_F(AnsiloveLayout, TheFixturesOfEachIdiom) {
    const std::string full(80, '\xdb');
    const std::string fixtures[] = {
        // A cloud's edge: column 80, a colour, a move forward on the next row.
        "\x1b[0;37m" + std::string(79, ' ') + "\xdc\x1b[1;37m\x1b[19C\xdf\xdf\xdf\r\nend#",
        // CR LF, up, 79 forward, the glyph of column 80, then the next row.
        "\x1b[0;36mtop row\r\n\x1b[A\x1b[79C\xb2next row straight on\r\n#",
        // Full rows as the scene's editors write them: no CR LF after them.
        "\x1b[0;1;34m" + full + "\x1b[0;32m" + full + "third\r\n#",
        // A SAUCE record without byte 26 before it is not drawn (ansilove drops
        // the byte before it, taking it for the 26: here a line feed).
        "Hello\r\n#\r\n" + sauceBytes(Sauce{}, {10, 2, false}),
    };
    for (const std::string& art : fixtures) {
        const LoadedScreen screen = loadScreen(artBeforeSauce(art), WrapMode::Dos);
        EXPECT_TRUE(render("art.ans", art) == render("ours.ans", canonical(screen))) << art;
    }
}
