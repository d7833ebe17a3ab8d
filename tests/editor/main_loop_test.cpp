/*
 * Feeds scripted keys through the whole editor and checks where the editing position ends, what
 * was written and what the terminal shows. The canvas wraps at 23 rows and 80 columns here, with
 * the status line on row 25. Positions are read from the editor's state and from the terminal's
 * cursor, since either could move without the other.
 */
#include "editor_fixture.h"

#include "console/headless_terminal.h"

namespace {

struct Position {
    int row, col;
};

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST_F(EditorTest, EnterAndArrowsMoveAndWrapTheEditingPosition) {
    const struct {
        const char* name;
        std::string keys;
        Position end;
    } cases[] = {
        {"Enter goes to column 1 of the next row", "abc\r", {2, 1}},
        {"Enter on row 23 wraps to row 1", repeat("\r", 22) + "x\r", {1, 1}},
        {"Up on row 1 wraps to row 23", "\x1b[A", {23, 1}},
        {"Down on row 23 wraps to row 1", repeat("\x1b[B", 23), {1, 1}},
        {"Left in column 1 wraps to column 80 of the row", "\r\x1b[D", {2, 80}},
        {"Right in column 80 wraps to column 1 of the row", "\r\x1b[D\x1b[C", {2, 1}},
    };
    // Expected ends count from row 1, column 1, so each run must start afresh: 22 Enters reach row
    // 23, then x and one more Enter wrap to row 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runScript({c.keys});
        EXPECT_EQ(state().cursorRow, c.end.row);
        EXPECT_EQ(state().cursorCol, c.end.col);
        EXPECT_EQ(term.cursor.row, c.end.row);
        EXPECT_EQ(term.cursor.col, c.end.col);
    }
}

TEST_F(EditorTest, EnterWritesNothing) {
    runScript({repeat("\x1b[C", 39), "\r"});
    EXPECT_EQ(state().cursorRow, 2);
    EXPECT_EQ(canvasText(1, 1, 80), std::string(80, ' '));
    // Page text cannot tell an unwritten cell from a typed space; glyph 0 can.
    EXPECT_EQ(shadowCanvas().glyphMap(1, 40), 0);
}

TEST_F(EditorTest, StartsOnABlankCanvasWithTheStatusRowAndABlockCursor) {
    run();
    EXPECT_EQ(visiblePage(), canvasPage);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(shown(r), std::string(80, ' ')) << r;
    EXPECT_EQ(shown(25),
              "FRGND - WHITE             BKGND - BLACK                         CHRSET - 1      ");
    EXPECT_EQ(shownCell(25, 1).attr, 7);
    EXPECT_TRUE(term.cursor.visible);
    EXPECT_EQ(term.cursor.firstLine, 0);
    EXPECT_EQ(term.cursor.lastLine, 7);
    EXPECT_EQ(term.cursor.row, 1);
    EXPECT_EQ(term.cursor.col, 1);
}

TEST_F(EditorTest, AKeyTypedBeforeAnArrowLandsBeforeTheMove) {
    // The a moves the cursor to column 2, so Down lands b at row 2, column 2.
    runScript({"a\x1b[Bb"});
    EXPECT_EQ(canvasText(1, 1, 1), "a");
    EXPECT_EQ(canvasText(2, 2, 1), "b");
}

} // namespace
