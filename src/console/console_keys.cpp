// Keys and key events. The terminal's input is one ordered stream: pollKey takes it
// one key at a time, running the handler of an F-key or arrow when it comes to it,
// so keys and events take effect in the order they were pressed, also in a paste.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/console_internal.h"

namespace {

constexpr std::size_t READ_CHUNK = 4096;
constexpr int PIXEL_MODE = 1016; // SGR mouse reports in pixels

bool windowTooSmall() {
    ScreenSize s = consoleCore.terminal->size();
    return s.rows < SCREEN_ROWS || s.cols < SCREEN_COLS;
}

// The pixel mode goes on once wanted and answered, with a cell size to count in.
void settlePixelMouse() {
    ConsoleCore& c = consoleCore;
    const ScreenSize cell = c.terminal->cellPixels();
    const bool has =
        c.pixelModeAnswer >= 1 && c.pixelModeAnswer <= 3 && cell.rows >= 2 && cell.cols >= 1;
    const bool on = c.pixelMouseWanted && has;
    if (on == c.pixelMouseOn) return;
    c.pixelMouseOn = on;
    c.terminal->setPixelMouse(on);
}

// An answer counts only while its question is open: asked, and not yet given up.
void takeReports() {
    ConsoleCore& c = consoleCore;
    while (auto report = c.parser.nextReport()) {
        if (report->mode == PIXEL_MODE && c.answerTimer != 0) {
            removeWaitSource(std::exchange(c.answerTimer, 0));
            c.pixelModeAnswer = report->value;
            settlePixelMouse();
        } else if (c.probe.open) {
            c.probe.modes.push_back(*report);
        }
    }
    // After the modes: the probe's last position report closes it.
    takeProbeReports();
}

// A report in pixels (1-based, as the terminal counts them) as the cell and the
// half of it the pointer is in.
Key inCells(Key key) {
    if (!key.isMouse() || !consoleCore.pixelMouseOn) return key;
    const ScreenSize cell = consoleCore.terminal->cellPixels();
    MouseEvent& m = key.mouse;
    const int x = m.col - 1, y = m.row - 1;
    m.col = x / cell.cols + 1;
    m.row = y / cell.rows + 1;
    m.half = y % cell.rows < cell.rows / 2 ? MouseEvent::Half::Upper : MouseEvent::Half::Lower;
    return key;
}

void dropQueuedKeys() {
    consoleCore.keysPassed += consoleCore.keys.size();
    consoleCore.keys.clear();
}

// Feeds the decoder whatever the terminal has ready; how many bytes that was.
std::size_t readTerminal() {
    unsigned char buf[READ_CHUNK];
    std::size_t total = 0;
    for (;;) {
        std::size_t n = consoleCore.terminal->readInput(buf, sizeof buf);
        consoleCore.parser.feed(std::string_view(reinterpret_cast<const char*>(buf), n));
        total += n;
        if (n < sizeof buf) return total;
    }
}

// While the window is too small to show the page, keys are dropped: kept, they
// would all run once it grows, unseen (an Esc and a "y" would leave the editor
// without its warning ever on view).
void queueDecoded() {
    takeReports();
    while (auto key = consoleCore.parser.next()) consoleCore.keys.push_back(inCells(*key));
    if (windowTooSmall()) dropQueuedKeys();
}

bool mayRun(int n) {
    const auto& slot = consoleCore.events[n];
    return !slot.held && !(consoleCore.deferredEvents & (1u << n)) && !consoleCore.lineInput;
}

void deliver(int n) {
    auto& slot = consoleCore.events[n];
    slot.pending = false;
    slot.held = true;
    // The handler may outlive a re-registration of its slot while it runs.
    auto handler = slot.handler;
    const Key outer = std::exchange(consoleCore.eventKey, slot.key);
    handler();
    consoleCore.eventKey = outer;
    slot.held = false;
}

// The first press counts; presses while the event is pending are not counted again.
void markPending(int n, const Key& key) {
    auto& slot = consoleCore.events[n];
    if (slot.pending) return;
    slot.pending = true;
    slot.key = key;
    consoleCore.pendingOrder.push_back(n);
}

void dispatchPending() {
    for (;;) {
        auto& order = consoleCore.pendingOrder;
        auto it = std::find_if(order.begin(), order.end(), mayRun);
        if (it == order.end()) return;
        int n = *it;
        order.erase(it);
        deliver(n);
    }
}

void showTooSmall() {
    ScreenSize s = consoleCore.terminal->size();
    if (consoleCore.messageShown && s.rows == consoleCore.messageSize.rows &&
        s.cols == consoleCore.messageSize.cols)
        return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "Tesseran needs a window of at least %d columns by %d rows; this one is %d "
                  "by %d. Make it larger to go on drawing. Keys pressed until then are "
                  "ignored.",
                  SCREEN_COLS, SCREEN_ROWS, s.cols, s.rows);
    consoleCore.terminal->showMessage(text);
    consoleCore.messageShown = true;
    consoleCore.messageSize = s;
}

// A signal asked the program to end while it was busy or asleep: its clean-up runs
// here, on the program's own path.
void endIfAsked() {
    const int sig = consoleCore.terminal->endingSignal();
    if (sig == 0) return;
    const std::string farewell = consoleCore.onEnding ? consoleCore.onEnding() : std::string{};
    consoleCore.terminal->endBySignal(sig, farewell);
}

// The next key that is not a key event, or nothing; a dispatch point. The wait's
// other sources run here too, each in its place among the keys.
std::optional<Key> nextKey() {
    endIfAsked();
    dispatchPending();
    for (;;) {
        noteDueTimers();
        runReadySources();
        auto key = takeKey();
        if (!key) return std::nullopt;
        int n = keyEventOf(*key);
        if (n != 0 && consoleCore.events[n].enabled && !(consoleCore.takenEvents & (1u << n))) {
            raiseKeyEvent(n, *key);
            continue;
        }
        return key;
    }
}

