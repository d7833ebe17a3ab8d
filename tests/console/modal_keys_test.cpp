// A screen that waits for an answer owns the keys while it lives.
#include <string>
#include <vector>

#include "console_fixture.h"

namespace {

class ModalKeysTest : public ConsoleTest {
  protected:
    std::vector<std::string> log;

    // Handlers run at dispatch, so log shows the order in which events ran, not the order typed.
    void record(int n) {
        onKeyEvent(n, [this, n] { log.push_back("event " + std::to_string(n)); });
    }
};

TEST_F(ModalKeysTest, TakesItsArrowsHoldsItsFKeysAndGivesBothBackWhenItEnds) {
    record(2);  // F2
    record(11); // Up
    {
        ModalKeys form(F_KEY_EVENTS, ARROW_EVENTS);
        term.typeNow(std::string(keys::F(2)) + std::string(keys::UP) + "x");
        EXPECT_EQ(pollKey(), std::string("\0H", 2)) << "Up comes to the form as a key";
        EXPECT_EQ(pollKey(), "x");
        EXPECT_TRUE(log.empty()) << "F2 waits";
        {
            // Both masks are events here, so this Up is held, not returned as a key. It outlives
            // the prompt: the next pollKey runs it and still returns the newer Up.
            ModalKeys prompt(F_KEY_EVENTS | ARROW_EVENTS);
            term.typeNow(keys::UP);
            EXPECT_EQ(pollKey(), "") << "an inner prompt holds the arrows";
        }
        term.typeNow(keys::UP);
        EXPECT_EQ(pollKey(), std::string("\0H", 2)) << "the form takes the next Up...";
        EXPECT_EQ(log, std::vector<std::string>{"event 11"}) << "...the one held has run";
    }
    // F2 was typed first but runs last, since form holds F-keys until its destructor; this poll
    // then runs it.
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"event 11", "event 2"}));
    term.typeNow(keys::UP);
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(log.back(), "event 11") << "an arrow is the editor's again";
}

} // namespace
