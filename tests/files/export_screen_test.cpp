/*
 * Checks saving the drawing to disk and the notice that the save leaves on row 24 of the canvas
 * page. The fixture puts five cells on the page and in the shadow canvas, inside a temporary
 * directory because the save names are relative. A test spoils the directory or switches pages
 * where it needs to, calls exportScreen, then compares the file with exportBytes and row 24 with
 * the padded notice. Page, colours and cursor are shared console state, so several tests take a
 * ConsoleState before the call and compare it afterwards. The last test calls the functions that
 * build the notices directly, without a fixture.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "editor/notice.h"
#include "editor/state.h"
#include "files/document_record.h"
#include "files/export_screen.h"
#include "files/save_questions.h"
#include "format/ansi_codes.h"
#include "format/export_bytes.h"
#include "support/context_fixture.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The console state a command must hand back as it found it.
struct ConsoleState {
    int active, visible, attr, row, col;
    // The defaulted comparison covers all five fields, so one EXPECT_EQ on two snapshots catches a
    // change of page, colour or cursor.
    bool operator==(const ConsoleState&) const = default;
};

ConsoleState consoleState() {
    return {activePage(), visiblePage(), currentAttr(), cursorRow(), cursorCol()};
}

// gtest finds this through the argument's namespace and prints both states in words when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const ConsoleState& s) {
    return os << "page " << s.active << "/" << s.visible << " attr " << s.attr << " at " << s.row
              << "," << s.col;
}

// The page and the shadow canvas are filled separately: putText changes what shows, record changes
// what the export writes. A cell added to the drawing must go into both, and the byte counts in
// the expected notices grow with the recorded cells.
class ExportScreen : public ContextTest {
  protected:
    void SetUp() override {
        ContextTest::SetUp();
        temp_.emplace();
        // A drawing on the canvas page with its shadow entries, and the normal state.
        state().pen = Pen{4, 1, 1};
        state().cursorRow = 5;
        state().cursorCol = 7;
        // The prefix is kept without its closing m so that codes can be appended: it becomes
        // ESC[0;44 here, and the export adds the m.
        doc().ansiResetPrefix += ";44";
        // 20 is colour 4 plus 16 for blink, which is why record() stores 20 together with a blink
        // flag of 1.
        setColors(20, 1);
        moveCursor(3, 2);
        putText("Hi");
        record(3, 2, 'H');
        record(3, 3, 'i');
        moveCursor(1, 1);
        putText("Top");
        record(1, 1, 'T');
        record(1, 2, 'o');
        record(1, 3, 'p');
        moveCursor(STATUS_ROW, 60);
        putText("INS");
        moveCursor(5, 7);
    }
    void TearDown() override { temp_.reset(); }
    void record(int row, int col, int glyph) { writeShadow(doc(), row, col, {20, 1, glyph, 1}); }
    // Row 24 of the canvas page, columns 1-80.
    static std::string noticeRow() { return pageText(canvasPage, 24, 1, 80); }
    // The text must not be longer than 80 characters: the subtraction is unsigned, so a longer one
    // would wrap round and make the string constructor throw. The 30 characters of "Saved
    // TESSERAN.SCR (117 bytes)" get 50 blanks.
    static std::string padded(const std::string& text) {
        return text + std::string(80 - text.size(), ' ');
    }
    // The key a user presses between two saves (F2 itself): a notice that has had
    // its key gives way to the next, where one that came with it would wait.
    void aKeyPasses() {
        term.typeNow("x");
        pollKey();
    }

    // Optional so that SetUp() can run more than once in a test: emplace() removes the directory
    // it held before making the next one.
    std::optional<ScopedTempDir> temp_;
};

} // namespace

TEST_F(ExportScreen, WritesTheFileKeepsThePrefixAndClearsModified) {
    // Taken before the export, so that a change the export made to the document could not slip
    // into the expected bytes.
    const std::string want = exportBytes(doc());
    const ConsoleState before = consoleState();
    exportScreen(ctx());
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), want);
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(doc().ansiResetPrefix, std::string{ESC} + "[0;44");
    EXPECT_EQ(consoleState(), before);
    // The header's 11 bytes, 21 for each of the drawing's five cells, the end mark.
    EXPECT_EQ(noticeRow(), padded("Saved TESSERAN.SCR (117 bytes)"));
    // A second export of the unchanged screen writes the same file, and keeps no
    // backup of the first: only a run's first save does.
    exportScreen(ctx());
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), want);
    EXPECT_FALSE(fs::exists("TESSERAN.SCR~"));
}

TEST_F(ExportScreen, TheFirstSaveOfARunKeepsTheFileItReplaces) {
    fs::create_directory("sub");
    doc().saveName = "sub/house.scr";
    writeWholeFile("sub/house.scr", "yesterday");
    const std::string first = exportBytes(doc());
    exportScreen(ctx());
    EXPECT_EQ(readWholeFile("sub/house.scr"), first);
    EXPECT_EQ(readWholeFile("sub/house.scr~"), "yesterday");
    EXPECT_EQ(noticeRow(),
              padded("Saved sub/house.scr (117 bytes); the old one is sub/house.scr~"));
    EXPECT_FALSE(fs::exists("TESSERAN.SCR"));

    record(1, 4, 'x'); // 21 bytes more
    const std::string second = exportBytes(doc());
    // The second notice is read from row 24 below; without a key in between, the first one would
    // still be there with its 117 bytes.
    aKeyPasses();
    exportScreen(ctx());
    EXPECT_EQ(readWholeFile("sub/house.scr"), second);
    EXPECT_EQ(readWholeFile("sub/house.scr~"), "yesterday");
    EXPECT_EQ(noticeRow(), padded("Saved sub/house.scr (138 bytes)"));
}

TEST_F(ExportScreen, ABackupThatFailsLeavesTheFileAndTheNextSaveTriesAgain) {
    writeWholeFile("TESSERAN.SCR", "yesterday");
    // A directory under the backup's name makes the backup step fail while the drawing's own name
    // stays writable, so the test can tell that the save stops before it touches the old file.
    fs::create_directory("TESSERAN.SCR~");
    writeWholeFile("TESSERAN.SCR~/inside", "x");
    exportScreen(ctx());
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), "yesterday");
    EXPECT_EQ(noticeRow(),
              padded("Could not save TESSERAN.SCR: backing up to TESSERAN.SCR~: Is a directory"));
    EXPECT_EQ(doc().modified, 1);

    // remove_all is needed because a plain remove refuses a directory with something in it. The
    // next save must then still count as the run's first, or no backup would be made.
    fs::remove_all("TESSERAN.SCR~");
    exportScreen(ctx());
    EXPECT_EQ(readWholeFile("TESSERAN.SCR~"), "yesterday");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), exportBytes(doc()));
    EXPECT_EQ(doc().modified, 0);
}

TEST_F(ExportScreen, NeverChangesTheVisiblePage) {
    // The first argument is the active page, which output goes to, and the second the visible one.
    setPages(canvasPage, helpPage);
    exportScreen(ctx());
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(activePage(), canvasPage);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), exportBytes(doc()));
}

TEST_F(ExportScreen, AFailureIsNamedOnRow24AndChangesNothingElse) {
    struct Case {
        const char* what;
        void (*breakIt)();
        const char* notice;
    } cases[] = {
        {"directory in the way", [] { fs::create_directory("TESSERAN.SCR"); },
         "Could not save TESSERAN.SCR: Is a directory"},
        {"working directory gone", [] { rmdir(fs::current_path().c_str()); },
         "Could not save TESSERAN.SCR: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp() once; running it again gives each case a new directory and
        // a new drawing. It must come before breakIt, which acts on the current directory and, in
        // the second case, can remove it only while it is empty.
        SetUp();
        c.breakIt();
        const auto canvasBefore = pageCells(canvasPage);
        const ConsoleState before = consoleState();
        exportScreen(ctx());

        EXPECT_EQ(noticeRow(), padded(c.notice));
        EXPECT_TRUE(ctx().session.notices.noticeShown);
        EXPECT_EQ(doc().modified, 1);
        EXPECT_EQ(doc().ansiResetPrefix, std::string{ESC} + "[0;44");
        EXPECT_EQ(shadowCanvas().glyphMap(3, 2), 'H');
        EXPECT_EQ(consoleState(), before);
        // Nothing scrolled: the drawing and the status row are where they were.
        for (int row : {1, 2, 3, 4, 5, 23, 25}) {
            for (int col = 1; col <= SCREEN_COLS; ++col)
                ASSERT_EQ(pageCell(canvasPage, row, col), cellAt(canvasBefore, row, col))
                    << row << "," << col;
        }
        // gtest calls TearDown() once more after the last case, which does nothing because the
        // optional is empty by then.
        TearDown();
    }
}

TEST_F(ExportScreen, TheNoticeGoesToTheCanvasWhileAnotherPageIsActive) {
    fs::create_directory("TESSERAN.SCR");
    // As while the exit warning waits for its answer.
    setPages(warningPage, warningPage);
    setColors(15, 0);
    moveCursor(12, 48);
    const auto warningBefore = pageCells(warningPage);
    const ConsoleState before = consoleState();
    exportScreen(ctx());
    EXPECT_EQ(consoleState(), before);
    EXPECT_EQ(pageCells(warningPage), warningBefore);
    EXPECT_EQ(noticeRow().substr(0, 15), "Could not save ");
}

TEST_F(ExportScreen, ClearNoticeBlanksRow24AndRestoresTheState) {
    fs::create_directory("TESSERAN.SCR");
    exportScreen(ctx());
    ASSERT_TRUE(ctx().session.notices.noticeShown);
    const ConsoleState before = consoleState();
    clearNotice(ctx());
    EXPECT_FALSE(ctx().session.notices.noticeShown);
    EXPECT_EQ(noticeRow(), std::string(80, ' '));
    // The colour check ends at column 79, the last one a notice may reach.
    for (int col = 1; col <= 79; ++col) ASSERT_EQ(pageAttr(canvasPage, 24, col), 7);
    EXPECT_EQ(consoleState(), before);
}

TEST_F(ExportScreen, ASuccessAfterAFailureReplacesTheNotice) {
    fs::create_directory("TESSERAN.SCR");
    exportScreen(ctx());
    fs::remove("TESSERAN.SCR");
    aKeyPasses();
    exportScreen(ctx());
    EXPECT_EQ(noticeRow().substr(0, 19), "Saved TESSERAN.SCR ");
    EXPECT_EQ(doc().modified, 0);
}

TEST(ExportNotices, NameTheFileInPlainCharactersWithinColumns1To79) {
    // 71 characters long. With the size 45,082 the words take 21 of the 79 columns, which leaves
    // 58 for the name: three dots and its last 55 characters. With a backup 41 are left, so both
    // names get 20.
    const std::string name70 = "drawings/" + std::string(52, 'd') + "/house.scr";
    struct Case {
        std::string got, want;
    } cases[] = {
        {exportSavedNotice("TESSERAN.SCR", 2981, false), "Saved TESSERAN.SCR (2,981 bytes)"},
        {exportSavedNotice("house.scr", 9, true),
         "Saved house.scr (9 bytes); the old one is house.scr~"},
        {exportSavedNotice("h", 1234567, false), "Saved h (1,234,567 bytes)"},
        // UTF-8 shows as code page 437 glyphs (é is 130), anything else escaped.
        {exportSavedNotice("caf\xc3\xa9\n.scr", 45082, false),
         "Saved caf\x82\\x0A.scr (45,082 bytes)"},
        {exportSavedNotice("caf\xe9.scr", 9, false), "Saved caf\\xE9.scr (9 bytes)"},
        // A long name keeps its end; with the backup both names share the room.
        {exportSavedNotice(name70, 45082, false),
         "Saved ..." + std::string(45, 'd') + "/house.scr (45,082 bytes)"},
        {exportSavedNotice(name70, 45082, true),
         "Saved ...ddddddd/house.scr (45,082 bytes); the old one is ...dddddd/house.scr~"},
        {exportFailureNotice("TESSERAN.SCR", "Is a directory"),
         "Could not save TESSERAN.SCR: Is a directory"},
        {exportFailureNotice("TESSERAN.SCR", "Pas de r\xc3\xa9pertoire"),
         "Could not save TESSERAN.SCR: Pas de r\x82pertoire"},
        {exportFailureNotice("house.scr", "Operation not permitted", true),
         "Could not save house.scr: backing up to house.scr~: Operation not permitted"},
        // The reason stays whole; the names share what is left.
        {exportFailureNotice("house-at-the-lake.ans", "Is a directory", true),
         "Could not save ...-the-lake.ans: backing up to ...the-lake.ans~: Is a directory"},
        {exportFailureNotice(name70, "No space left on device"),
         "Could not save ..." + std::string(26, 'd') + "/house.scr: No space left on device"},
        // Only a reason longer than any system message is cut, past a short name.
        {exportFailureNotice(name70, std::string(100, 'm')),
         "Could not save ...house.scr: " + std::string(50, 'm')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want);
        // The limit is 79 although the row has 80 columns, so the last column stays free.
        EXPECT_LE(c.got.size(), 79u);
    }
}
