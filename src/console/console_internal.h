// The console's own record, shared by its source files and by nothing else.
#pragma once

#include <array>
#include <deque>
#include <functional>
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

// The key event a key raises (1-14), or 0.
int keyEventOf(Key key);

// A key event was read: run it now, or keep it pending when it may not run yet.
void raiseKeyEvent(int n, const Key& key);
