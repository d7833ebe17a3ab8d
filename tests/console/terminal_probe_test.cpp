// The questions of the start: the console waits for the terminal's answers before
// anything is shown, no longer than its bound, keeps the keys typed meanwhile for
// the program, and reads what the answers say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "console/terminal_probe.h"

namespace {

// What a terminal whose entry has rep is asked: the repeat of a UTF-8 glyph on row 2,
// the repeat past the end of row 3, synchronized output; three positions.
AbilityQuestions repeatQuestions() {
    AbilityQuestions q;
    q.glyphRow = 2;
    q.wrapRow = 3;
    q.cols = 80;
    q.modes = {2026};
    q.positions = 3;
    return q;
}

const std::string XTERM_ANSWERS = "\x1b[2;2R\x1b[2;4R\x1b[?2026;0$y\x1b[4;2R";

TEST(TerminalAbilities, TheAnswersSayWhatTheTerminalDoes) {
    struct Case {
        const char* name;
        std::vector<PositionReport> positions;
        std::vector<ModeReport> modes;
        TerminalAbilities found;
    };
    const Case cases[] = {
        {"xterm", {{2, 2}, {2, 4}, {4, 2}}, {{2026, 0}}, {true, true, false}},
        {"tmux: ASCII only, to the row's end",
         {{2, 2}, {2, 3}, {3, 80}},
         {},
         {false, false, false}},
        {"a glyph two columns wide, no rep", {{2, 3}, {2, 5}, {3, 80}}, {}, {false, false, false}},
        {"a glyph two columns wide, repeated", {{2, 3}, {2, 7}, {3, 80}}, {}, {true, false, false}},
        {"the last answer not in time", {{2, 2}, {2, 4}}, {}, {true, false, false}},
        {"no answer", {}, {}, {false, false, false}},
        {"synchronized output set", {{2, 2}, {2, 3}, {3, 80}}, {{2026, 1}}, {false, false, true}},
        {"synchronized output reset", {{2, 2}, {2, 3}, {3, 80}}, {{2026, 2}}, {false, false, true}},
        {"synchronized output never",
         {{2, 2}, {2, 3}, {3, 80}},
         {{2026, 4}},
         {false, false, false}},
        {"an answer of another mode",
         {{2, 2}, {2, 3}, {3, 80}},
         {{1016, 2}},
         {false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, abilitiesOf(repeatQuestions(), c.positions, c.modes)) << c.name;

    AbilityQuestions modesOnly;
    modesOnly.positions = 1;
    EXPECT_EQ(TerminalAbilities{}, abilitiesOf(modesOnly, std::vector<PositionReport>{{2, 1}},
                                               std::vector<ModeReport>{{2026, 2}}))
        << "a mode not asked about";
}

class TerminalProbeTest : public ::testing::Test {
  protected:
    TerminalProbeTest() { term.abilityQuestions = repeatQuestions(); }

    // Takes keys as the main loop does until the script is used up, each noted in
    // log as it comes (after whatever key events' handlers noted before it).
    std::vector<std::string> keysToTheEnd() {
        try {
            for (;;) log.push_back(waitKey().text());
        } catch (const ScriptEnd&) {
        }
        return log;
    }

    std::vector<std::string> log;

    HeadlessTerminal term;
};

TEST_F(TerminalProbeTest, TheWaitEndsWithTheLastAnswerAndNothingIsShownBefore) {
    term.typeAfter(3, XTERM_ANSWERS.substr(0, 12));
    term.typeAfter(2, XTERM_ANSWERS.substr(12));
    attachConsole(term);
    EXPECT_EQ(term.abilitiesUsed, (TerminalAbilities{true, true, false}));
    EXPECT_EQ(5, term.clockMs) << "not a moment longer";
    EXPECT_EQ(0, term.presents);
    EXPECT_TRUE(term.scriptDone());
}

// A terminal that never answers holds the first frame for the bound, once; the
// answer that comes after it is neither an ability nor a key.
TEST_F(TerminalProbeTest, WithoutAnAnswerInTimeNeitherIsUsedAndTheLateAnswerIsNoKey) {
    term.typeAfter(PROBE_TIMEOUT_MS + 50, "\x1b[2;2R\x1b[2;4R\x1b[?2026;2$y\x1b[4;2Rq");
    attachConsole(term);
    EXPECT_EQ(PROBE_TIMEOUT_MS, term.clockMs);
    EXPECT_EQ(term.abilitiesUsed, TerminalAbilities{});
    EXPECT_EQ(0, term.presents);
    EXPECT_EQ(keysToTheEnd(), std::vector<std::string>{"q"});
}

// Keys typed while the answers are awaited wait for the program, in the order typed,
// F-keys and arrows among them; the probe takes none.
TEST_F(TerminalProbeTest, KeysTypedWhileItWaitsComeAfterItInOrder) {
    term.typeAfter(1, "ab");
    term.typeAfter(1, "\x1b[2;2R" + std::string(keys::F(1)) + "\x1b[2;4R");
    term.typeAfter(1, "c" + std::string(keys::UP) + "\x1b[?2026;0$y\x1b[4;2R");
    term.type("d");
    attachConsole(term);
    EXPECT_EQ(0u, keysTaken());
    EXPECT_EQ(term.abilitiesUsed, (TerminalAbilities{true, true, false}));
    onKeyEvent(1, [&] { log.push_back("F1"); });
    onKeyEvent(11, [&] { log.push_back("Up"); });
    EXPECT_EQ(keysToTheEnd(), (std::vector<std::string>{"a", "b", "F1", "c", "Up", "d"}));
}

// An answer from row 1 has the form of Shift+F3; while it is awaited it is none.
TEST_F(TerminalProbeTest, AnAwaitedAnswerIsNeverAKey) {
    AbilityQuestions modesOnly;
    modesOnly.modes = {2026};
    modesOnly.positions = 1;
    term.abilityQuestions = modesOnly;
    term.typeAfter(1, "\x1b[1;2R");
    term.type("x");
    attachConsole(term);
    bool f3 = false;
    onKeyEvent(3, [&] { f3 = true; });
    EXPECT_EQ(keysToTheEnd(), std::vector<std::string>{"x"});
    EXPECT_FALSE(f3);
}

// The pixel tool's question goes with the others; it is not asked again, and its
// answer counts as long as that question is open (ANSWER_TIMEOUT_MS), past the
// probe's own bound.
TEST_F(TerminalProbeTest, ThePixelModeIsAskedWithTheOthers) {
    for (int after : {1, PROBE_TIMEOUT_MS + 100}) {
        HeadlessTerminal t;
        AbilityQuestions q;
        q.modes = {2026, 1016};
        q.positions = 1;
        t.abilityQuestions = q;
        t.cellSize = {16, 8};
        t.typeAfter(after, "\x1b[?2026;0$y\x1b[?1016;2$y\x1b[2;1R");
        t.type("x");
        attachConsole(t);
        wantPixelMouse(true);
        (void)waitKey();
        EXPECT_TRUE(t.modesAsked.empty()) << after;
        EXPECT_TRUE(t.pixelMouse) << after;
    }
}

} // namespace
