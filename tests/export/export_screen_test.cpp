/*
 * Runs the export command on a console holding a small known drawing, then checks both the file it
 * writes and what it must leave alone. The fixture puts the same letters on the canvas page and in
 * the shadow canvas, so the page and the exported bytes can be checked separately. The expected
 * bytes come from exportBytes(), which ties the command to that function and not to a literal.
 * Failures are real ones, made by a directory under the file's name or a removed working
 * directory. They must end in a notice on row 24 with the drawing still marked as modified.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "console/console_fixture.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/export_screen.h"
#include "export/temp_dir.h"
#include "support/screen_checks.h"

namespace fs = std::filesystem;

namespace {

// The console state a command must hand back as it found it.
struct ConsoleState {
    int active, visible, attr, row, col;
    bool operator==(const ConsoleState&) const = default;
};

// The values fill ConsoleState by position and are all ints, so a swapped pair would still
// compile.
ConsoleState consoleState() {
    return {activePage(), visiblePage(), currentAttr(), cursorRow(), cursorCol()};
}

// The test library prints a failed comparison through this operator; without it the message would
// show only raw bytes.
std::ostream& operator<<(std::ostream& os, const ConsoleState& s) {
    return os << "page " << s.active << "/" << s.visible << " attr " << s.attr << " at " << s.row
              << "," << s.col;
}

class ExportScreen : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        resetEditorState();
        temp_.emplace();
        // A drawing on the canvas page with its shadow entries, and the normal state.
        editorState.pen = Pen{4, 1, 1};
        editorState.cursorRow = 5;
        editorState.cursorCol = 7;
        editorState.ansiResetPrefix += ";44";
        // Foreground 20 is colour 4 with 16 added; record() stores the same 20 on 1, so page and
        // shadow agree.
        setColors(20, 1);
        moveCursor(3, 2);
        putText("Hi");
        record(2, 3, 'H');
        record(3, 3, 'i');
        moveCursor(1, 1);
        putText("Top");
        record(1, 1, 'T');
        record(2, 1, 'o');
        record(3, 1, 'p');
        moveCursor(STATUS_ROW, 60);
        putText("INS");
        // Back to the editing position set above, because each putText() needed the cursor
        // elsewhere.
        moveCursor(5, 7);
    }
    void TearDown() override {
        temp_.reset();
        resetEditorState();
    }
    // Takes the column first, unlike moveCursor() and writeShadow(): the H put at row 3, column 2
    // is record(2, 3, 'H').
    static void record(int col, int row, int glyph) { writeShadow(row, col, {20, 1, glyph, 1}); }
    // Row 24 of the canvas page, columns 1-80.
    static std::string noticeRow() { return cellText(canvasPage, 24, 1, 80); }

    std::optional<ScopedTempDir> temp_;
};

} // namespace

TEST_F(ExportScreen, WritesTheFileKeepsThePrefixAndClearsModified) {
    // Taken before the command runs, so a command that changed the prefix or the shadow entries
    // before writing would show as a difference.
    const std::string want = exportBytes();
    const ConsoleState before = consoleState();
    exportScreen();
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), want);
    EXPECT_EQ(editorState.modified, 0);
    EXPECT_EQ(editorState.ansiResetPrefix, std::string{ESC} + "[0;44");
    EXPECT_EQ(consoleState(), before);
    EXPECT_FALSE(editorState.noticeShown);
    // A second export of the unchanged screen writes the same file.
    exportScreen();
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), want);
}

TEST_F(ExportScreen, NeverChangesTheVisiblePage) {
    // The active page comes first, then the visible one, so the help page is on view while the
    // canvas is active.
    setPages(canvasPage, helpPage);
    exportScreen();
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(activePage(), canvasPage);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), exportBytes());
}

TEST_F(ExportScreen, AFailureIsNamedOnRow24AndChangesNothingElse) {
    struct Case {
        const char* what;
        void (*breakIt)();
        int err;
    } cases[] = {
        {"directory in the way", [] { fs::create_directory("TESSERAN.SCR"); }, EISDIR},
        {"working directory gone", [] { rmdir(fs::current_path().c_str()); }, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp() once. Each case calls it again for a fresh
        // directory and canvas, and must do so before breakIt(), which spoils the directory.
        SetUp();
        c.breakIt();
        // A copy of the cells, not a reference, or the later comparison would set the page against
        // itself.
        const auto canvasBefore = pageCells(canvasPage);
        const ConsoleState before = consoleState();
        exportScreen();

        const std::string notice = exportFailureNotice(std::strerror(c.err));
        // The notice is padded to the full row: with "Is a directory" it has 43 characters, so 37
        // blanks must follow.
        EXPECT_EQ(noticeRow(), notice + std::string(80 - notice.size(), ' '));
        EXPECT_TRUE(editorState.noticeShown);
        EXPECT_EQ(editorState.modified, 1);
        EXPECT_EQ(editorState.ansiResetPrefix, std::string{ESC} + "[0;44");
        EXPECT_EQ(shadowCanvas.glyphMap[3][2], 'H');
        EXPECT_EQ(consoleState(), before);
        // Nothing scrolled: the drawing and the status row are where they were.
        for (int row : {1, 2, 3, 4, 5, 23, 25}) {
            for (int col = 1; col <= SCREEN_COLS; ++col) {
                // Cells lie row by row from index 0: row 25, column 60 is 24 * 80 + 59 = 1979.
                const int i = (row - 1) * SCREEN_COLS + col - 1;
                ASSERT_EQ(pageCells(canvasPage)[i], canvasBefore[i]) << row << "," << col;
            }
        }
        TearDown();
    }
}

TEST_F(ExportScreen, TheNoticeGoesToTheCanvasWhileAnotherPageIsActive) {
    fs::create_directory("TESSERAN.SCR");
    // As while the exit warning waits for its answer.
    setPages(warningPage, warningPage);
    // Colours and cursor differ from those SetUp() left, so restoring the wrong values would be
    // noticed.
    setColors(15, 0);
    moveCursor(12, 48);
    const auto warningBefore = pageCells(warningPage);
    const ConsoleState before = consoleState();
    exportScreen();
    EXPECT_EQ(consoleState(), before);
    EXPECT_EQ(pageCells(warningPage), warningBefore);
    EXPECT_EQ(noticeRow().substr(0, 15), "Could not save ");
}

TEST_F(ExportScreen, ClearNoticeBlanksRow24AndRestoresTheState) {
    fs::create_directory("TESSERAN.SCR");
    exportScreen();
    ASSERT_TRUE(editorState.noticeShown);
    const ConsoleState before = consoleState();
    clearNotice();
    EXPECT_FALSE(editorState.noticeShown);
    EXPECT_EQ(noticeRow(), std::string(80, ' '));
    // Index 23 * SCREEN_COLS is the start of row 24. The attribute is checked only on the 79
    // columns a notice may fill.
    for (int col = 1; col <= 79; ++col)
        ASSERT_EQ(pageCells(canvasPage)[23 * SCREEN_COLS + col - 1].attr, 7);
    EXPECT_EQ(consoleState(), before);
}

TEST_F(ExportScreen, ASuccessAfterAFailureTakesTheNoticeAway) {
    fs::create_directory("TESSERAN.SCR");
    exportScreen();
    // Frees the name, so the second export succeeds; that export itself has to remove the notice,
    // as clearNotice() is not called here.
    fs::remove("TESSERAN.SCR");
    exportScreen();
    EXPECT_FALSE(editorState.noticeShown);
    EXPECT_EQ(noticeRow(), std::string(80, ' '));
    EXPECT_EQ(editorState.modified, 0);
}

TEST(ExportFailureNotice, FitsColumns1To79InPlainCharacters) {
    EXPECT_EQ(exportFailureNotice("Is a directory"), "Could not save TESSERAN.SCR: Is a directory");
    // The fixed text takes 29 characters, which leaves 50 columns for a reason of 200.
    const std::string longOne = exportFailureNotice(std::string(200, 'x'));
    EXPECT_EQ(longOne.size(), 79u);
    // The accented letter is two bytes in UTF-8, and each byte becomes its own question mark.
    EXPECT_EQ(exportFailureNotice("Pas de r\xc3\xa9pertoire"),
              "Could not save TESSERAN.SCR: Pas de r??pertoire");
}
