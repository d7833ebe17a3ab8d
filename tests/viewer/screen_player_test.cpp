#include <gtest/gtest.h>
#include <string>

#include "editor/state.h"
#include "export/export_bytes.h"
#include "support/screen_checks.h"
#include "viewer/screen_player.h"

namespace {

const std::string TAIL = "\x1b[0m\x1b[23;1H\n";

class PlayScreen : public ::testing::Test {
  protected:
    void SetUp() override { resetEditorState(); }
    void TearDown() override { resetEditorState(); }
    static void writeCell(int row, int col, int glyph, int fg, int bg, int blink) {
        writeShadow(row, col, {fg, bg, glyph, blink});
    }
};

} // namespace

TEST_F(PlayScreen, AnExportedScreenWithGlyphsAsUtf8) {
    writeCell(1, 1, 'A', 7, 0, 0);
    writeCell(2, 5, 219, 28, 1, 1); // full block
    writeCell(23, 80, 3, 14, 4, 0); // heart
    EXPECT_EQ(playScreen(exportBytes()), "\x1b[0m\x1b[2J"
                                         "\x1b[1;1H\x1b[40;37mA\x1b[0m"
                                         "\x1b[2;5H\x1b[44;1;31;5m\u2588\x1b[0m"
                                         "\x1b[23;80H\x1b[41;1;33m\u2665\x1b[0m" +
                                             TAIL);
}

TEST_F(PlayScreen, TheHeaderKeepsItsWholeScreenColours) {
    editorState.ansiResetPrefix += ";44;1;31;32";
    EXPECT_EQ(playScreen(exportBytes()), "\x1b[0;44;1;31;32m\x1b[2J" + TAIL);
}

TEST_F(PlayScreen, EndMarkAndEscapeInCellsAreGlyphs) {
    writeCell(1, 1, 26, 7, 0, 0); // right arrow
    writeCell(1, 2, 27, 7, 0, 0); // left arrow
    writeCell(1, 3, 'z', 7, 0, 0);
    writeCell(1, 4, 10, 7, 0, 0); // inverse circle, not a line feed
    writeCell(1, 5, 7, 7, 0, 0);  // bullet, not a bell
    EXPECT_EQ(playScreen(exportBytes()), "\x1b[0m\x1b[2J"
                                         "\x1b[1;1H\x1b[40;37m\u2192\x1b[0m"
                                         "\x1b[1;2H\x1b[40;37m\u2190\x1b[0m"
                                         "\x1b[1;3H\x1b[40;37mz\x1b[0m"
                                         "\x1b[1;4H\x1b[40;37m\u25d9\x1b[0m"
                                         "\x1b[1;5H\x1b[40;37m\u2022\x1b[0m" +
                                             TAIL);
}

TEST_F(PlayScreen, NothingAfterTheEndMark) {
    const std::string file = exportBytes() + "\x1b]0;owned\x07\x1b[1;1HX";
    EXPECT_EQ(playScreen(file), "\x1b[0m\x1b[2J" + TAIL);
}

TEST_F(PlayScreen, ACutShortFileStillEndsReset) {
    writeCell(1, 1, 'A', 12, 0, 1);
    const std::string file = exportBytes();
    EXPECT_EQ(playScreen(file.substr(0, file.find('A') + 1)),
              "\x1b[0m\x1b[2J\x1b[1;1H\x1b[40;1;31;5mA" + TAIL);
    EXPECT_EQ(playScreen(""), TAIL);
}

TEST(PlayForeignBytes, OnlyScreenSequencesReachTheTerminal) {
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"window title (OSC)", "\x1b]0;owned\x07", "\u2190]0;owned\u2022"},
        {"alternate screen", "\x1b[?1049h", ""},
        {"status report answer-back", "\x1b[6n\x1b[c\x1b[>c", ""},
        {"device control string", "\x1bPq#0\x1b\\", "\u2190Pq#0\u2190\\"},
        {"full reset",
         "\x1b"
         "c",
         "\u2190c"},
        {"256 colours", "\x1b[38;5;200mX", "X"},
        {"underline, reverse", "\x1b[4mA\x1b[7mB", "AB"},
        {"scroll region, erase scrollback", "\x1b[1;5r\x1b[3J", ""},
        {"position out of the screen", "\x1b[0;1H\x1b[26;1H\x1b[1;81H\x1b[9999;1H", ""},
        {"position with three numbers", "\x1b[1;2;3H", ""},
        {"intermediate byte", "\x1b[2 J", ""},
        {"sequence without an end", "\x1b[1;2", "\u2190[1;2"},
        {"line controls", "a\r\nb\tc\bd", "a\u266a\u25d9b\u25cbc\u25d8d"},
        {"C1 bytes",
         "\x9b"
         "31m",
         "\u00a231m"},
        {"bare reset", "\x1b[m", "\x1b[0m"},
        {"screen sequences", "\x1b[2J\x1b[12;40H\x1b[0;1;5;47;30m",
         "\x1b[2J\x1b[12;40H\x1b[0;1;5;47;30m"},
    };
    for (const auto& c : cases) EXPECT_EQ(playScreen(c.in), c.out + TAIL) << c.what;
}

TEST(PlayForeignBytes, ADroppedRecordRenditionStillTakesItsGlyph) {
    // The byte after a record's rendition is its glyph, even an end mark.
    EXPECT_EQ(playScreen("\x1b[1;1H\x1b[38;5;1m\x1a"
                         "A"),
              "\x1b[1;1H\u2192A" + TAIL);
    // An end mark where a record would begin ends the screen.
    EXPECT_EQ(playScreen("\x1b[1;1H\x1b[40;37mA\x1b[0m\x1a"
                         "B"),
              "\x1b[1;1H\x1b[40;37mA\x1b[0m" + TAIL);
}
