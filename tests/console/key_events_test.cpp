/*
 * Puts scripted bytes into a test terminal and checks which of them come back from the console as
 * keys, which run handlers and which vanish; the last tests do the same for numbers typed at a
 * prompt. Handlers run inside pollKey or a wait, on the caller's own path, so what they append to
 * a log can be checked only after such a call. Waiting moves the terminal's clock, which lets the
 * timeout tests compare exact milliseconds.
 */
#include <string>
#include <vector>

#include "console/key_parser.h"
#include "console_fixture.h"

namespace {

class KeyEventTest : public ConsoleTest {
  protected:
    std::vector<std::string> log;

    // The handler captures n by value because it runs long after this call has returned.
    void record(int n) {
        onKeyEvent(n, [this, n] { log.push_back("F" + std::to_string(n)); });
    }
};

TEST_F(KeyEventTest, EventsAndKeysKeepTheOrderTyped) {
    record(2);
    term.typeNow(std::string("a") + std::string(keys::F(2)) + "b");
    // Reading stops at the first key, so F2 stays unread behind it; the next poll runs F2's
    // handler on its way to "b".
    EXPECT_EQ(pollKey(), "a");
    EXPECT_TRUE(log.empty()); // F2 was not read yet
    EXPECT_EQ(pollKey(), "b");
    EXPECT_EQ(log, std::vector<std::string>{"F2"});
}

TEST_F(KeyEventTest, EnabledKeysNeverReachPollKeyOthersDo) {
    record(1);
    term.typeNow(std::string(keys::F(1)) + std::string(keys::F(3)) + std::string(keys::UP));
    // An extended key is a zero byte and its scan code, here 61, which is '='. The length 2 is
    // needed: built from the bare literal, the string would end at the zero byte and be empty.
    EXPECT_EQ(pollKey(), std::string("\0=", 2)); // F3: no handler registered
    EXPECT_EQ(pollKey(), std::string("\0H", 2));
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(log, std::vector<std::string>{"F1"});
}

TEST_F(KeyEventTest, OwnEventIsHeldAndRunsOnceMoreAfterTheHandler) {
    int runs = 0;
    onKeyEvent(9, [&] {
        ++runs;
        // Only the first run types more keys; without this guard the second run would raise F9
        // again and wait again.
        if (runs == 1) {
            // F9 pressed three times while the handler waits for its key.
            term.typeNow(std::string(keys::F(9)) + std::string(keys::F(9)) +
                         std::string(keys::F(9)) + "k");
            // The wait passes over the three F9 presses to reach "k" and runs none of them, since
            // F9's handler is still active. They merge into one pending event, so runs ends at 2,
            // not 4.
            EXPECT_EQ(waitKeyText(), "k");
            EXPECT_EQ(runs, 1);
        }
    });
    term.typeNow(keys::F(9));
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(runs, 2);
}

TEST_F(KeyEventTest, OtherEventsNestInsideAHandler) {
    record(7);
    onKeyEvent(9, [&] {
        log.push_back("F9 in");
        term.typeNow(std::string(keys::F(7)) + "4");
        // F7 is not the event being handled, so its handler runs within this wait, which puts "F7"
        // between the two F9 entries.
        EXPECT_EQ(waitKeyText(), "4");
        log.push_back("F9 out");
    });
    term.typeNow(keys::F(9));
    pollKey();
    EXPECT_EQ(log, (std::vector<std::string>{"F9 in", "F7", "F9 out"}));
}

TEST_F(KeyEventTest, DeferredEventsWaitUntilLiftedThenRunInOrder) {
    record(2);
    record(7);
    record(1);
    // A set bit holds back the event of that number; clearing bit 1 leaves F1 alone free to run.
    deferKeyEvents(~(1u << 1));
    term.typeNow(std::string(keys::F(7)) + std::string(keys::F(1)) + std::string(keys::F(2)) +
                 std::string(keys::F(7)) + "x");
    EXPECT_EQ(pollKey(), "x");
    EXPECT_EQ(log, std::vector<std::string>{"F1"}); // F7 pending once, not twice
    deferKeyEvents(0);
    // Held events run at this poll in the order first typed: F7 before F2, though F2 has the lower
    // number and was registered first.
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"F1", "F7", "F2"}));
}

