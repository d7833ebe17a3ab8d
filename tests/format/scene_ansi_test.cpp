#include <gtest/gtest.h>

#include "editor/document.h"
#include "files/read_drawing_file.h"
#include "format/load_screen.h"
#include "format/scene_ansi.h"
#include "format/scene_grid.h"
#include "support/screen_checks.h"

namespace {

// The bytes before the end mark.
std::string dataOf(const SceneAnsi& file) {
    return file.bytes.substr(0, file.bytes.find('\x1a'));
}

std::string sceneData(const SceneCells& cells) {
    return dataOf(sceneAnsiBytes(cells, Sauce{}));
}

// A cell as it reads back from scene ANSI: never written as the default blank, the
// codes a reader acts on as blanks in their colours.
CanvasCell asReadBack(CanvasCell c) {
    if (!c.written()) return {32, {7, 0, false}};
    if (isSceneControlCode(c.glyph)) c.glyph = 32;
    return c;
}

} // namespace

TEST(SceneAnsi, RowsFromColumnOneWithColoursOnlyWhereTheyChange) {
    SceneGrid grid(3);
    grid.put(1, 1, 'A');
    grid.put(3, 1, 219, 12, 1, true);
    grid.put(3, 3, 'x', 2, 0);
    const SceneAnsi file = sceneAnsiBytes(grid, Sauce{});
    EXPECT_EQ(dataOf(file), "\x1b[0m"
                            "A\r\n"
                            "\r\n"
                            "\x1b[1;5;31;44m\xDB\x1b[0m \x1b[32mx\r\n"
                            "\x1b[0m");
    const size_t end = dataOf(file).size();
    ASSERT_EQ(file.bytes[end], '\x1a');
    EXPECT_EQ(file.bytes.size(), end + 1 + SAUCE_RECORD_SIZE);
    EXPECT_EQ(file.blankedControls, 0);
}

// A full row ends without a line break and the row after it starts with a written
// cell. That cell's wrap may scroll a terminal, which fills the new line with its
// background: a row that starts on a coloured background and ends short erases the
// rest in the default one. The last row is written even when empty.
TEST(SceneAnsi, RowsAfterAFullRowAndTheLastRow) {
    const std::string x80(80, 'X'), y80(80, 'Y');
    struct Case {
        const char* what;
        int rows;
        void (*draw)(SceneGrid&);
        std::string data; // after the first ESC[0m, before the end mark
    } cases[] = {
        {"a red cell after a full row", 2,
         [](SceneGrid& g) {
             g.text(1, 1, std::string(80, 'X'));
             g.put(2, 1, 'R', 7, 4);
         },
         x80 + "\x1b[41mR\x1b[0m\x1b[K\r\n"},
        {"a red cell and plain ones after a full row", 2,
         [](SceneGrid& g) {
             g.text(1, 1, std::string(80, 'X'));
             g.put(2, 1, 'R', 7, 4);
             g.text(2, 2, "ab");
         },
         x80 + "\x1b[41mR\x1b[40mab\x1b[K\r\n"},
        {"a blinking cell after a full row", 2,
         [](SceneGrid& g) {
             g.text(1, 1, std::string(80, 'X'));
             g.put(2, 1, 'B', 7, 0, true);
         },
         x80 + "\x1b[5mB\r\n\x1b[0m"},
        {"red further on after a full row", 2,
         [](SceneGrid& g) {
             g.text(1, 1, std::string(80, 'X'));
             g.put(2, 1, 'a');
             g.put(2, 2, 'b', 7, 4);
         },
         x80 + "a\x1b[41mb\x1b[0m\r\n"},
        {"a full red row after a full row", 2,
         [](SceneGrid& g) {
             g.text(1, 1, std::string(80, 'X'));
             g.text(2, 1, std::string(80, 'Y'), 7, 4);
         },
         x80 + "\x1b[41m" + y80 + "\x1b[0m"},
        {"a red cell after a short row", 2,
         [](SceneGrid& g) {
             g.put(1, 1, 'a');
             g.put(2, 1, 'R', 7, 4);
         },
         "a\r\n\x1b[41mR\x1b[0m\r\n"},
        {"an empty row after a full red one", 3,
         [](SceneGrid& g) {
             g.text(1, 1, std::string(80, 'X'), 7, 4);
             g.put(3, 1, 'c');
         },
         "\x1b[41m" + x80 + "\x1b[40m \r\nc\r\n"},
        {"full rows, an empty one and an empty last one", 5,
         [](SceneGrid& g) {
             g.text(1, 1, std::string(80, 'X'));
             g.text(3, 1, std::string(80, 'Y'));
             g.put(4, 1, 'Z');
         },
         x80 + " \r\n" + y80 + "Z\r\n \r\n"},
        {"empty rows at the foot", 3, [](SceneGrid& g) { g.put(1, 1, 'a'); }, "a\r\n\r\n \r\n"},
        {"an empty drawing", 2, [](SceneGrid&) {}, "\r\n \r\n"},
        {"a full last row", 2,
         [](SceneGrid& g) {
             g.put(1, 1, 'a');
             g.text(2, 1, std::string(80, 'X'));
         },
         "a\r\n" + x80},
    };
    for (const Case& c : cases) {
        SceneGrid grid(c.rows);
        c.draw(grid);
        EXPECT_EQ(sceneData(grid), "\x1b[0m" + c.data) << c.what;
    }
}

