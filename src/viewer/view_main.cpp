// tesseran-view: plays a screen file on a UTF-8 terminal.
#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/io_result.h"
#include "viewer/paced_write.h"
#include "viewer/terminal_colours.h"
#include "viewer/view_cli.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void noteStop(int) {
    stopRequested = 1;
}

// Ctrl+C (and a hang-up or termination) ends a paced playback between two steps,
// so the playback can reset the attributes before the program ends. No
// SA_RESTART: the wait for the next step ends at once.
void catchStops() {
    struct sigaction sa {};
    sa.sa_handler = noteStop;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr); // keep nohup's
    }
}

} // namespace

int main(int argc, char** argv) {
    const TerminalColours colours = terminalColours();
    const ViewerRun run = runViewer(std::vector<std::string>(argv + 1, argv + argc), colours);
    IoResult written = IoResult::success();
    bool stopped = false;
    if (run.baud > 0) {
        catchStops();
        PacedPlayer player(run.pacedFile, run.baud, colours);
        const PacedOutcome outcome = writePaced(STDOUT_FILENO, player, run.baud, stopRequested);
        written = outcome.io;
        stopped = outcome.stopped;
    } else {
        written = writeAll(STDOUT_FILENO, run.out);
    }
    writeAll(STDERR_FILENO, run.err);
    if (!written) {
        writeAll(STDERR_FILENO,
                 "tesseran-view: cannot write to standard output: " + written.message() + "\n");
        return 1;
    }
    return stopped ? 130 : run.status;
}
