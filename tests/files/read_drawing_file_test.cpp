// What readDrawingFile takes and what it refuses; the refusals' wording and exit
// status are checked on the real binary (tests/e2e/cli_test.sh).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/canvas.h"
#include "editor/state.h"
#include "files/read_drawing_file.h"
#include "format/export_bytes.h"
#include "support/temp_dir.h"

namespace {

using ReadDrawingFile = InTempDir;

TEST_F(ReadDrawingFile, ReadsARegularFileUpToTheLimit) {
    const std::string atLimit(DRAWING_FILE_MAX, '\x1a');
    writeWholeFile("full.scr", atLimit);
    writeWholeFile("plain.scr", std::string("\x1b[0m\x1b[2J\0\x1a", 10));
    ASSERT_EQ(symlink("plain.scr", "link.scr"), 0);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"full.scr", atLimit},
        {"plain.scr", std::string("\x1b[0m\x1b[2J\0\x1a", 10)},
        {"link.scr", std::string("\x1b[0m\x1b[2J\0\x1a", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawingFileCheck check = readDrawingFile(c.name);
        EXPECT_EQ(check.refusal, "");
        EXPECT_EQ(check.file.name, c.name);
        ASSERT_TRUE(check.file.screen.has_value());
        EXPECT_EQ(*check.file.screen, loadScreen(c.bytes));
    }
}

TEST_F(ReadDrawingFile, ANameThatLeadsNowhereIsANewDrawing) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    ASSERT_EQ(symlink("nowhere", "dangling.scr"), 0);
    for (const char* name : {"new.scr", "sub/new.scr", "dangling.scr"}) {
        SCOPED_TRACE(name);
        const DrawingFileCheck check = readDrawingFile(name);
        EXPECT_EQ(check.refusal, "");
        EXPECT_EQ(check.file.name, name);
        EXPECT_FALSE(check.file.screen.has_value());
    }
}

TEST_F(ReadDrawingFile, OneByteOverTheLimitIsRefused) {
    writeWholeFile("big.ans", "");
    ASSERT_EQ(truncate("big.ans", off_t(DRAWING_FILE_MAX + 1)), 0);
    EXPECT_EQ(readDrawingFile("big.ans").refusal, "too large to open (over 64 MiB)");
}

// Whatever F2 writes opens again: the largest export there is (every cell bright,
// blinking, with a two-digit position, after a hundred whole-screen recolourings)
// is far below the limit, and reads back as the same screen.
TEST_F(ReadDrawingFile, TheLargestExportOpensAgain) {
    Document doc;
    for (int row = 1; row <= CANVAS_ROWS; ++row)
        for (int col = 1; col <= CANVAS_COLS; ++col)
            doc.canvas.write(row, col, {219, {12, 1, true}});
    std::string prefix = std::string{ESC} + "[0";
    for (int i = 0; i < 100; ++i) prefix += i % 2 ? ";44" : ";1;31";
    const std::string bytes = exportBytes(doc.canvas.shadow(), prefix);
    EXPECT_LT(bytes.size(), size_t(50000));
    writeWholeFile("largest.ans", bytes);
    const DrawingFileCheck check = readDrawingFile("largest.ans");
    EXPECT_EQ(check.refusal, "");
    ASSERT_TRUE(check.file.screen.has_value());
    EXPECT_EQ(*check.file.screen, loadScreen(bytes));
    EXPECT_EQ(check.file.screen->at(23, 80), (CanvasCell{219, {12, 1, true}}));
}

} // namespace