// A screen that waits for an answer owns the keys while it lives.
TEST_F(KeyEventTest, TakesItsArrowsHoldsItsFKeysAndGivesBothBackWhenItEnds) {
    record(2);  // F2
    record(11); // Up
    {
        // Events in the first mask are held until the scope ends; those in the second come to
        // pollKey as plain keys.
        ModalKeys form(F_KEY_EVENTS, ARROW_EVENTS);
        term.typeNow(std::string(keys::F(2)) + std::string(keys::UP) + "x");
        EXPECT_EQ(pollKey(), std::string("\0H", 2)) << "Up comes to the form as a key";
        EXPECT_EQ(pollKey(), "x");
        EXPECT_TRUE(log.empty()) << "F2 waits";
        {
            ModalKeys prompt(F_KEY_EVENTS | ARROW_EVENTS);
            term.typeNow(keys::UP);
            EXPECT_EQ(pollKey(), "") << "an inner prompt holds the arrows";
        }
        term.typeNow(keys::UP);
        // The Up typed under the inner prompt was held as an event and stays one: it runs here,
        // and is not handed to the form as a key. F2 is still held by the form.
        EXPECT_EQ(pollKey(), std::string("\0H", 2)) << "the form takes the next Up...";
        EXPECT_EQ(log, std::vector<std::string>{"F11"}) << "...the one held has run";
    }
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"F11", "F2"}));
    term.typeNow(keys::UP);
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(log.back(), "F11") << "an arrow is the editor's again";
}

TEST_F(KeyEventTest, EscAloneArrivesAfterTheQuietSpellNotBefore) {
    term.typeNow("\x1b");
    EXPECT_EQ(pollKey(), "");
    // The first poll gave nothing because the Esc could still begin a sequence. This wait lasts
    // just until that is settled, as the clock check below shows.
    waitForInput(); // the script is empty: the wait times out
    EXPECT_EQ(pollKey(), "\x1b");
    EXPECT_EQ(term.clockMs, ESC_TIMEOUT_MS);
}

// The quiet spell for the rest of a sequence, against the one for a lone Esc above.
TEST_F(KeyEventTest, TheRestOfASequenceIsWaitedForLongerThanALoneEsc) {
    term.typeNow("\x1b[2");
    EXPECT_EQ(pollKey(), "");
    EXPECT_TRUE(waitForInputUpTo(100)); // a pause of 100 ms: what came still waits
    term.typeNow("0~x");
    EXPECT_EQ(pollKey(), std::string("\0C", 2)) << "F9, its tail not typed";
    EXPECT_EQ(pollKey(), "x");

    term.typeNow("\x1b[2");
    EXPECT_EQ(pollKey(), "");
    // The pause above has already moved the clock, so this wait is measured as a difference.
    const long long before = term.clockMs;
    waitForInput(); // nothing more comes: dropped whole after the long spell
    EXPECT_EQ(term.clockMs - before, SEQUENCE_TIMEOUT_MS);
    EXPECT_EQ(pollKey(), "");
}

