// The console's own record, shared by its source files and by nothing else.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/key_parser.h"

struct KeyEventSlot {
    std::function<void()> handler;
    bool enabled = false;
    bool pending = false;
    bool held = false; // its handler is running
    Key key{};         // the key that raised it, with its modifiers
};

// A descriptor or a timer the wait watches besides the terminal (WaitSource).
struct WaitSourceSlot {
    unsigned long id = 0;
    int fd = -1;            // the descriptor watched; -1 for a timer
    long long deadline = 0; // a timer's, on the terminal's clock
    std::function<void()> handler;
    // Seen ready (a descriptor readable, a timer's time up) and not run yet: it runs
    // once the stream has passed readyAt keys, those that came before it.
    bool ready = false;
    unsigned long readyAt = 0;
    unsigned long readyOrder = 0; // among those seen ready, the order they were seen
    bool running = false;         // a descriptor's handler runs: it is not watched meanwhile
};

// The questions asked of the terminal at start (probeTerminal) and the answers so far.
struct ProbeState {
    bool open = false; // asked, and neither all answered nor given up
    AbilityQuestions asked;
    std::vector<PositionReport> positions;
    std::vector<ModeReport> modes;
    unsigned long timer = 0; // the bound on the wait
};

struct ConsoleCore {
    Terminal* terminal = nullptr;
    std::array<PageCells, PAGE_COUNT> pages{};
    int active = 0;
    int visible = 0;
    uint8_t attr = 7;
    int row = 1;
    int col = 1;
    std::array<std::pair<int, int>, PAGE_COUNT> marks = startMarks();
    bool cursorVisible = false;
    int firstLine = 6;
    int lastLine = 7;

    KeyParser parser{};   // braces: its default constructor is explicit
    std::deque<Key> keys; // decoded, not yet taken, in the order typed
    unsigned long keysTaken = 0;
    unsigned long keysPassed = 0; // taken or dropped: the key stream's place
    std::array<KeyEventSlot, KEY_EVENT_COUNT + 1> events{};
    std::vector<int> pendingOrder;         // pending events, oldest first
    Key eventKey{};                        // the key of the event whose handler runs now
    unsigned deferredEvents = 0;           // held by a ModalKeys
    unsigned takenEvents = 0;              // returned as keys to a ModalKeys
    bool lineInput = false;                // inside promptNumber: no dispatch point
    std::function<std::string()> onEnding; // see onEnding in console.h
    bool messageShown = false;
    ScreenSize messageSize{}; // the window size the too-small notice was worded for
    CanvasComposer composer;  // see setCanvasComposer in console.h
    bool composed = false;    // page 0 holds what the composer last made of it
    // The pixel mouse (wantPixelMouse): what the terminal said of mode 1016 (-1: not
    // asked yet, 0: asked, no answer so far or none known), whether it is wanted
    // and whether it is on.
    int pixelModeAnswer = -1;
    bool pixelMouseWanted = false;
    bool pixelMouseOn = false;
    unsigned long answerTimer = 0; // the bound on the wait for the answer while it is open
    ProbeState probe;

    std::vector<WaitSourceSlot> sources; // registration order
    unsigned long sourcesSeenReady = 0;

    static std::array<std::pair<int, int>, PAGE_COUNT> startMarks() {
        std::array<std::pair<int, int>, PAGE_COUNT> marks;
        marks.fill({1, 1});
        return marks;
    }
};

extern ConsoleCore consoleCore;

// The page as it is shown: page 0 with its rows 1-23 composed first.
const PageCells& composedPage(int page);

// Takes the next key typed, or nothing; nothing at all while the window is too
// small, so no key is answered blind.
std::optional<Key> takeKey();

// Moves whatever the terminal has ready through the decoder into the key queue.
void pumpInput();

// Sleeps in the terminal's wait (no frame is shown) until input comes, a source is
// due or timeoutMs (-1: no limit of its own) has passed, and takes in what came:
// keys join the queue, answers are taken as reports. Whether anything came.
bool sleepForInput(int timeoutMs);

// Asks the pixel-mode question (DECRQM for 1016) of wantPixelMouse, which the
// terminal has been asked (askAbilities) or is asked now (ask).
void openPixelQuestion(bool ask);

// Asks the terminal what terminfo cannot tell, once, at start (terminal_probe.cpp).
void probeTerminal();
// The probe's answers as they come.
void takeProbeReports();

// The other sources of the wait (wait_sources.cpp). Registration hands out ids that
// are never used again, also across attachConsole; removing one that has gone is
// harmless.
unsigned long addWaitSource(WaitSourceSlot slot);
void removeWaitSource(unsigned long id);
// The descriptors a wait is to poll, and what it found of them.
std::vector<WatchedDescriptor> descriptorsToWatch();
void noteReadyDescriptors(std::span<const WatchedDescriptor> watched);
// Marks the timers whose time is up, after taking in what the terminal sent by then.
void noteDueTimers();
// How long a wait may sleep before the next timer is due; -1 when none is armed.
int msToNextTimer();
// Whether a source seen ready may run now (no key that came before it is waiting).
bool sourceMayRun();
// Whether the source is a timer whose time is up (its handler not run yet).
bool timerIsUp(unsigned long id);
// Runs every source that may run now, in the order they were seen ready.
void runReadySources();

// The key event a key raises (1-14), or 0.
int keyEventOf(Key key);

// A key event was read: run it now, or keep it pending when it may not run yet.
void raiseKeyEvent(int n, const Key& key);