void showScreen() {
    if (windowTooSmall()) {
        showTooSmall();
        return;
    }
    consoleCore.messageShown = false;
    consoleCore.terminal->present(composedPage(consoleCore.visible), cursorView());
}

} // namespace

void pumpInput() {
    readTerminal();
    queueDecoded();
}

int keyEventOf(Key key) {
    if (key.code != 0) return 0;
    if (key.scan >= scan::F1 && key.scan <= scan::F10) return key.scan - scan::F1 + 1;
    switch (key.scan) {
    case scan::UP:
        return 11;
    case scan::LEFT:
        return 12;
    case scan::RIGHT:
        return 13;
    case scan::DOWN:
        return 14;
    default:
        return 0;
    }
}

std::optional<Key> takeKey() {
    if (windowTooSmall()) return std::nullopt;
    if (consoleCore.keys.empty()) pumpInput();
    if (consoleCore.keys.empty()) return std::nullopt;
    Key key = consoleCore.keys.front();
    consoleCore.keys.pop_front();
    ++consoleCore.keysTaken;
    ++consoleCore.keysPassed;
    return key;
}

void raiseKeyEvent(int n, const Key& key) {
    if (!mayRun(n)) {
        markPending(n, key);
        return;
    }
    consoleCore.events[n].key = key;
    deliver(n);
    dispatchPending();
}

Key eventKey() {
    return consoleCore.eventKey;
}

// A mouse report and a paste have no string of their own: only the routines that
// wait with waitKey see them.
std::string pollKey() {
    for (;;) {
        auto key = nextKey();
        if (!key) return std::string{};
        if (!key->isMouse() && !key->isPaste()) return key->text();
    }
}

Key waitKey(const std::function<void()>& whileIdle) {
    for (;;) {
        if (auto key = nextKey()) return *key;
        if (whileIdle) whileIdle();
        waitForInput();
    }
}

namespace {

// The earlier of two limits (-1: none).
int earlier(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

bool waitOnce(int timeoutMs) {
    showScreen();
    bool tooSmall = windowTooSmall();
    pumpInput();
    if (!consoleCore.keys.empty() && !tooSmall) return true;
    noteDueTimers();
    if (sourceMayRun()) return true;
    return sleepForInput(timeoutMs);
}

} // namespace

bool sleepForInput(int timeoutMs) {
    // A lone Esc waits a moment for what may follow it, the rest of a sequence
    // longer; whatever waits counts as input. No wait outlasts the next timer.
    const bool partial = consoleCore.parser.partial();
    int wait = earlier(timeoutMs, msToNextTimer());
    if (partial) wait = earlier(wait, consoleCore.parser.msToExpiry());
    std::vector<WatchedDescriptor> watched = descriptorsToWatch();
    const long long start = consoleCore.terminal->nowMs();
    const bool woke = consoleCore.terminal->waitInput(wait, watched);
    // The input was quiet all along unless bytes came: a descriptor or a signal
    // that woke the wait early ends the quiet spell no sooner than the clock says.
    const long long quiet = woke ? consoleCore.terminal->nowMs() - start : wait;
    if (readTerminal() == 0 && partial)
        consoleCore.parser.expire(int(std::min<long long>(quiet, INT_MAX)));
    queueDecoded();
    noteReadyDescriptors(watched);
    noteDueTimers();
    return woke || partial || sourceMayRun();
}

bool waitForInputUpTo(int timeoutMs) {
    endIfAsked();
    const bool ready = waitOnce(timeoutMs);
    endIfAsked();
    return ready;
}

void waitForInput() {
    waitForInputUpTo(-1);
}

void discardTypeAhead() {
    pumpInput();
    consoleCore.parser.expire();
    pumpInput();
    dropQueuedKeys();
}

unsigned long keysTaken() {
    return consoleCore.keysTaken;
}

void onKeyEvent(int n, std::function<void()> handler) {
    auto& slot = consoleCore.events[n];
    slot.handler = std::move(handler);
    slot.enabled = true;
}

void onEnding(std::function<std::string()> keep) {
    consoleCore.onEnding = std::move(keep);
}

unsigned deferKeyEvents(unsigned mask) {
    unsigned previous = consoleCore.deferredEvents;
    consoleCore.deferredEvents = mask;
    return previous;
}

ModalKeys::ModalKeys(unsigned held, unsigned taken)
    : heldBefore_(deferKeyEvents(held)), takenBefore_(consoleCore.takenEvents) {
    consoleCore.takenEvents = taken;
}

ModalKeys::~ModalKeys() {
    deferKeyEvents(heldBefore_);
    consoleCore.takenEvents = takenBefore_;
}

void dropPendingKeyEvents() {
    for (int n : consoleCore.pendingOrder) consoleCore.events[n].pending = false;
    consoleCore.pendingOrder.clear();
}

void openPixelQuestion(bool ask) {
    ConsoleCore& c = consoleCore;
    c.pixelModeAnswer = 0;
    // No answer in time is a "no" for good: the timer closes the question.
    c.answerTimer = addWaitSource(WaitSourceSlot{
        .deadline = c.terminal->nowMs() + ANSWER_TIMEOUT_MS,
        .handler = [] { consoleCore.answerTimer = 0; },
    });
    if (ask) c.terminal->askPrivateMode(PIXEL_MODE);
}

void wantPixelMouse(bool want) {
    ConsoleCore& c = consoleCore;
    c.pixelMouseWanted = want;
    if (want && c.pixelModeAnswer < 0) openPixelQuestion(true);
    settlePixelMouse();
}