// Shift, Alt and Ctrl change no event and no pollKey string; the handler can tell
// them from eventKey.
TEST_F(KeyEventTest, KeysWithModifiersRaiseTheirEventsAndTellTheModifiers) {
    std::vector<Key> seen;
    onKeyEvent(11, [&] { seen.push_back(eventKey()); });
    onKeyEvent(9, [&] {
        seen.push_back(eventKey());
        term.typeNow("\x1b[1;5Ak"); // Ctrl+Up, nested inside F9's handler
        EXPECT_EQ(waitKeyText(), "k");
        // Ctrl+Up was handled in between, yet eventKey gives Shift+F9 again: a nested event puts
        // back the outer one's key when it ends.
        seen.push_back(eventKey());
    });
    // Shift+Up in xterm's form, Shift+Up in rxvt's, then Shift+F9. The "k" typed later is taken by
    // F9's handler, so this poll returns an empty string.
    term.typeNow("\x1b[1;2A\x1b[a\x1b[20;2~");
    EXPECT_EQ(pollKey(), "");
    term.typeNow("\x1b[A\x1b[1;2H");
    EXPECT_EQ(pollKey(), std::string("\0G", 2)) << "Shift+Home is Home";
    const std::vector<Key> want = {
        Key::extended(scan::UP, keymod::SHIFT), Key::extended(scan::UP, keymod::SHIFT),
        Key::extended(67, keymod::SHIFT),       Key::extended(scan::UP, keymod::CTRL),
        Key::extended(67, keymod::SHIFT),       Key::extended(scan::UP),
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(eventKey(), Key{}) << "outside every handler";
}

TEST_F(KeyEventTest, MouseReportsAndPastesNeverReachPollKey) {
    term.typeNow("a\x1b[<0;10;5M\x1b[<0;10;5m\x1b[200~xy\x1b[201~b");
    EXPECT_EQ(pollKey(), "a");
    EXPECT_EQ(pollKey(), "b");
    EXPECT_EQ(pollKey(), "");
}

TEST_F(KeyEventTest, DiscardedTypeAheadIsGoneAPartialSequenceToo) {
    // After "a" is read, both the waiting "b" and the unfinished sequence must go; a leftover
    // front would swallow the "A" typed next.
    term.typeNow("ab\x1b[1;5");
    EXPECT_EQ(pollKey(), "a");
    discardTypeAhead();
    term.typeNow("Ac"); // would have ended the sequence as Ctrl+Up
    EXPECT_EQ(pollKey(), "A");
    EXPECT_EQ(pollKey(), "c");
    EXPECT_EQ(pollKey(), "");
}

TEST_F(KeyEventTest, AltLetterIsEscAndTheLetterBeforeTheQuietSpell) {
    const std::string ALT_U("\0\x16", 2);
    term.typeNow("\x1b");
    EXPECT_EQ(pollKey(), "");
    term.typeNow("u"); // the letter comes while the Esc waits
    waitForInput();
    EXPECT_EQ(pollKey(), ALT_U);
    term.typeNow("\x1b");
    EXPECT_EQ(pollKey(), "");
    // The wait must come before the "e" is typed; otherwise the two would join as Alt+E, just as
    // the "u" above did.
    waitForInput(); // quiet: the Esc is a key of its own, the letter after it too
    term.typeNow("e");
    EXPECT_EQ(pollKey(), "\x1b");
    EXPECT_EQ(pollKey(), "e");
}

using PromptNumberTest = ConsoleTest;

TEST_F(PromptNumberTest, ReadsNumbersOfTheGrammar) {
    // Blanks around a number are ignored and an empty line counts as 0. 1E30 is still accepted,
    // while 1E39 overflows in the next test.
    const std::pair<std::string, double> cases[] = {
        {"12", 12}, {"-3", -3},  {"2.5", 2.5},   {"1E3", 1000},  {"  7  ", 7},
        {"", 0},    {".5", 0.5}, {"+4e-1", 0.4}, {"1E30", 1e30},
    };
    for (const auto& [line, want] : cases) {
        SCOPED_TRACE(line);
        attachConsole(term);
        term.type(line + "\r");
        EXPECT_DOUBLE_EQ(promptNumber("N"), want);
    }
}

TEST_F(PromptNumberTest, BadLinesAndOverflowAskAgain) {
    term.type("abc\r");
    term.type("1 2\r");
    term.type("1E39\r");
    term.type("9\r");
    // Each refused line takes two rows, the prompt and the message. Three of them fill rows 1 to
    // 6, so the good answer stands on row 7 and the cursor ends on row 8.
    EXPECT_EQ(promptNumber("Count"), 9);
    EXPECT_EQ(pageText(0, 1, 1, 10), "Count? abc");
    EXPECT_EQ(pageText(0, 2, 1, 16), "?Redo from start");
    EXPECT_EQ(pageText(0, 3, 1, 10), "Count? 1 2");
    EXPECT_EQ(pageText(0, 4, 1, 16), "?Redo from start");
    EXPECT_EQ(pageText(0, 5, 1, 11), "Count? 1E39");
    // The overflow message has no line break of its own, so the retry message follows on the same
    // row: 8 characters and 16 make the 24 read here.
    EXPECT_EQ(pageText(0, 6, 1, 24), "Overflow?Redo from start");
    EXPECT_EQ(pageText(0, 7, 1, 8), "Count? 9");
    EXPECT_EQ(cursorRow(), 8);
    EXPECT_FALSE(cursorView().visible);
}

TEST_F(PromptNumberTest, BackspaceEditsAndEventsWaitUntilTheLineEnds) {
    std::vector<std::string> log;
    onKeyEvent(2, [&] { log.push_back("F2"); });
    // The \x7f rubs out the 5, not the F2 typed after it, and the 2 then makes 12. F2 leaves no
    // mark on the line and its handler waits for the poll after the prompt.
    term.type(std::string("15") + std::string(keys::F(2)) + "\x7f" + "2\r");
    EXPECT_EQ(promptNumber("N"), 12);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pageText(0, 1, 1, 5), "N? 12");
    pollKey();
    EXPECT_EQ(log, std::vector<std::string>{"F2"});
}

TEST_F(PromptNumberTest, CursorShownWhileWaitingForTheLine) {
    setCursorShape(0);
    term.type("5");
    term.type("\r");
    bool shownWhileWaiting = false;
    // The first chunk is released at the first wait, when the cursor must show.
    promptNumber("N");
    // Read after the prompt has returned: the terminal's cursor is still the visible one, while
    // cursorView already reports it hidden.
    shownWhileWaiting = term.cursor.visible;
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_FALSE(cursorView().visible);
}

} // namespace
