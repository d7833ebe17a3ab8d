// The line tool through the whole editor: lines that join, read back from the
// drawing and from the exported file.
#include <string>

#include "editor/editor_fixture.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "support/temp_dir.h"

namespace {

using LineToolTest = EditorTest;

const std::string ALT_L = "\x1bl", UP{keys::UP}, DOWN{keys::DOWN}, LEFT{keys::LEFT},
                  RIGHT{keys::RIGHT};

std::string times(int n, const std::string& key) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key;
    return s;
}

// A double box from (2,3) to (6,9), a single line across it on row 4 and another
// down column 6: every crossing, corner and end.
Script boxAndCrossings() {
    return {DOWN + times(2, RIGHT),
            ALT_L,
            ALT_L, // double lines from (2,3)
            times(6, RIGHT) + times(4, DOWN) + times(6, LEFT) + times(4, UP),
            "\x1b",
            times(2, DOWN) + times(2, LEFT), // off; to (4,1)
            ALT_L,
            times(10, RIGHT),
            "\x1b",                        // single, across
            times(3, UP) + times(5, LEFT), // to (1,6)
            ALT_L,
            times(6, DOWN),
            "\x1b"};
}

// Rows 1-7, columns 1-11; '.' for a cell never written.
const char* const WANT[] = {
    ".....\xb3.....",       "..\xc9\xcd\xcd\xd8\xcd\xcd\xbb..",
    "..\xba..\xb3..\xba..", "\xc4\xc4\xd7\xc4\xc4\xc5\xc4\xc4\xd7\xc4\xc4",
    "..\xba..\xb3..\xba..", "..\xc8\xcd\xcd\xd8\xcd\xcd\xbc..",
    ".....\xb3.....",
};

TEST_F(LineToolTest, ADoubleBoxCrossedBySingleLinesJoinsAtEveryCell) {
    EXPECT_EQ(runScript(boxAndCrossings()), -1) << "Esc ended the tool, not the editor";
    std::string records;
    for (int row = 1; row <= 7; ++row)
        for (int col = 1; col <= 11; ++col) {
            const char want = WANT[row - 1][col - 1];
            const uint8_t glyph = want == '.' ? 0 : uint8_t(want);
            EXPECT_EQ(shadowCanvas().glyphMap(row, col), glyph) << row << ", " << col;
            if (glyph != 0)
                records += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) +
                           "H\x1b[40;37m" + char(glyph) + "\x1b[0m";
        }
    EXPECT_EQ(exportBytes(doc()), "\x1b[0m\x1b[2J" + records + "\x1a");
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(shown(24), std::string(80, ' ')) << "the tool's status went with it";
}

TEST_F(LineToolTest, EachStepIsOneUndoStep) {
    Script keys = boxAndCrossings();
    keys.push_back("\x1bu");
    runScript(keys);
    EXPECT_EQ(shadowCanvas().glyphMap(7, 6), 0);
    EXPECT_EQ(shadowCanvas().glyphMap(6, 6), 0xcf) << "back to the double line met from above";
    EXPECT_EQ(state().cursorRow, 6);
}

TEST_F(LineToolTest, StatusCyclesAndArrowsStopAtTheEdge) {
    runScript({ALT_L, UP + LEFT});
    EXPECT_EQ(shown(24, 1, 50), "LINES single  arrows draw  Alt+L double  Esc ends ");
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 0) << "no line off the drawing";
    EXPECT_EQ((ScreenPos{state().cursorRow, state().cursorCol}), (ScreenPos{1, 1}));
    runScript({ALT_L, ALT_L});
    EXPECT_EQ(shown(24, 1, 47), "LINES double  arrows draw  Alt+L off  Esc ends ");
    runScript({ALT_L, ALT_L, ALT_L + "x"});
    EXPECT_EQ(shown(24), std::string(80, ' '));
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 'x') << "off: keys type again";
}

TEST_F(LineToolTest, AnArrowDuringAColourMenuDrawsOnceTheMenuIsGone) {
    runScript({ALT_L, fkey(9), RIGHT, "4"});
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), 0xc4);
    EXPECT_EQ(shadowCanvas().fgMap(1, 2), 4) << "drawn in the colour chosen";
}

TEST_F(LineToolTest, ANoticeHidesTheStatusUntilTheNextKey) {
    const ScopedTempDir dir; // F2 saves there
    std::vector<std::string> rows24;
    term.onWait = [&] { rows24.push_back(term.rowText(24).substr(0, 12)); };
    // runScript starts on a fresh terminal: keep the hook.
    for (const std::string& chunk : Script{ALT_L, fkey(2), RIGHT}) type(chunk);
    run();
    // The first wait is the title's; then one after each chunk.
    ASSERT_EQ(rows24.size(), 4u);
    EXPECT_EQ(rows24[1], "LINES single");
    EXPECT_EQ(rows24[2], "Saved TESSER") << "the save's notice hides it";
    EXPECT_EQ(rows24[3], "LINES single") << "and it comes back after the next key";
}

} // namespace
