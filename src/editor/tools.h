// One drawing tool at a time (the line tool, the pixel tool): while one is on it
// takes the arrows, may take keys and the mouse before the main loop's tables, and
// keeps a status line on row 24 (notice.h, setToolStatus). Starting a tool ends
// the one that was on; Esc ends it and goes no further.
#pragma once

#include <cstdint>

#include "console/key.h"

enum class Arrow : uint8_t { Up, Down, Left, Right };

struct Tool {
    void (*arrow)(Arrow);                       // an arrow while the tool is on
    bool (*key)(const Key&) = nullptr;          // true: the key was the tool's
    bool (*mouse)(const MouseEvent&) = nullptr; // true: the report was the tool's
    void (*end)() = nullptr;                    // the tool's own ending
};

// The tool that is on, or nullptr.
const Tool* activeTool();

// Ends the tool that is on (if another) and makes tool the one.
void startTool(const Tool& tool);

// Ends the tool that is on, if any: its ending runs, its status line goes.
void endTool();

// The main loop's and the key events' ways in: false when no tool is on (or it did
// not take the key), and the key goes on as usual. While a colour menu is on view an
// arrow waits: it runs once the menu has gone (runWaitingArrows).
bool toolArrow(Arrow arrow);
bool toolKey(const Key& key);
bool toolMouse(const MouseEvent& event);

// Runs the arrows that waited for a menu, once none is on view; the main loop calls
// it before every key and whenever it goes idle.
void runWaitingArrows();

// No tool on and no arrow waiting, without endings (resetEditorState).
void forgetTools();