TEST(SceneAnsi, TrailingDefaultBlanksAreLeftOutOthersAreNot) {
    SceneGrid grid(1);
    grid.put(1, 1, 'a');
    grid.put(1, 3, ' ');             // a default blank: left out with what follows
    grid.put(1, 5, ' ', 7, 0, true); // blinking: kept, as are the gaps before it
    EXPECT_EQ(sceneData(grid), "\x1b[0ma   \x1b[5m \r\n\x1b[0m");
}

TEST(SceneAnsi, RenditionChanges) {
    struct Case {
        CanvasCell from, to;
        const char* between;
    } cases[] = {
        {{'a', {7, 0, false}}, {'b', {7, 0, false}}, ""},
        {{'a', {7, 0, false}}, {'b', {4, 0, false}}, "\x1b[31m"},
        {{'a', {7, 0, false}}, {'b', {7, 6, false}}, "\x1b[43m"},
        {{'a', {4, 0, false}}, {'b', {12, 0, false}}, "\x1b[1m"},
        {{'a', {12, 0, false}}, {'b', {4, 0, false}}, "\x1b[0;31m"},
        {{'a', {3, 2, false}}, {'b', {3, 2, true}}, "\x1b[5m"},
        {{'a', {3, 2, true}}, {'b', {3, 2, false}}, "\x1b[0;36;42m"},
        {{'a', {14, 1, false}}, {'b', {9, 1, false}}, "\x1b[34m"},
        {{'a', {15, 7, true}}, {'b', {7, 0, false}}, "\x1b[0m"},
    };
    for (const Case& c : cases) {
        SceneGrid grid(1);
        grid.at(1, 1) = c.from;
        grid.at(1, 2) = c.to;
        const std::string data = sceneData(grid);
        const size_t a = data.find('a'), b = data.find('b');
        EXPECT_EQ(data.substr(a + 1, b - a - 1), c.between)
            << int(c.from.style.fg()) << "/" << int(c.from.style.bg()) << " to "
            << int(c.to.style.fg()) << "/" << int(c.to.style.bg());
    }
}

TEST(SceneAnsi, ControlCodesAreWrittenAsCountedBlanks) {
    SceneGrid grid(3);
    int col = 1;
    for (int code : {9, 10, 13, 26, 27}) grid.put(1, col++, uint8_t(code), 7, 1);
    grid.put(2, 1, 7); // BEL draws its glyph in every reader of this format
    grid.put(3, 1, 'a');
    grid.put(3, 2, 9); // a blank in the default colours: read back, it is left out
    const SceneAnsi file = sceneAnsiBytes(grid, Sauce{});
    // The coloured background is reset before the line break.
    EXPECT_EQ(dataOf(file), "\x1b[0m\x1b[44m     \x1b[0m\r\n\x07\r\na\r\n");
    EXPECT_EQ(file.blankedControls, 6);
}

