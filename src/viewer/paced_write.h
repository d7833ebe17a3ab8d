// Sends a paced playback to a file descriptor (a terminal or a pipe alike), each
// step when its share of the file would have arrived over the line.
#pragma once

#include <csignal>

#include "console/io_result.h"
#include "viewer/paced_play.h"

struct PacedOutcome {
    IoResult io = IoResult::success();
    bool stopped = false; // stop was raised: the rest was not sent
};

// Steps are sent whole, so stopping leaves no sequence cut short; after a stop the
// attributes are reset and the cursor put below the drawing (stopTail). stop
// is set by a signal handler; the waits end early when a signal comes.
PacedOutcome writePaced(int fd, PacedPlayer& player, int baud,
                        const volatile std::sig_atomic_t& stop);
