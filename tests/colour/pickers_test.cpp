// F9 and F10 through the whole editor: keys typed, the pen, the status row and
// the pages read back.
#include <gtest/gtest.h>

#include <string>

#include "colour/pickers.h"
#include "console/headless_terminal.h"
#include "editor/canvas.h"
#include "editor/editor_fixture.h"
#include "editor/state.h"
#include "editor/status_line.h"
#include "support/context_fixture.h"

namespace {

// The menu's question, row 22 from column 16.
std::string menuQuestion() {
    // Reads the menu page itself, whether or not it is on view. Both questions are exactly 49
    // characters long, so one width takes either of them whole.
    return pageText(menuPage, 22, 16, 49);
}

const std::string FG_QUESTION = "Which color do you want to use in the FOREGROUND?";
const std::string BG_QUESTION = "Which color do you want to use in the BACKGROUND?";

// F9 takes hex digits in either case, so c and C both give 12. The expected attribute is
// background times 16 plus foreground: F10 with 4 gives 0x47, the start-up foreground 7 on red,
// while F9 with c gives 0x0C on the start-up black.
TEST_F(EditorTest, AnAcceptedKeySetsThePenAndNamesTheColour) {
    const struct {
        int picker; // 9 or 10
        const char* key;
        int colour;
        const char* name;
        int penAttr; // current afterwards: the pen with the colour chosen
    } cases[] = {
        {9, "c", 12, "LIGHT RED       ", 0x0C}, {9, "C", 12, "LIGHT RED       ", 0x0C},
        {9, "a", 10, "LIGHT GREEN     ", 0x0A}, {9, "0", 0, "BLACK           ", 0x00},
        {9, "9", 9, "LIGHT BLUE      ", 0x09},  {9, "F", 15, "HI-INTENS. WHITE", 0x0F},
        {10, "0", 0, "BLACK           ", 0x07}, {10, "4", 4, "RED             ", 0x47},
        {10, "7", 7, "WHITE           ", 0x77},
    };
    // Each runScript must begin with a fresh editor: ab stands at column 1 in every round, and the
    // F10 rounds expect foreground 7 although F9 rounds came before them.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("F") + std::to_string(c.picker) + " " + c.key);
        runScript({"ab", fkey(c.picker), c.key});
        if (c.picker == 9) {
            EXPECT_EQ(state().penFg(), c.colour);
            EXPECT_EQ(canvasText(STATUS_ROW, FG_NAME_COL, 16), c.name);
        } else {
            EXPECT_EQ(state().penBg(), c.colour);
            EXPECT_EQ(canvasText(STATUS_ROW, BG_NAME_COL, 16), c.name);
        }
        EXPECT_EQ(currentAttr(), c.penAttr);
        EXPECT_EQ(activePage(), canvasPage);
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(state().helpShown, 0);
        EXPECT_EQ(canvasText(1, 1, 4), "ab  ") << "the chosen key is not typed";
        // On the page a recorded blank would look the same as an untouched cell. Code 0 in the
        // shadow canvas shows that nothing was recorded at the editing position.
        EXPECT_EQ(shadowCanvas().glyphMap(1, 3), 0);
        EXPECT_EQ(term.cursor.row, 1);
        EXPECT_EQ(term.cursor.col, 3);
    }
}

// The background has three bits in an attribute byte, the top bit being blink, so F10 refuses 8, 9
// and a, which F9 accepts as foregrounds.
TEST_F(EditorTest, RefusedKeysLeaveTheMenuWaiting) {
    // Begins with Esc, but is one key of its own.
    const std::string ALT_Q = "\x1bq";
    const struct {
        int picker;
        std::string key;
    } cases[] = {
        {9, "\r"},  {9, "\x02"}, {9, std::string(keys::HOME)},
        {9, ALT_Q}, {9, "G"},    {9, "g"},
        {9, " "},   {10, "8"},   {10, "9"},
        {10, "a"},
    };
    for (const auto& c : cases) {
        // The first byte is printed as a number because keys such as Enter have no visible form.
        // Alt+Q shows up as 27, its leading Esc.
        SCOPED_TRACE(std::to_string(c.picker) + " key code " + std::to_string(int(c.key[0])));
        // The script ends while the menu still waits, so the checks below see the state in the
        // middle of the command: menu on view, pen and status row as at start-up.
        runScript({fkey(c.picker), c.key});
        EXPECT_EQ(visiblePage(), menuPage);
        EXPECT_EQ(menuQuestion(), c.picker == 9 ? FG_QUESTION : BG_QUESTION);
        EXPECT_EQ(state().penFg(), 7);
        EXPECT_EQ(state().penBg(), 0);
        EXPECT_EQ(canvasText(1, 1, 80), std::string(80, ' '));
        EXPECT_EQ(canvasText(STATUS_ROW, FG_NAME_COL, 5), "WHITE");
    }
}

TEST_F(EditorTest, AfterRefusedKeysAnAcceptedOneIsTaken) {
    // Four refused keys arrive in one piece ahead of the 6. None of them may end the wait, and
    // none may turn up on the canvas once the menu has closed.
    runScript({fkey(10), "89G\r", "6"});
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(state().penBg(), 6);
    EXPECT_EQ(canvasText(STATUS_ROW, BG_NAME_COL, 16), "BROWN           ");
    EXPECT_EQ(canvasText(1, 1, 5), "     ");
}

// Blink on: the pen as F7 leaves it.
using PickForeground = ContextTest;

