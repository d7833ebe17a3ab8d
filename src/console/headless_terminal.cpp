/*
 * Plays a queued script of input against a clock that moves only when a wait times out or releases
 * a timed step, so a run never sleeps. Queued steps stay out of reach until waitInput releases the
 * front one, either into the bytes readInput hands out or into a descriptor. Output calls just
 * record what they were given, and the two ways of ending throw ProgramQuit.
 */
#include "console/headless_terminal.h"

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

void HeadlessTerminal::queue(Step step) {
    // With steps already queued, the count runs from the last release or first queueing and must
    // not restart.
    if (chunks_.empty()) countFromMs_ = clockMs;
    chunks_.push_back(std::move(step));
}

void HeadlessTerminal::type(std::string_view bytes) {
    queue(Step{std::string(bytes)});
}

void HeadlessTerminal::typeAfter(int afterMs, std::string_view bytes) {
    queue(Step{std::string(bytes), -1, afterMs});
}

void HeadlessTerminal::writeTo(int fd, std::string_view bytes) {
    queue(Step{std::string(bytes), fd});
}

void HeadlessTerminal::writeAfter(int afterMs, int fd, std::string_view bytes) {
    queue(Step{std::string(bytes), fd, afterMs});
}

void HeadlessTerminal::typeNow(std::string_view bytes) {
    ready_.append(bytes);
}

std::size_t HeadlessTerminal::readInput(unsigned char* buf, std::size_t cap) {
    std::size_t n = std::min(cap, ready_.size());
    std::memcpy(buf, ready_.data(), n);
    // What did not fit stays in ready_, so the next waitInput returns at once.
    ready_.erase(0, n);
    return n;
}

namespace {

// Whether any watched descriptor can be read now, each marked: asked of the
// descriptors themselves without waiting, so the answer is the script's.
bool markReady(std::span<WatchedDescriptor> watched) {
    bool any = false;
    for (WatchedDescriptor& w : watched) {
        pollfd p{w.fd, POLLIN, 0};
        // A hangup or error also makes poll return above 0, so a pipe whose writer has closed
        // counts as ready.
        w.ready = poll(&p, 1, 0) > 0;
        any = any || w.ready;
    }
    return any;
}

} // namespace

bool HeadlessTerminal::waitInput(int timeoutMs, std::span<WatchedDescriptor> watched) {
    ++waits;
    // Runs before the readiness check, so bytes it adds with typeNow end this same wait.
    if (onWait) onWait();
    // A signal noted wakes the wait, as the real terminal's signal pipe does.
    if (markReady(watched) || !ready_.empty() || endingSignalNoted != 0) return true;
    const bool timed = !chunks_.empty() && chunks_.front().afterMs >= 0;
    const long long arrival = timed ? countFromMs_ + chunks_.front().afterMs : 0;
    // At clock 100 with a step due at 130, a limit of 20 times out at 120, while a limit of 50
    // releases it at 130.
    if (timeoutMs >= 0 && !(timed && arrival <= clockMs + timeoutMs)) {
        clockMs += timeoutMs;
        return false;
    }
    if (chunks_.empty()) throw ScriptEnd{};
    if (timed) clockMs = std::max(clockMs, arrival);
    release();
    // The released step may have written to a watched descriptor, so the earlier marks are stale.
    markReady(watched);
    return true;
}

void HeadlessTerminal::release() {
    Step step = std::move(chunks_.front());
    chunks_.pop_front();
    ++chunksReleased;
    countFromMs_ = clockMs;
    if (step.fd < 0) {
        ready_.append(step.bytes);
        return;
    }
    const ssize_t n = write(step.fd, step.bytes.data(), step.bytes.size());
    if (n != ssize_t(step.bytes.size())) throw std::runtime_error("a scripted write fell short");
}

void HeadlessTerminal::present(const PageCells& page, const CursorView& view) {
    ++presents;
    frame = page;
    cursor = view;
    message.clear();
}

void HeadlessTerminal::showMessage(std::string_view text) {
    message = text;
}

void HeadlessTerminal::quit(int status) {
    quitCalled = true;
    throw ProgramQuit{status};
}

void HeadlessTerminal::endBySignal(int sig, std::string_view text) {
    quitCalled = true;
    farewell = text;
    // Signal 15 gives status 143.
    throw ProgramQuit{128 + sig};
}

std::string HeadlessTerminal::rowText(int row) const {
    std::string text;
    for (int c = 0; c < SCREEN_COLS; ++c)
        text.push_back(char(frame[(row - 1) * SCREEN_COLS + c].ch));
    return text;
}

std::string_view keys::F(int n) {
    static constexpr std::string_view seq[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                               "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                               "\x1b[20~", "\x1b[21~"};
    // n must be 1 to 10.
    return seq[n - 1];
}
