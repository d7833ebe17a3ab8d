// A signal that ends the program is acted on by the console on the program's own
// path: the editor's keeper runs, its line goes to standard error, and the process
// ends with the signal's status.
#include <csignal>
#include <string>

#include "console_fixture.h"

namespace {

class Ending : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        onEnding([this] {
            ++kept;
            return std::string{"kept"};
        });
    }

    // Runs body; the status it ended with, or -1 when it did not end.
    template <typename Body> int statusOf(Body body) {
        try {
            body();
        } catch (const ProgramQuit& q) {
            return q.status;
        } catch (const ScriptEnd&) {
        }
        return -1;
    }

    int kept = 0;
};

TEST_F(Ending, ASignalDuringTheWaitEndsTheProgramBeforeTheKeyIsTaken) {
    term.type("a");
    term.onWait = [this] { term.endingSignalNoted = SIGTERM; };
    EXPECT_EQ(statusOf([] { waitKey(); }), 128 + SIGTERM);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(term.farewell, "kept");
}

TEST_F(Ending, ASignalWhileBusyIsSeenAtTheNextPoll) {
    term.typeNow("a");
    term.endingSignalNoted = SIGHUP;
    EXPECT_EQ(statusOf([] { pollKey(); }), 128 + SIGHUP);
    EXPECT_EQ(kept, 1);
}

TEST_F(Ending, NothingNotedMeansNothingKept) {
    term.type("a");
    EXPECT_EQ(waitKeyText(), "a");
    EXPECT_EQ(statusOf([] { waitKey(); }), -1);
    EXPECT_EQ(kept, 0);
}

TEST_F(Ending, WithoutAKeeperTheProgramStillEnds) {
    onEnding({});
    term.endingSignalNoted = SIGQUIT;
    EXPECT_EQ(statusOf([] { waitForInputUpTo(10); }), 128 + SIGQUIT);
    EXPECT_EQ(term.farewell, "");
}

} // namespace
