/*
 * Compares the bytes playScreen returns, both for drawings written cell by cell into a document
 * and exported, and for byte strings made by hand. The expected text follows the player's order: a
 * reset or background header with a screen erase, the positioned cells, then the tail that parks
 * the cursor. Because bytes and not screens are compared, even a harmless reordering of colour
 * codes fails here. Drawings that reach below row 23 end in a reset and line feed instead of that
 * tail.
 */
#include <gtest/gtest.h>
#include <string>

#include "files/document_record.h"
#include "format/export_bytes.h"
#include "support/document_fixture.h"
#include "support/screen_checks.h"
#include "viewer/screen_player.h"

namespace {

// Spelled out instead of using the player's own constant, so a change to those bytes fails here.
// The line feed takes the cursor from row 23 to row 24.
const std::string TAIL = "\x1b[0m\x1b[23;1H\n";

using PlayScreen = DocumentTest;

} // namespace

TEST_F(PlayScreen, AnExportedScreenWithGlyphsAsUtf8) {
    writeShadow(doc(), 1, 1, {7, 0, 'A', 0});
    // Foreground 28 is 12 plus 16: it comes out as bright red, 1;31, with blink. Background 1 is
    // blue in the PC's colour order, which is 44 in ANSI's.
    writeShadow(doc(), 2, 5, {28, 1, 219, 1}); // full block
    writeShadow(doc(), 23, 80, {14, 4, 3, 0}); // heart
    EXPECT_EQ(playScreen(exportBytes(doc())), "\x1b[0m\x1b[2J"
                                              "\x1b[1;1H\x1b[40;37mA\x1b[0m"
                                              "\x1b[2;5H\x1b[44;1;31;5m\u2588\x1b[0m"
                                              "\x1b[23;80H\x1b[41;1;33m\u2665\x1b[0m" +
                                                  TAIL);
}

TEST_F(PlayScreen, TheHeaderGivesTheScreenItsBackgroundAndNothingElse) {
    // Bold or a foreground from the header would reach the first cell's glyph.
    doc().ansiResetPrefix += ";44;1;31;32";
    EXPECT_EQ(playScreen(exportBytes(doc())), "\x1b[0;44m\x1b[2J" + TAIL);
    // Appended to the codes already there, so bold and red now stand in the header twice and the
    // output must still keep only the 44.
    doc().ansiResetPrefix += ";1;31";
    EXPECT_EQ(playScreen(exportBytes(doc())), "\x1b[0;44m\x1b[2J" + TAIL);
}

TEST_F(PlayScreen, BrightColoursAsTheTerminalDrawsThemBright) {
    writeShadow(doc(), 1, 1, {12, 1, 'A', 1});
    writeShadow(doc(), 1, 2, {15, 0, 'B', 0});
    writeShadow(doc(), 1, 3, {4, 0, 'C', 0});
    const std::string file = exportBytes(doc());
    // Colours 12 and 15 become 91 and 97 here, but 1;31 and 1;37 with eight colours. Colour 4 is
    // 31 in both, as it is not bright.
    EXPECT_EQ(playScreen(file, TerminalColours::Sixteen),
              "\x1b[0m\x1b[2J\x1b[1;1H\x1b[44;91;5mA\x1b[0m\x1b[1;2H\x1b[40;97mB\x1b[0m"
              "\x1b[1;3H\x1b[40;31mC\x1b[0m" +
                  TAIL);
    EXPECT_EQ(playScreen(file, TerminalColours::Eight),
              "\x1b[0m\x1b[2J\x1b[1;1H\x1b[44;1;31;5mA\x1b[0m\x1b[1;2H\x1b[40;1;37mB\x1b[0m"
              "\x1b[1;3H\x1b[40;31mC\x1b[0m" +
                  TAIL);
}

TEST_F(PlayScreen, EndMarkAndEscapeInCellsAreGlyphs) {
    writeShadow(doc(), 1, 1, {7, 0, 26, 0}); // right arrow
    writeShadow(doc(), 1, 2, {7, 0, 27, 0}); // left arrow
    // A plain cell after the two shows that 26 did not end the picture and 27 did not swallow what
    // follows.
    writeShadow(doc(), 1, 3, {7, 0, 'z', 0});
    writeShadow(doc(), 1, 4, {7, 0, 10, 0}); // inverse circle, not a line feed
    writeShadow(doc(), 1, 5, {7, 0, 7, 0});  // bullet, not a bell
    EXPECT_EQ(playScreen(exportBytes(doc())), "\x1b[0m\x1b[2J"
                                              "\x1b[1;1H\x1b[40;37m\u2192\x1b[0m"
                                              "\x1b[1;2H\x1b[40;37m\u2190\x1b[0m"
                                              "\x1b[1;3H\x1b[40;37mz\x1b[0m"
                                              "\x1b[1;4H\x1b[40;37m\u25d9\x1b[0m"
                                              "\x1b[1;5H\x1b[40;37m\u2022\x1b[0m" +
                                                  TAIL);
}

TEST_F(PlayScreen, NothingAfterTheEndMark) {
    // Read as art, the title string and the X would both leave glyphs, so an output of header and
    // tail alone proves the stop.
    const std::string file = exportBytes(doc()) + "\x1b]0;owned\x07\x1b[1;1HX";
    EXPECT_EQ(playScreen(file), "\x1b[0m\x1b[2J" + TAIL);
}