TEST_F(PickForeground, TheChosenColourKeepsThePensBlink) {
    state().pen = Pen{7, 0, 1};
    // The picker is called directly, without the main loop, so its key has to be in the input
    // before the call.
    term.typeNow("4");
    pickForeground(ctx(), FG_KEYS);
    EXPECT_EQ(state().penBlink(), 1);
    // A blinking pen carries 16 on top of its colour: 4 becomes 20. The attribute byte holds blink
    // in bit 7 instead, hence 0x84, and the status row names the plain colour, 20 - 16 = 4.
    EXPECT_EQ(state().penFg(), 20);
    EXPECT_EQ(currentAttr(), 0x84) << "what is typed next is drawn blinking, as recorded";
    EXPECT_EQ(pageText(canvasPage, STATUS_ROW, FG_NAME_COL, 16), "RED             ");
}

// A command run inside a menu's wait that ends on the canvas (the other picker,
// F1 twice) brings the waiting menu back into view at once, drawn anew: the screen
// shows what the next key answers, and the menu takes that key.
TEST_F(EditorTest, TheWaitingMenuIsOnViewAgainWhenACommandInsideItEnds) {
    // In the first case Ctrl+B asks for a background, F9 opens inside that wait and takes C as
    // foreground 12, and the background question returns. There x is refused and 2 becomes the
    // background, leaving the pen at 12 on 2.
    const struct {
        Script keys;
        std::string question; // shown once the command inside has ended
        Script next;          // then: a refused key and a colour
        int fg, bg;           // the pen afterwards
    } cases[] = {
        {{"hello", "\x02", fkey(9), "C"}, BG_QUESTION, {"x", "2"}, 12, 2},
        {{fkey(10), fkey(9), "4"}, BG_QUESTION, {"x", "5"}, 4, 5},
        {{fkey(9), fkey(1), fkey(1)}, FG_QUESTION, {"x", "c"}, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question + " after " + std::to_string(c.keys.size()) + " keys");
        // This run stops inside the outer menu's wait so that the screen can be examined. The
        // second run plays the same keys again from the start and goes on to the colour.
        runScript(c.keys);
        EXPECT_EQ(visiblePage(), menuPage);
        EXPECT_EQ(shown(22, 16, 49), c.question) << "on view, not only on its page";

        Script all = c.keys;
        all.insert(all.end(), c.next.begin(), c.next.end());
        runScript(all);
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(state().penFg(), c.fg);
        EXPECT_EQ(state().penBg(), c.bg);
        // A refused key could land wherever the editing position is, so all canvas rows are
        // searched. No case types an x of its own as drawing text.
        for (int row = 1; row <= CANVAS_ROWS; ++row)
            EXPECT_EQ(canvasText(row, 1, 80).find('x'), std::string::npos)
                << "the refused key typed on row " << row;
    }
    // Ctrl+B's menu took the 2: the whole drawing on green.
    runScript({"hello", "\x02", fkey(9), "C", "x", "2"});
    EXPECT_EQ(shown(1, 1, 6), "hello ");
    // 0x27 is green behind the foreground 7 that hello was typed in. The pen's new foreground 12
    // must not reach cells already drawn, since Ctrl+B replaces backgrounds alone.
    EXPECT_EQ(shownCell(1, 1).attr, 0x27);
}

TEST_F(EditorTest, F1DuringTheWaitShowsHelpAndTheNextKeyOnlyBringsTheMenuBack) {
    runScript({fkey(9), fkey(1)});
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(state().helpShown, 1);

    runScript({fkey(9), fkey(1), "c"});
    EXPECT_EQ(visiblePage(), menuPage);
    EXPECT_EQ(state().penFg(), 7) << "the key that brought the menu back is not taken";
    EXPECT_EQ(state().helpShown, 0);

    // Here c and the first d each only close a help page, and the second d is the one the menu
    // takes: 13.
    runScript({fkey(9), fkey(1), "c", fkey(1), "d", "d"});
    EXPECT_EQ(state().penFg(), 13);
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(canvasText(1, 1, 3), "   ");
}

TEST_F(EditorTest, APickerOpenedOverTheHelpPageEndsOnTheCanvas) {
    // The last F1 is the probe. It has to open help as a first press does, which shows that the
    // picker did not leave the earlier help page counted as still shown.
    runScript({fkey(1), fkey(10), "1", fkey(1)});
    EXPECT_EQ(state().penBg(), 1);
    EXPECT_EQ(visiblePage(), helpPage) << "the next F1 shows the help page again";
    EXPECT_EQ(state().helpShown, 1);
}

TEST_F(EditorTest, F9DuringItsOwnWaitOpensThePickerAgainAfterwards) {
    // Two presses of F9 need two colours. The 1 answers one wait and sets the pen at once, the
    // menu stays for the other, and in the second script the later 2 replaces the 1.
    runScript({fkey(9), fkey(9), "1"});
    EXPECT_EQ(state().penFg(), 1);
    EXPECT_EQ(visiblePage(), menuPage) << "the second F9 waits for its own key";
    runScript({fkey(9), fkey(9), "1", "2"});
    EXPECT_EQ(state().penFg(), 2);
    EXPECT_EQ(visiblePage(), canvasPage);
}

TEST_F(EditorTest, AnArrowDuringTheWaitMovesTheEditingPosition) {
    // Arrows are not refused like other keys: from 1, 1 they lead to 2, 2 while the menu keeps
    // waiting. The e is then taken as 14, and z is typed at the new position in that colour.
    runScript({fkey(9), std::string(keys::RIGHT) + std::string(keys::DOWN), "e", "z"});
    EXPECT_EQ(state().penFg(), 14);
    EXPECT_EQ(canvasText(2, 2, 1), "z");
    EXPECT_EQ(shownCell(2, 2).attr, 14);
}

} // namespace
