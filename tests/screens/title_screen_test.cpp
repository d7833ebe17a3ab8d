#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/editor_fixture.h"
#include "editor/state.h"
#include "support/context_fixture.h"
#include "support/screen_checks.h"

namespace {

using TitleScreenTest = ContextTest;

// Each line at its row, from its first column, in its colour on black; every other
// row blank.
TEST_F(TitleScreenTest, EveryLineStandsAtItsRowColumnAndColour) {
    const struct {
        int row, col, fg;
        std::string_view text;
    } lines[] = {
        {3, 33, 10, "The Tesseran"},
        {5, 39, 9, "ANSI"},
        {6, 33, 9, "Screen Generator"},
        {9, 17, 11, "Tesseran is free software: share it, copy it, give it away."},
        {11, 2, 13, "If Tesseran is useful to you, we would love to hear about it: send us your"},
        {12, 4, 13, "comments, ideas and bug reports. They are much appreciated, and they shape"},
        {13, 17, 13, "the new versions of The Tesseran as they come out."},
        {15, 13, 13, "Questions and suggestions of every kind are welcome too."},
        {17, 24, 13, "You can reach the project here:"},
        {19, 35, 14, "The Tesseran project"},
        {20, 27, 14, "Bug reports and ideas: the issue tracker"},
        {21, 29, 14, "see the README for how to reach us"},
        {25, 8, 7, "Free to use, copy and share. It comes with no warranty of any kind."},
    };
    term.typeNow(" ");
    showTitleScreen(doc());

    std::set<int> written;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.row);
        written.insert(line.row);
        std::string row = std::string(size_t(line.col - 1), ' ') + std::string(line.text);
        row.resize(80, ' ');
        EXPECT_EQ(pageText(titlePage, line.row), row);
        for (int c = line.col; c < line.col + int(line.text.size()); ++c)
            EXPECT_EQ(pageAttr(titlePage, line.row, c), line.fg) << "column " << c;
    }
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        if (!written.count(r)) {
            EXPECT_EQ(pageText(titlePage, r), std::string(80, ' ')) << r;
        }
}

TEST_F(TitleScreenTest, EndsWithTheCursorHiddenInLightGreyOnBlackAndTheShadowEmpty) {
    writeShadow(doc(), 3, 10, {7, 0, 65, 0});
    writeShadow(doc(), 23, 80, {20, 0, 0, 0});
    writeShadow(doc(), 1, 1, {7, 4, 0, 0});
    writeShadow(doc(), 12, 40, {7, 0, 0, 1});
    term.typeNow("x");
    showTitleScreen(doc());
    EXPECT_EQ(currentAttr(), 7);
    EXPECT_FALSE(cursorView().visible);
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorCol(), 1);
    expectShadowEmpty(doc());
}

TEST_F(TitleScreenTest, UntouchedItStaysAboutThreeSecondsOnScreen) {
    showTitleScreen(doc());
    EXPECT_EQ(term.waits, TITLE_WAIT_POLLS / TITLE_POLLS_PER_PAUSE);
    EXPECT_GE(term.clockMs, 2900);
    EXPECT_LE(term.clockMs, 3100);
    EXPECT_EQ(term.rowText(3).substr(32, 12), "The Tesseran");
}

TEST_F(TitleScreenTest, AKeyEndsThePacedWaitAtOnce) {
    // Typed while the title waits for the first time.
    term.onWait = [this] {
        if (term.waits == 1) term.typeNow("q");
    };
    showTitleScreen(doc());
    EXPECT_EQ(term.waits, 1);
    EXPECT_EQ(term.clockMs, 0);
}

// The count of polls, with the keyboard scripted poll by poll.
TEST(TitleWait, CountsPollsAndEndsOnAPollThatFoundNothing) {
    const struct {
        const char* name;
        std::set<int> keyPolls; // polls that find a key, 1-based
        int polls;
    } cases[] = {
        {"no key: the full count", {}, 25000},
        {"a key at the first poll: one more poll", {1}, 2},
        {"a key in the middle: one more poll", {300}, 301},
        {"a key on the last poll: the wait goes on", {25000}, 25001},
        {"a key held down: it lasts until a poll finds none", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
        {"two keys apart: each makes the next poll the last", {5, 7}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int poll = 0, pauses = 0;
        // Every pause says input may have come, so every poll is made.
        int polls =
            waitOnTitle([&] { return c.keyPolls.count(++poll) > 0; }, [&] { return ++pauses > 0; });
        EXPECT_EQ(polls, c.polls);
        EXPECT_EQ(poll, c.polls);
        if (c.keyPolls.empty()) {
            EXPECT_EQ(pauses, 5);
        }
    }
}

// Untouched, the title sleeps through its pauses: each quiet one stands for the
// polls up to the next, so five polls and five pauses make the full count.
TEST(TitleWait, AQuietPauseStandsForThePollsItCovers) {
    int poll = 0, pauses = 0;
    int polls = waitOnTitle([&] { return ++poll < 0; }, [&] { return ++pauses < 0; });
    EXPECT_EQ(polls, 25000);
    EXPECT_EQ(poll, 5);
    EXPECT_EQ(pauses, 5);
    // A key in a pause: polling goes on at once, the poll after the key's the last.
    poll = pauses = 0;
    polls = waitOnTitle([&] { return ++poll == 3; }, [&] { return ++pauses == 2; });
    EXPECT_EQ(polls, 5000 + 3);
    EXPECT_EQ(poll, 4);
}

TEST_F(EditorTest, KeysPressedDuringTheTitleAreDroppedAndFKeysDoNothing) {
    skipTitle = false;
    term.onWait = [this] {
        if (term.waits == 1)
            term.typeNow(std::string("x") + std::string(keys::F(1)) + std::string(keys::DOWN) +
                         "z");
    };
    type("y");
    run();
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(state().helpShown, 0);
    EXPECT_EQ(canvasText(1, 1, 3), "y  ");
    EXPECT_EQ(canvasText(2, 1, 1), " ");
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 'y');
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), 0);
    EXPECT_EQ(state().cursorRow, 1);
    EXPECT_EQ(state().cursorCol, 2);
}

// A lone Esc is only known for a key once the input has been quiet a moment; one
// pressed just before the title ends is still pressed during the title.
TEST_F(EditorTest, AnEscAtTheVeryEndOfTheTitleIsDroppedToo) {
    skipTitle = false;
    term.onWait = [this] {
        if (term.waits == TITLE_WAIT_POLLS / TITLE_POLLS_PER_PAUSE - 1) term.typeNow("\x1b");
    };
    run();
    EXPECT_EQ(visiblePage(), canvasPage); // no exit warning
    EXPECT_EQ(canvasText(1, 1, 1), " ");
}

} // namespace