TEST_F(PlayScreen, ACutShortFileStillEndsReset) {
    writeShadow(doc(), 1, 1, {12, 0, 'A', 1});
    const std::string file = exportBytes(doc());
    // The cut falls right after the glyph, so the closing reset and the tail can only come from
    // the player.
    EXPECT_EQ(playScreen(file.substr(0, file.find('A') + 1)),
              "\x1b[0m\x1b[2J\x1b[1;1H\x1b[40;1;31;5mA\x1b[0m" + TAIL);
    EXPECT_EQ(playScreen(""), "\x1b[0m\x1b[2J" + TAIL);
}

TEST(PlayForeignBytes, OnlyScreenSequencesReachTheTerminal) {
    const std::string start = "\x1b[0m\x1b[2J";
    auto cell = [](const char* at, const char* glyph) {
        return std::string{"\x1b["} + at + "H\x1b[40;37m" + glyph + "\x1b[0m";
    };
    // ASCII glyphs from column 1 of row 1, each positioned.
    auto row1 = [&cell](const std::string& glyphs) {
        std::string out;
        for (size_t i = 0; i < glyphs.size(); ++i)
            out += cell(("1;" + std::to_string(i + 1)).c_str(), glyphs.substr(i, 1).c_str());
        return out;
    };
    // The out field holds the cells alone; the loop below adds the header and the tail.
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        // The DOS console knows no ESC but ESC [: the rest of a string is drawn.
        {"window title (OSC)", "\x1b]0;owned\x07", row1("]0;owned") + cell("1;9", "\u2022")},
        {"alternate screen", "\x1b[?1049h", ""},
        {"status report answer-back", "\x1b[6n\x1b[c\x1b[>c", ""},
        {"device control string", "\x1bPq#0\x1b\\", row1("Pq#0\\")},
        {"full reset",
         "\x1b"
         "c",
         row1("c")},
        {"256 colours as the nearest of ours", "\x1b[38;5;200mX", "\x1b[1;1H\x1b[40;1;35mX\x1b[0m"},
        {"underline", "\x1b[4mA", cell("1;1", "A")},
        {"scroll region, erase scrollback", "\x1b[1;5r\x1b[3J", ""},
        {"a position right of the screen stops at its edge", "\x1b[1;81HB", cell("1;80", "B")},
        {"sequence without an end", "\x1b[1;2", ""},
        {"line controls act, others are glyphs", "a\r\nb\tc\bd",
         cell("1;1", "a") + cell("2;1", "b") + cell("2;9", "c") + cell("2;10", "\u25d8") +
             cell("2;11", "d")},
        {"C1 bytes are code page 437 glyphs",
         "\x9b"
         "3",
         cell("1;1", "\u00a2") + cell("1;2", "3")},
        {"a header of any length",
         "\x1b[0" +
             [] {
                 std::string s;
                 // With the leading 0 this makes 31 parameters, which must come out as a single
                 // 44.
                 for (int n = 0; n < 30; ++n) s += ";44";
                 return s;
             }() +
             "m\x1b[2JA",
         "\x1b[0;44m\x1b[2J\x1b[1;1H\x1b[44;37mA\x1b[0m"},
    };
    for (const auto& c : cases) {
        // A case that sets a screen background brings its own header; the others get the plain
        // reset and erase.
        const std::string header = c.out.rfind("\x1b[0;44m", 0) == 0 ? "" : start;
        EXPECT_EQ(playScreen(c.in), header + c.out + TAIL) << c.what;
    }
}

// Row 25 is two line feeds below row 23, each after the background is set again. Column 3 is then
// reached by a carriage return and 2 steps right, B follows A without a move, and column 79 takes
// 78 steps.
TEST(PlayTallFiles, BelowRow23RowsFollowByLineFeedsAsTheTerminalScrolls) {
    // The blank lines scrolled in take the header's background.
    EXPECT_EQ(playScreen("\x1b[0;44m\x1b[2J\x1b[25;3HAB\x1b[25;79HC"),
              "\x1b[0;44m\x1b[2J\x1b[23;1H\x1b[0;44m\r\n\x1b[0;44m\r\n"
              "\r\x1b[2C\x1b[44;37mA\x1b[0m\x1b[44;37mB\x1b[0m\r\x1b[78C\x1b[44;37mC\x1b[0m"
              "\x1b[0m\r\n");
    // Past the tallest drawing the rows still come, in order, each once.
    std::string file;
    for (int row = 1; row <= TALL_ROWS_MAX + 1000; ++row) file += std::to_string(row) + "\r\n";
    const std::string out = playScreen(file);
    size_t at = 0;
    // Row 24 is the first to come by line feed; steps of 997 sample the rest up to the end.
    for (int row = 24; row <= TALL_ROWS_MAX + 1000; row += 997) {
        std::string digits;
        for (const char d : std::to_string(row))
            digits += std::string("\x1b[40;37m") + d + "\x1b[0m";
        // Searching on from the last match checks the order, and the line ends on both sides keep
        // row 24 from matching inside 1024.
        at = out.find("\x1b[0m\r\n" + digits + "\x1b[0m\r\n", at);
        ASSERT_NE(at, std::string::npos) << row;
    }
    // Six bytes: four for the reset, two for CR LF.
    EXPECT_EQ(out.substr(out.size() - 6), "\x1b[0m\r\n");
}
