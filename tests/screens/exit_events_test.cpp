// The exit warning and the wipe with the editor's own key events: F1 and F3-F6
// bring other pages into view while the warning waits, F2 exports.
#include <optional>
#include <string>

#include "editor/command_fixture.h"
#include "export/export_bytes.h"
#include "export/temp_dir.h"

namespace {

class ExitEventsTest : public DrawingTest {
  protected:
    void SetUp() override { dir_.emplace(); }
    void TearDown() override { dir_.reset(); }

    bool warningShown() const {
        return shown(5, 21, 37) == "* * * * *   W A R N I N G   * * * * *" &&
               term.cursor.row == 12 && term.cursor.col == 48;
    }

  private:
    std::optional<ScopedTempDir> dir_;
};

// A "y" typed while another page is in view only brings the warning back; the
// next "y", typed onto the warning, ends the program.
TEST_F(ExitEventsTest, AYTypedWhileTheWarningIsOutOfViewDoesNotLeave) {
    const struct {
        const char* name;
        std::string event;
    } cases[] = {
        {"F1, the help page", std::string(keys::F(1))},
        {"F4, a glyph set", std::string(keys::F(4))},
        {"F1 twice, the canvas page", std::string(keys::F(1)) + std::string(keys::F(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        term = HeadlessTerminal{};
        quitStatus = -1;
        type("ab");
        type("\x1b");
        type(c.event);
        type("y");
        run();
        EXPECT_EQ(quitStatus, -1);
        EXPECT_TRUE(warningShown());

        term = HeadlessTerminal{};
        type("ab");
        type("\x1b");
        type(c.event);
        type("y");
        type("y");
        run();
        EXPECT_EQ(quitStatus, 0);
    }
}

TEST_F(ExitEventsTest, F2WhileTheWarningWaitsExportsAndTheAnswerStillDecides) {
    type("ab");
    type("\x1b");
    type(keys::F(2));
    run();
    EXPECT_TRUE(warningShown()) << "the warning stays up";
    EXPECT_EQ(term.cursor.row, 12) << "the warning's cursor stays where it waits";
    EXPECT_EQ(term.cursor.col, 48);
    EXPECT_EQ(editorState.modified, 0);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), exportBytes());

    term = HeadlessTerminal{};
    type("ab");
    type("\x1b");
    type(keys::F(2));
    type("Y");
    run();
    EXPECT_EQ(quitStatus, 0);
}

TEST_F(ExitEventsTest, EscAfterAnExportLeavesAtOnce) {
    type("ab");
    type(keys::F(2));
    type("\x1b");
    run();
    EXPECT_EQ(quitStatus, 0);
    for (int page = 0; page < 4; ++page) EXPECT_TRUE(pageBlank(page)) << "page " << page;
}

TEST_F(ExitEventsTest, EscFromTheHelpPageCancelledShowsTheCanvasAndF1ShowsHelpAgain) {
    type("ab");
    type(keys::F(1));
    type("\x1b");
    type("n");
    run();
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(shown(1, 1, 2), "ab");
    EXPECT_EQ(editorState.helpShown, 0);

    term = HeadlessTerminal{};
    type("ab");
    type(keys::F(1));
    type("\x1b");
    type("n");
    type(keys::F(1));
    run();
    EXPECT_EQ(visiblePage(), helpPage);
}

// A wipe leaves an empty drawing, exported as the header and the end mark only;
// after a save, it is a change like any other and Esc warns.
TEST_F(ExitEventsTest, CtrlWThenF2WritesTheHeaderAndEndMarkOnly) {
    type("abc");
    type(keys::F(1));
    type("\x17");
    type(keys::F(2));
    run();
    EXPECT_EQ(visiblePage(), canvasPage) << "the wipe shows the cleared canvas";
    EXPECT_EQ(editorState.helpShown, 0);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), "\x1b[0m\x1b[2J\x1a");

    term = HeadlessTerminal{};
    type("abc");
    type(keys::F(2));
    type("\x17");
    type("\x1b");
    run();
    EXPECT_TRUE(warningShown()) << "exported, then wiped: the saved drawing is gone";
}

// F7 while the warning waits: the indicator is on the canvas page's row 25 when
// the drawing comes back, and typing goes on blinking.
TEST_F(ExitEventsTest, F7WhileTheWarningWaitsShowsOnTheCanvasAfterwards) {
    type("ab");
    type("\x1b");
    type(keys::F(7));
    run();
    EXPECT_TRUE(warningShown());

    term = HeadlessTerminal{};
    type("ab");
    type("\x1b");
    type(keys::F(7));
    type("n");
    type("q");
    run();
    EXPECT_EQ(shown(25, BLINK_COL, 5), "BLINK");
    EXPECT_EQ(shownCell(25, BLINK_COL).attr, 0x87);
    EXPECT_EQ(shown(1, 1, 3), "abq");
    EXPECT_EQ(shownCell(1, 3).attr, 0x87);
    EXPECT_EQ(shadowCanvas.blinkMap[1][3], 1);
    EXPECT_EQ(shadowCanvas.fgMap[1][3], 23);
}

} // namespace
