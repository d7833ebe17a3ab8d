/*
 * Pulls steps from the player one at a time, sleeps until each is due and writes it, until the
 * steps run out, stop is raised or a write fails.
 */
#include "viewer/paced_write.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr long NANOS = 1000000000L;

// Nanoseconds past a full second are carried: 0.9 s plus 1.25 s makes 1,150,000,000 ns, stored as
// 2 s and 150,000,000 ns.
timespec plus(timespec start, long double seconds) {
    const auto whole = static_cast<time_t>(seconds);
    long nanos =
        start.tv_nsec + static_cast<long>((seconds - static_cast<long double>(whole)) * NANOS);
    start.tv_sec += whole + nanos / NANOS;
    start.tv_nsec = nanos % NANOS;
    return start;
}

// Sleeps until the moment, or until a signal raised stop.
void waitUntil(const timespec& when, const volatile std::sig_atomic_t& stop) {
    while (!stop && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
    }
}

} // namespace

PacedOutcome writePaced(int fd, PacedPlayer& player, int baud,
                        const volatile std::sig_atomic_t& stop) {
    PacedOutcome outcome;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const long double bytesPerSecond = baud / 10.0L;
    while (const std::optional<PlayStep> step = player.next()) {
        // Due times count from the start, not from the previous step, so slow writes do not add
        // up. At 2400 baud, byte 120 is due after 0.5 s.
        waitUntil(plus(start, static_cast<long double>(step->fileBytes) / bytesPerSecond), stop);
        if (stop) {
            outcome.stopped = true;
            outcome.io = writeAll(fd, player.stopTail());
            return outcome;
        }
        outcome.io = writeAll(fd, step->out);
        if (!outcome.io) return outcome;
    }
    return outcome;
}
