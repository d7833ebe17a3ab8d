// The wait's other sources: a pipe and timers beside the keys, on the scripted
// terminal's clock; and the bounded wait for the terminal's answer.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/console_fixture.h"
#include "console/key_parser.h"

namespace {

// A pipe whose read end never blocks, closed at the end of the test.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    ~Pipe() {
        close(readEnd);
        close(writeEnd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    std::string drain() const {
        std::string got;
        char buf[64];
        ssize_t n;
        while ((n = read(readEnd, buf, sizeof buf)) > 0) got.append(buf, std::size_t(n));
        return got;
    }
};

class WaitSourcesTest : public ConsoleTest {
  protected:
    // Takes keys as a command loop does until the script is used up.
    void takeKeysToTheEnd() {
        try {
            for (;;) {
                const std::string key = waitKeyText();
                log.push_back(key + at());
            }
        } catch (const ScriptEnd&) {
        }
    }
    std::string at() const { return "@" + std::to_string(term.clockMs); }

    std::vector<std::string> log;
};

TEST_F(WaitSourcesTest, APipeRunsItsHandlerInItsPlaceAmongTheKeys) {
    Pipe pipe;
    WaitSource watch =
        watchDescriptor(pipe.readEnd, [&] { log.push_back("pipe " + pipe.drain()); });
    onKeyEvent(1, [&] { log.push_back("F1"); });
    term.type("ab");
    term.writeTo(pipe.writeEnd, "x");
    term.type(keys::F(1));
    term.writeTo(pipe.writeEnd, "y");
    term.type("c");
    // Keys the terminal sent by the time the pipe is seen ready go first.
    bool both = false;
    term.onWait = [&] {
        if (term.chunksReleased != 5 || std::exchange(both, true)) return;
        term.typeNow("d");
        (void)!write(pipe.writeEnd, "z", 1);
    };
    takeKeysToTheEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@0", "pipe x", "F1", "pipe y", "c@0", "d@0",
                                             "pipe z"}));

    // Removed, the pipe is no longer watched: a byte in it wakes no wait.
    watch.remove();
    log.clear();
    term.onWait = nullptr;
    term.writeTo(pipe.writeEnd, "w");
    term.type("e");
    takeKeysToTheEnd();
    EXPECT_EQ(log, std::vector<std::string>{"e@0"});
    EXPECT_EQ(pipe.drain(), "w");
}

// A wait sleeps until the next timer at most; each runs once, when its time is up.
TEST_F(WaitSourcesTest, TimersRunOnceTheirTimeIsUpInDeadlineOrder) {
    WaitSource a = startTimer(300, [&] { log.push_back("A" + at()); });
    WaitSource b = startTimer(100, [&] { log.push_back("B" + at()); });
    WaitSource d = startTimer(300, [&] { log.push_back("D" + at()); });
    {
        WaitSource removed = startTimer(200, [&] { log.push_back("C" + at()); });
    }
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(term.waits, 0) << "pollKey never waits";
    term.typeAfter(250, "k");
    takeKeysToTheEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"B@100", "k@250", "A@300", "D@300"}));
    // 100, the key, 300, then a wait without a limit: nothing spins once they ran.
    EXPECT_EQ(term.waits, 4);

    // Both due while the program was busy: the next dispatch point runs them, the
    // earlier first, without waiting.
    log.clear();
    WaitSource later = startTimer(200, [&] { log.push_back("later"); });
    WaitSource sooner = startTimer(150, [&] { log.push_back("sooner"); });
    term.clockMs += 400;
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"sooner", "later"}));
    EXPECT_EQ(term.waits, 4);
}

TEST_F(WaitSourcesTest, ATimerStartedAgainFromItsHandlerRepeats) {
    WaitSource tick;
    int left = 3;
    std::function<void()> onTick = [&] {
        log.push_back("tick" + at());
        if (--left > 0) tick = startTimer(100, onTick);
    };
    tick = startTimer(100, onTick);
    takeKeysToTheEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"tick@100", "tick@200", "tick@300"}));
    EXPECT_EQ(term.waits, 4);
}

// The quiet spell that tells a lone Esc from Alt goes on counting across the waits
// a pipe or a timer cuts it into.
TEST_F(WaitSourcesTest, ALoneEscKeepsItsQuietSpellAcrossOtherSources) {
    Pipe pipe;
    WaitSource watch =
        watchDescriptor(pipe.readEnd, [&] { log.push_back("pipe " + pipe.drain() + at()); });
    WaitSource timer = startTimer(10, [&] { log.push_back("timer" + at()); });
    term.typeNow("\x1b");
    term.writeAfter(5, pipe.writeEnd, "x");
    takeKeysToTheEnd();
    const std::string esc = "\x1b@" + std::to_string(ESC_TIMEOUT_MS);
    EXPECT_EQ(log, (std::vector<std::string>{"pipe x@5", "timer@10", esc}));
}

// The pixel-mode question is open for ANSWER_TIMEOUT_MS: an answer within it counts,
// a later one is no answer, and a terminal that never answers costs one timed wait.
TEST_F(WaitSourcesTest, ThePixelModeAnswerCountsOnlyWithinItsBound) {
    const struct {
        int afterMs; // -1: never
        bool pixels;
    } cases[] = {{-1, false}, {0, true}, {ANSWER_TIMEOUT_MS, true}, {ANSWER_TIMEOUT_MS + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterMs);
        term = HeadlessTerminal{};
        attachConsole(term);
        term.cellSize = {16, 8};
        wantPixelMouse(true);
        if (c.afterMs >= 0) term.typeAfter(c.afterMs, "\x1b[?1016;1$y");
        term.type("k");
        takeKeysToTheEnd();
        EXPECT_EQ(term.pixelMouse, c.pixels);
        EXPECT_EQ(term.modesAsked, std::vector<int>{1016});
        if (c.afterMs < 0) {
            EXPECT_EQ(term.clockMs, ANSWER_TIMEOUT_MS);
        }
        wantPixelMouse(false);
        wantPixelMouse(true);
        EXPECT_EQ(term.modesAsked.size(), 1u) << "asked once";
    }
}

} // namespace
