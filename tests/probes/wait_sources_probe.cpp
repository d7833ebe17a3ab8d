// A program that waits as the editor does, on the same backend, with a named pipe
// (FIFO) and timers besides the keys, and says on screen what came: the end-to-end
// test writes into the pipe, types, and reads the screen and the clock.
//
//   wait_sources_probe FIFO
//
// Shows "ready", then "timer after N ms" once a 300 ms timer has run (N by the
// terminal's clock), "fifo TEXT" for what the pipe brought, "key K" for each key;
// q ends it. A second timer stays armed an hour ahead, so the idle wait has a limit.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/terminfo_terminal.h"

namespace {

int shownRows = 0;

void say(const std::string& text) {
    moveCursor(shownRows % 24 + 1, 1);
    putText(text);
    ++shownRows;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: wait_sources_probe FIFO\n", stderr);
        return 2;
    }
    // Opened for writing too, so that the pipe never has no writer (no end, no hang-up).
    const int fifo = open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) return 1;
    auto terminal = openTerminfoTerminal(false);
    if (!terminal) return 1;
    attachConsole(*terminal);
    const long long start = terminal->nowMs();
    say("ready");
    WaitSource soon = startTimer(
        300, [&] { say("timer after " + std::to_string(terminal->nowMs() - start) + " ms"); });
    WaitSource later = startTimer(3600 * 1000, [] { say("an hour"); });
    WaitSource pipe = watchDescriptor(fifo, [fifo] {
        char buf[256];
        const ssize_t n = read(fifo, buf, sizeof buf);
        if (n > 0) say("fifo " + std::string(buf, std::size_t(n)));
    });
    for (;;) {
        const std::string key = waitKey().text();
        if (key == "q") quitProgram();
        say("key " + key);
    }
}
