// The --utf-8 copy: the cells the viewer plays, written as lines that a terminal
// shows the same wherever its cursor stands.
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "console/vt_screen.h"
#include "viewer/screen_player.h"

namespace {

const std::string PLAIN = "\x1b[0;40;37m", RESET = "\x1b[0m";

std::string spaces(int n) {
    return std::string(size_t(n), ' ');
}

// Art as other programs write it: glyphs, colours, moves, positions past row 23,
// erases, line ends, sometimes a whole-screen background first.
std::string randomArt(std::mt19937& rng) {
    std::uniform_int_distribution<int> any(0, 1 << 20);
    std::string s = any(rng) % 3 == 0 ? "\x1b[0;4" + std::to_string(any(rng) % 8) + "m\x1b[2J" : "";
    const int pieces = 1 + any(rng) % 120;
    for (int n = 0; n < pieces; ++n) {
        switch (any(rng) % 9) {
        case 0:
            s += "\r\n";
            break;
        case 1:
            s += "\x1b[" + std::to_string(1 + any(rng) % 30) + "C";
            break;
        case 2:
            s += "\x1b[" + std::to_string(1 + any(rng) % 40) + ";" +
                 std::to_string(1 + any(rng) % 82) + "H";
            break;
        case 3: {
            static const int codes[] = {0, 1, 5, 22, 25, 30, 33, 37, 40, 41, 44, 47, 92, 104};
            s += "\x1b[" + std::to_string(codes[size_t(any(rng)) % std::size(codes)]) + "m";
            break;
        }
        case 4:
            s += any(rng) % 2 ? "\x1b[K" : "\x1b[1K";
            break;
        default: {
            const int length = 1 + any(rng) % 90;
            for (int k = 0; k < length; ++k) {
                const int glyph = 1 + any(rng) % 255;
                s += char(glyph == 26 || glyph == 27 || glyph == 10 ? 'x' : glyph);
            }
        }
        }
    }
    return s;
}

} // namespace

TEST(ScreenAsLines, RowsFromColumnOneEndedByCrLf) {
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"nothing drawn", "", ""},
        {"one row", "AB", PLAIN + "AB" + RESET + "\r\n"},
        {"renditions where they change, blink from a reset", "\x1b[1;31mA\x1b[5mB\x1b[0mCD",
         "\x1b[0;40;91mA\x1b[0;40;91;5mB" + PLAIN + "CD" + RESET + "\r\n"},
        {"cells never written between are blanks", "A\x1b[1;5HB",
         PLAIN + "A" + RESET + "   " + PLAIN + "B" + RESET + "\r\n"},
        {"column 80, then a move from the next row's start (the DOS wrap)", "\x1b[1;80HX\x1b[19CY",
         spaces(79) + PLAIN + "X" + RESET + "\r\n" + spaces(19) + PLAIN + "Y" + RESET + "\r\n"},
        {"a full row, then CR LF: a blank row in the DOS wrap", std::string(80, 'x') + "\r\ny",
         PLAIN + std::string(80, 'x') + RESET + "\r\n\r\n" + PLAIN + "y" + RESET + "\r\n"},
        {"rows never drawn on are empty lines", "A\r\n\r\n\x1b[2CB",
         PLAIN + "A" + RESET + "\r\n\r\n  " + PLAIN + "B" + RESET + "\r\n"},
        {"an erased cell is a blank", "ABC\x1b[1;2H\x1b[K", PLAIN + "A" + RESET + "\r\n"},
        {"the end mark ends the picture", "AB\x1a\r\nSAUCE00", PLAIN + "AB" + RESET + "\r\n"},
        // As the DOS console reads code page 437 art, an ESC without "[" is dropped and
        // what follows it drawn.
        {"control codes are their glyphs, modes and reports nothing",
         "\x07\x1b]0;title\x07\x1b[?1000h\x1b[6nZ",
         PLAIN + "\u2022]0;title\u2022Z" + RESET + "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(screenAsLines(c.in), c.out) << c.what;
}

TEST(ScreenAsLines, AScreenBackgroundFillsEveryRowOfTheDrawing) {
    const std::string blue = "\x1b[0;44m", row = blue + spaces(80) + RESET + "\r\n";
    std::string want = row + blue + "  \x1b[0;44;37mA" + blue + spaces(77) + RESET + "\r\n";
    for (int r = 3; r <= 23; ++r) want += row;
    EXPECT_EQ(screenAsLines("\x1b[0;44m\x1b[2J\x1b[2;3HA"), want);
    std::string tall;
    for (int r = 1; r <= 24; ++r) tall += row;
    tall += "\x1b[0;44;37mA" + blue + spaces(79) + RESET + "\r\n";
    EXPECT_EQ(screenAsLines("\x1b[0;44m\x1b[2J\x1b[25;1HA"), tall);
}

// What cat of the copy shows is what the viewer shows, cell for cell, on a screen
// the file fits and on one that scrolls (the viewer plays rows 1-23 by position
// and scrolls below them; the copy scrolls all the way).
TEST(ScreenAsLines, ShowsWhatThePlaybackShows) {
    std::mt19937 rng(20261224);
    for (int n = 0; n < 1500; ++n) {
        const std::string in = randomArt(rng);
        const WrapMode wrap = n % 4 ? WrapMode::Dos : WrapMode::Vt;
        const std::string lines = screenAsLines(in, wrap);
        const VtScreen played = shown(playScreen(in, LINES_COLOURS, wrap)), copied = shown(lines);
        ASSERT_EQ(copied.unknown, 0);
        // Below the rows the copy has, the playback's erase may show.
        int rows = 0;
        for (const char ch : lines) rows += ch == '\n';
        for (int r = 1; r <= std::min(rows, 24); ++r)
            for (int c = 1; c <= 80; ++c)
                ASSERT_EQ(look(copied.at(r, c)), look(played.at(r, c)))
                    << "input " << n << ", row " << r << ", column " << c;
    }
}
