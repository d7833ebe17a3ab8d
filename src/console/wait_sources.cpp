// The wait's other sources: descriptors to read and timers. The wait polls the
// descriptors beside the terminal and sleeps no longer than the next timer; what it
// finds ready takes its place in the key stream (readyAt) and runs at a dispatch
// point, never inside the wait.
#include <algorithm>
#include <cassert>
#include <climits>
#include <utility>

#include "console/console.h"
#include "console/console_internal.h"

namespace {

// Outside the console's record, so that attachConsole never hands out an id that a
// WaitSource from before it still holds.
unsigned long lastSourceId = 0;

WaitSourceSlot* findSource(unsigned long id) {
    for (WaitSourceSlot& s : consoleCore.sources)
        if (s.id == id) return &s;
    return nullptr;
}

// Its place in the stream: after every key decoded so far.
void seeReady(WaitSourceSlot& s) {
    s.ready = true;
    s.readyAt = consoleCore.keysPassed + consoleCore.keys.size();
    s.readyOrder = ++consoleCore.sourcesSeenReady;
}

bool mayRunNow(const WaitSourceSlot& s) {
    return s.ready && !s.running && s.readyAt <= consoleCore.keysPassed;
}

WaitSourceSlot* nextToRun() {
    WaitSourceSlot* first = nullptr;
    for (WaitSourceSlot& s : consoleCore.sources)
        if (mayRunNow(s) && (first == nullptr || s.readyOrder < first->readyOrder)) first = &s;
    return first;
}

// Clears the running mark on every way out of a descriptor's handler, unless the
// handler removed its source.
struct RunningMark {
    unsigned long id;
    ~RunningMark() {
        if (WaitSourceSlot* s = findSource(id)) s->running = false;
    }
};

// A timer is gone before its handler runs (it may start itself again); a descriptor
// stays, unwatched while its handler runs.
void runSource(WaitSourceSlot& slot) {
    slot.ready = false;
    const std::function<void()> handler = slot.handler;
    const unsigned long id = slot.id;
    if (slot.fd < 0) {
        removeWaitSource(id);
        handler();
        return;
    }
    slot.running = true;
    RunningMark mark{id};
    handler();
}

} // namespace

unsigned long addWaitSource(WaitSourceSlot slot) {
    slot.id = ++lastSourceId;
    consoleCore.sources.push_back(std::move(slot));
    return lastSourceId;
}

void removeWaitSource(unsigned long id) {
    auto& all = consoleCore.sources;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [id](const WaitSourceSlot& s) { return s.id == id; }),
              all.end());
}

std::vector<WatchedDescriptor> descriptorsToWatch() {
    std::vector<WatchedDescriptor> watched;
    for (const WaitSourceSlot& s : consoleCore.sources)
        if (s.fd >= 0 && !s.ready && !s.running) watched.push_back({s.fd, false});
    return watched;
}

void noteReadyDescriptors(std::span<const WatchedDescriptor> watched) {
    for (const WatchedDescriptor& w : watched) {
        if (!w.ready) continue;
        for (WaitSourceSlot& s : consoleCore.sources)
            if (s.fd == w.fd && !s.ready && !s.running) {
                seeReady(s);
                break;
            }
    }
}

void noteDueTimers() {
    if (consoleCore.sources.empty()) return;
    const long long now = consoleCore.terminal->nowMs();
    const auto due = [now](const WaitSourceSlot& s) {
        return s.fd < 0 && !s.ready && s.deadline <= now;
    };
    if (std::none_of(consoleCore.sources.begin(), consoleCore.sources.end(), due)) return;
    // What the terminal sent by now came first; an answer in it may end a timer.
    pumpInput();
    std::vector<WaitSourceSlot*> dueNow;
    for (WaitSourceSlot& s : consoleCore.sources)
        if (due(s)) dueNow.push_back(&s);
    std::stable_sort(dueNow.begin(), dueNow.end(),
                     [](const auto* a, const auto* b) { return a->deadline < b->deadline; });
    for (WaitSourceSlot* s : dueNow) seeReady(*s);
}

int msToNextTimer() {
    long long next = -1;
    long long now = 0;
    for (const WaitSourceSlot& s : consoleCore.sources) {
        if (s.fd >= 0 || s.ready) continue;
        if (next < 0) now = consoleCore.terminal->nowMs();
        const long long left = std::max(0LL, s.deadline - now);
        if (next < 0 || left < next) next = left;
    }
    return int(std::min<long long>(next, INT_MAX));
}

bool timerIsUp(unsigned long id) {
    const WaitSourceSlot* s = findSource(id);
    return s != nullptr && s->fd < 0 && s->ready;
}

bool sourceMayRun() {
    return std::any_of(consoleCore.sources.begin(), consoleCore.sources.end(), mayRunNow);
}

void runReadySources() {
    while (WaitSourceSlot* s = nextToRun()) runSource(*s);
}

WaitSource::WaitSource(WaitSource&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

WaitSource& WaitSource::operator=(WaitSource&& other) noexcept {
    if (this != &other) {
        remove();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void WaitSource::remove() {
    if (id_ != 0) removeWaitSource(std::exchange(id_, 0));
}

WaitSource watchDescriptor(int fd, std::function<void()> onReady) {
    assert(fd >= 0 && onReady);
    WaitSourceSlot slot;
    slot.fd = fd;
    slot.handler = std::move(onReady);
    return WaitSource(addWaitSource(std::move(slot)));
}

WaitSource startTimer(int ms, std::function<void()> onTime) {
    assert(ms >= 0 && onTime && consoleCore.terminal != nullptr);
    WaitSourceSlot slot;
    slot.deadline = consoleCore.terminal->nowMs() + ms;
    slot.handler = std::move(onTime);
    return WaitSource(addWaitSource(std::move(slot)));
}
