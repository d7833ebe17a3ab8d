// The drawing keys through the whole editor, read back as the user sees them.
#include <string>
#include <vector>

#include "editor/command_fixture.h"

namespace {

using DrawingKeysTest = DrawingTest;

// None of the main loop's control keys is ever written onto the canvas.
TEST_F(DrawingKeysTest, ControlKeysAreNeverTyped) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        uint8_t code;
    } cases[] = {
        {"Ctrl+W", {"\x17"}, 23},   {"Ctrl+D", {"\x04"}, 4},
        {"Backspace", {"\x7f"}, 8}, {"Ctrl+H", {"\x08"}, 8},
        {"Tab", {"\t"}, 9},         {"Ctrl+I twice", {"\t\t"}, 9},
        {"Enter", {"\r"}, 13},      {"Esc, answered n", {"\x1b", "n"}, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        term = HeadlessTerminal{};
        type("ab");
        for (const auto& chunk : c.chunks) type(chunk);
        run();
        EXPECT_EQ(quitStatus, -1);
        for (int row = 1; row <= 24; ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_NE(pageCell(canvasPage, row, col).ch, c.code) << row << ", " << col;
        for (int row = 1; row <= 23; ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_NE(shadowCanvas.glyphMap[row][col], c.code) << row << ", " << col;
    }
}

TEST_F(DrawingKeysTest, OtherControlKeysAreTypedAsTheirGlyphs) {
    type("\x01\x03\x07\x0c\x1c");
    run();
    EXPECT_EQ(shown(1, 1, 6), "\x01\x03\x07\x0c\x1c ");
    EXPECT_EQ(shown(25, 1, 5), "FRGND") << "Ctrl+L cleared nothing";
    EXPECT_EQ(term.bells, 0) << "Ctrl+G rang";
    EXPECT_EQ(term.cursor.col, 6);
}

TEST_F(DrawingKeysTest, KeysWithoutACharacterTypeNothing) {
    type("a");
    type(keys::HOME);
    type(keys::DEL);
    type("\x1bq"); // Alt+Q
    type("b");
    run();
    EXPECT_EQ(shown(1, 1, 3), "ab ");
    EXPECT_EQ(term.cursor.col, 3);
    EXPECT_EQ(shadowCanvas.glyphMap[1][3], 0);
}

TEST_F(DrawingKeysTest, FunctionKeysChooseTheGlyphsTyped) {
    type(keys::F(4));
    type("a8,I");
    type(keys::F(6));
    type("-");
    type(keys::F(3));
    type("a");
    run();
    EXPECT_EQ(shown(1, 1, 6), "\x01o\x1c\xdb"
                              "a ");
    EXPECT_EQ(shown(25, 74, 1), "1");
    const uint8_t recorded[] = {1, 111, 28, 219, 'a', 0};
    for (int col = 1; col <= 6; ++col) EXPECT_EQ(shadowCanvas.glyphMap[1][col], recorded[col - 1]);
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
        EXPECT_EQ(shown(1, 1, 6), "\x82\x9c\xb0\xc9\x82 ");
        const uint8_t recorded[] = {130, 156, 176, 201, 130, 0};
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(shadowCanvas.glyphMap[1][col], recorded[col - 1]) << "column " << col;
    }
}

TEST_F(DrawingKeysTest, TypingWhileTheHelpPageIsShownLandsOnTheCanvas) {
    type(keys::F(1));
    run();
    PageCells help = term.frame;

    term = HeadlessTerminal{};
    type(keys::F(1));
    type("xy");
    run();
    EXPECT_TRUE(term.frame == help) << "the help page stays as it was";

    term = HeadlessTerminal{};
    type(keys::F(1));
    type("xy");
    type(keys::F(1));
    run();
    EXPECT_EQ(shown(1, 1, 3), "xy ");
}

TEST_F(DrawingKeysTest, InsertAndDeleteAsTheUserSeesThem) {
    type("ABC");
    type(keys::LEFT);
    type(keys::LEFT);
    type("\tX");
    run();
    EXPECT_EQ(shown(1, 1, 5), "AXBC ");
    EXPECT_EQ(shown(25, 60, 3), "INS");
    EXPECT_EQ(term.cursor.col, 3);

    term = HeadlessTerminal{};
    type("ABC");
    type(keys::LEFT);
    type(keys::LEFT);
    type("\tX\x7f\x7f\t");
    run();
    EXPECT_EQ(shown(1, 1, 4), "BC  ");
    EXPECT_EQ(shown(25, 60, 3), "   ");
    EXPECT_EQ(term.cursor.col, 1);
    EXPECT_TRUE(term.cursor.visible);
    EXPECT_EQ(term.cursor.firstLine, 0);
}

} // namespace