TEST(SceneAnsi, RecordDescribesTheDrawing) {
    SceneGrid grid(57);
    grid.put(57, 80, 'z');
    Sauce sauce;
    sauce.title = "Sea";
    const SceneAnsi file = sceneAnsiBytes(grid, sauce);
    const std::optional<Sauce> read = parseSauce(file.bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "Sea");
    EXPECT_EQ(read->width(), 80);
    EXPECT_EQ(read->lines(), 57);
    EXPECT_EQ(read->fileSize, dataOf(file).size());
}

TEST(SceneAnsi, ShadowCanvasCellsTakeBlinkFromBlinkMap) {
    Document doc;
    writeShadow(doc, 2, 5, {28, 1, 219, 1}); // bright red typed with blink on
    writeShadow(doc, 2, 6, {20, 1, 'q', 0}); // colour plus 16, yet steady
    SceneGrid grid(23);
    grid.put(2, 5, 219, 12, 1, true);
    grid.put(2, 6, 'q', 4, 1, false);
    EXPECT_EQ(sceneAnsiBytes(SceneCells(doc.canvas.shadow(), CANVAS_ROWS), Sauce{}).bytes,
              sceneAnsiBytes(grid, Sauce{}).bytes);
}

// Our reader of screens from elsewhere (rows 1-23) reads random drawings back cell
// for cell, and their records back as written.
TEST(SceneAnsi, RandomDrawingsReadBackTheSame) {
    std::mt19937 rng(17);
    for (int round = 0; round < 200; ++round) {
        const SceneGrid grid = randomSceneGrid(rng, CANVAS_ROWS);
        Sauce sauce;
        sauce.title = "round " + std::to_string(round);
        sauce.comments.assign(size_t(round % 3), "a comment");
        const std::string file = sceneAnsiBytes(grid, sauce).bytes;
        // Saved again with the record it was opened with, it is the same file.
        const std::optional<Sauce> opened = parseSauce(file);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->title, sauce.title);
        EXPECT_EQ(opened->comments, sauce.comments);
        EXPECT_EQ(sceneAnsiBytes(grid, *opened).bytes, file) << "round " << round;
        const LoadedScreen screen = loadScreen(file);
        EXPECT_FALSE(screen.leftOut.any()) << "round " << round;
        for (int row = 1; row <= CANVAS_ROWS; ++row) {
            for (int col = 1; col <= SCENE_COLS; ++col) {
                ASSERT_EQ(asReadBack(screen.at(row, col)), asReadBack(grid.cell(row, col)))
                    << "round " << round << ", row " << row << ", column " << col;
            }
        }
    }
}

// Opened as the DOS console wraps and as xterm does, the file is the same drawing:
// the row after a full one, a full last row and empty rows included (at the foot
// too, where the record's line count keeps them), in tall drawings too.
TEST(SceneAnsi, RandomDrawingsReadBackTheSameUnderBothWraps) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> extra(0, 200);
    for (int round = 0; round < 60; ++round) {
        const int rows = round == 0 ? TALL_ROWS_MAX : CANVAS_ROWS + (round % 2) * extra(rng);
        SceneGrid grid = randomSceneGrid(rng, rows);
        if (round % 5 == 1) // every cell of the last rows written
            for (int row = rows - 1; row <= rows; ++row) grid.text(row, 1, std::string(80, 'F'));
        const std::string file = sceneAnsiBytes(grid, Sauce{}).bytes;
        for (const WrapMode wrap : {WrapMode::Dos, WrapMode::Vt}) {
            const DrawingFile opened = drawingFromBytes("r.ans", file, {wrap});
            ASSERT_TRUE(opened.screen);
            const LoadedScreen& screen = *opened.screen;
            const std::string where =
                "round " + std::to_string(round) + ", " + (wrap == WrapMode::Dos ? "dos" : "vt");
            ASSERT_FALSE(screen.leftOut.any()) << where;
            ASSERT_EQ(screen.rows(), rows) << where << ": as tall as it was saved";
            ASSERT_EQ(screen.ownRows, rows) << where;
            for (int row = 1; row <= rows; ++row)
                for (int col = 1; col <= SCENE_COLS; ++col)
                    ASSERT_EQ(asReadBack(screen.at(row, col)), asReadBack(grid.cell(row, col)))
                        << where << ", row " << row << ", column " << col;
        }
    }
}
