// The exit warning and the wipe with the editor's own key events: F1 and F3-F6
// bring other pages into view while the warning waits, F2 exports.
#include <optional>
#include <string>

#include "editor/command_fixture.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "support/temp_dir.h"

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

// A command run inside the warning's wait that ends on the canvas brings the
// warning back into view at once: the screen shows what the next key answers, and
// a "y" then ends the program.
TEST_F(ExitEventsTest, TheWarningIsOnViewAgainWhenACommandInsideItEndsOnTheCanvas) {
    const struct {
        const char* name;
        Script event;
        int fg, bg; // the pen afterwards
    } cases[] = {
        {"F9 and a colour", {fkey(9), "4"}, 4, 0},
        {"F10 and a colour", {fkey(10), "1"}, 7, 1},
        {"F4, a glyph set", {fkey(4)}, 7, 0},
        {"F1 twice, help shown and hidden", {fkey(1), fkey(1)}, 7, 0},
        {"an arrow", {std::string(keys::RIGHT)}, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script keys{"ab", "\x1b"};
        keys.insert(keys.end(), c.event.begin(), c.event.end());
        EXPECT_EQ(runScript(keys), -1);
        EXPECT_TRUE(warningShown()) << "on view, the cursor where the answer goes";
        EXPECT_EQ(state().penFg(), c.fg);
        EXPECT_EQ(state().penBg(), c.bg);

        keys.emplace_back("y");
        EXPECT_EQ(runScript(keys), 0);
    }
}

// The help page shown from the warning stays until a key comes, as over the colour
// menus: that key only brings the warning back; the next answers it.
TEST_F(ExitEventsTest, AKeyTypedOnTheHelpPageOnlyBringsTheWarningBack) {
    EXPECT_EQ(runScript({"ab", "\x1b", fkey(1)}), -1);
    EXPECT_EQ(visiblePage(), helpPage);

    EXPECT_EQ(runScript({"ab", "\x1b", fkey(1), "y"}), -1);
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(state().helpShown, 0);

    EXPECT_EQ(runScript({"ab", "\x1b", fkey(1), "y", fkey(1)}), -1);
    EXPECT_EQ(visiblePage(), helpPage) << "F1 over the warning shows help again";

    EXPECT_EQ(runScript({"ab", "\x1b", fkey(1), "y", "y"}), 0);
}

TEST_F(ExitEventsTest, F2WhileTheWarningWaitsExportsAndTheAnswerStillDecides) {
    runScript({"ab", "\x1b", fkey(2)});
    EXPECT_TRUE(warningShown()) << "the warning stays up";
    EXPECT_EQ(term.cursor.row, 12) << "the warning's cursor stays where it waits";
    EXPECT_EQ(term.cursor.col, 48);
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), exportBytes(doc()));

    EXPECT_EQ(runScript({"ab", "\x1b", fkey(2), "Y"}), 0);
}

TEST_F(ExitEventsTest, EscAfterAnExportLeavesAtOnce) {
    EXPECT_EQ(runScript({"ab", fkey(2), "\x1b"}), 0);
    for (int page = 0; page < 4; ++page) EXPECT_TRUE(pageBlank(page)) << "page " << page;
}

TEST_F(ExitEventsTest, EscFromTheHelpPageCancelledShowsTheCanvasAndF1ShowsHelpAgain) {
    runScript({"ab", fkey(1), "\x1b", "n"});
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(shown(1, 1, 2), "ab");
    EXPECT_EQ(state().helpShown, 0);

    runScript({"ab", fkey(1), "\x1b", "n", fkey(1)});
    EXPECT_EQ(visiblePage(), helpPage);
}

// A wipe leaves an empty drawing, exported as the header and the end mark only;
// after a save, it is a change like any other and Esc warns.
TEST_F(ExitEventsTest, CtrlWThenF2WritesTheHeaderAndEndMarkOnly) {
    runScript({"abc", fkey(1), "\x17", fkey(2)});
    EXPECT_EQ(visiblePage(), canvasPage) << "the wipe shows the cleared canvas";
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), "\x1b[0m\x1b[2J\x1a");

    runScript({"abc", fkey(2), "\x17", "\x1b"});
    EXPECT_TRUE(warningShown()) << "exported, then wiped: the saved drawing is gone";
}

// F7 while the warning waits: the indicator is on the canvas page's row 25 when
// the drawing comes back, and typing goes on blinking.
TEST_F(ExitEventsTest, F7WhileTheWarningWaitsShowsOnTheCanvasAfterwards) {
    runScript({"ab", "\x1b", fkey(7)});
    EXPECT_TRUE(warningShown());

    runScript({"ab", "\x1b", fkey(7), "n", "q"});
    EXPECT_EQ(shown(25, BLINK_COL, 5), "BLINK");
    EXPECT_EQ(shownCell(25, BLINK_COL).attr, 0x87);
    EXPECT_EQ(shown(1, 1, 3), "abq");
    EXPECT_EQ(shownCell(1, 3).attr, 0x87);
    EXPECT_EQ(shadowCanvas().blinkMap(1, 3), 1);
    EXPECT_EQ(shadowCanvas().fgMap(1, 3), 23);
}

} // namespace
