// The drawing keys through the whole editor, read back as the user sees them.
#include <string>

#include "editor/command_fixture.h"

namespace {

using DrawingKeysTest = DrawingTest;

// None of the main loop's control keys is ever written onto the canvas.
TEST_F(DrawingKeysTest, ControlKeysAreNeverTyped) {
    // The code is the glyph that must not turn up, which need not be the byte sent: Backspace is
    // sent as 0x7f but looked for as 8. Where a key opens a menu or a question, the script also
    // answers it.
    const struct {
        const char* name;
        Script keys;
        uint8_t code;
    } cases[] = {
        {"Ctrl+W", {"ab", "\x17"}, 23},
        {"Ctrl+D", {"ab", "\x04"}, 4},
        {"Backspace", {"ab", "\x7f"}, 8},
        {"Ctrl+H", {"ab", "\x08"}, 8},
        {"Tab", {"ab", "\t"}, 9},
        {"Ctrl+I twice", {"ab", "\t\t"}, 9},
        {"Enter", {"ab", "\r"}, 13},
        {"Esc, answered n", {"ab", "\x1b", "n"}, 27},
        {"Ctrl+B, a colour chosen", {"ab", "\x02", "4"}, 2},
        {"Ctrl+F, a colour chosen", {"ab", "\x06", "E"}, 6},
        {"Ctrl+R in set 1", {"ab", "\x12"}, 18},
        {"Ctrl+R in set 2, Esc", {"ab", fkey(4), "\x12", "\x1b"}, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runScript(c.keys), -1);
        for (int row = 1; row <= 24; ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_NE(pageCell(canvasPage, row, col).ch, c.code) << row << ", " << col;
        // The shadow is read too, because a code could be recorded in the drawing without being
        // shown. It has no row 24 to check, unlike the page.
        for (int row = 1; row <= 23; ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_NE(shadowCanvas().glyphMap(row, col), c.code) << row << ", " << col;
    }
}

TEST_F(DrawingKeysTest, OtherControlKeysAreTypedAsTheirGlyphs) {
    runScript({"\x01\x03\x07\x0c\x1c"});
    EXPECT_EQ(shown(1, 1, 6), "\x01\x03\x07\x0c\x1c ");
    EXPECT_EQ(shown(25, 1, 5), "FRGND") << "Ctrl+L cleared nothing";
    EXPECT_EQ(term.bells, 0) << "Ctrl+G rang";
    EXPECT_EQ(term.cursor.col, 6);
}

TEST_F(DrawingKeysTest, KeysWithoutACharacterTypeNothing) {
    // Insert, Delete and Alt+Q between two letters.
    runScript({"a", "\x1b[2~", std::string(keys::DEL), "\x1bq", "b"});
    EXPECT_EQ(shown(1, 1, 3), "ab ");
    EXPECT_EQ(term.cursor.col, 3);
    // The page shows a blank for a typed space as well as for an untouched cell; 0 in the shadow
    // proves nothing was written.
    EXPECT_EQ(shadowCanvas().glyphMap(1, 3), 0);
}

TEST_F(DrawingKeysTest, FunctionKeysChooseTheGlyphsTyped) {
    runScript({fkey(4), "a8,I", fkey(6), "-", fkey(3), "a"});
    EXPECT_EQ(shown(1, 1, 6), "\x01o\x1c\xdb"
                              "a ");
    EXPECT_EQ(shown(25, 74, 1), "1");
    const uint8_t recorded[] = {1, 111, 28, 219, 'a', 0};
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(shadowCanvas().glyphMap(1, col), recorded[col - 1]);
}

// Characters beyond ASCII, typed or pasted as UTF-8, are their code page 437 glyph
// whatever the set: no key of the layout stands for them.
TEST_F(DrawingKeysTest, CharactersBeyondAsciiTypeThemselvesInEverySet) {
    for (int set = 1; set <= 4; ++set) {
        SCOPED_TRACE("glyph set " + std::to_string(set));
        term = HeadlessTerminal{};
        type(keys::F(set + 2));
        type("\xc3\xa9\xc2\xa3");                 // é £, typed
        type("\xe2\x96\x91\xe2\x95\x94\xc3\xa9"); // ░ ╔ é, pasted
        run();
        // Twelve bytes fill five cells: é and £ take two bytes each, ░ and ╔ three.
        EXPECT_EQ(shown(1, 1, 6), "\x82\x9c\xb0\xc9\x82 ");
        const uint8_t recorded[] = {130, 156, 176, 201, 130, 0};
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(shadowCanvas().glyphMap(1, col), recorded[col - 1]) << "column " << col;
    }
}

TEST_F(DrawingKeysTest, TypingWhileTheHelpPageIsShownLandsOnTheCanvas) {
    runScript({fkey(1)});
    // Kept as a copy, since the next runScript replaces the terminal.
    const PageCells help = term.frame;

    runScript({fkey(1), "xy"});
    EXPECT_TRUE(term.frame == help) << "the help page stays as it was";

    // The second F1 goes back to the canvas, where the hidden typing can be seen.
    runScript({fkey(1), "xy", fkey(1)});
    EXPECT_EQ(shown(1, 1, 3), "xy ");
}

TEST_F(DrawingKeysTest, InsertAndDeleteAsTheUserSeesThem) {
    const std::string left(keys::LEFT);
    // Two Lefts take the cursor from column 4 to 2, so X goes in between A and B and the cursor
    // ends in 3. In the second case the Backspaces remove X, then A, and the rest closes up to BC
    // with the cursor in column 1.
    const struct {
        const char* name;
        Script keys;
        std::string row1; // columns 1-5
        std::string insField;
        int cursorCol;
    } cases[] = {
        {"Tab, then X is inserted", {"ABC", left, left, "\tX"}, "AXBC ", "INS", 3},
        {"Backspace twice, then Tab off", {"ABC", left, left, "\tX\x7f\x7f\t"}, "BC   ", "   ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runScript(c.keys);
        EXPECT_EQ(shown(1, 1, 5), c.row1);
        EXPECT_EQ(shown(25, 60, 3), c.insField);
        EXPECT_EQ(term.cursor.col, c.cursorCol);
        EXPECT_TRUE(term.cursor.visible);
        EXPECT_EQ(term.cursor.firstLine, 0);
    }
}

} // namespace
