// One drawing tool at a time (the line tool, the pixel tool): while one is on it
// takes the arrows, may take keys and the mouse before the main loop's tables, and
// keeps a status line on row 24 (notice.h, setToolStatus). Starting a tool ends
// the one that was on; Esc ends it and goes no further. Which tool is on is the
// session's (ToolOn); each tool keeps its own state there too (tool_state.h).
#pragma once

#include <cstdint>
#include <vector>

#include "console/key.h"

class Context;
struct Session;

enum class Arrow : uint8_t { Up, Down, Left, Right };

struct Tool {
    void (*arrow)(Context&, Arrow);                       // an arrow while the tool is on
    bool (*key)(Context&, const Key&) = nullptr;          // true: the key was the tool's
    bool (*mouse)(Context&, const MouseEvent&) = nullptr; // true: the report was the tool's
    void (*end)(Context&) = nullptr;                      // the tool's own ending
};

// The tool that is on, and the arrows read while a colour menu was on view.
struct ToolOn {
    const Tool* current = nullptr;
    std::vector<Arrow> waiting;
};

// The tool that is on, or nullptr.
const Tool* activeTool(const Session& session);

// Ends the tool that is on (if another) and makes tool the one.
void startTool(Context& ctx, const Tool& tool);

// Ends the tool that is on, if any: its ending runs, its status line goes.
void endTool(Context& ctx);

// The main loop's and the key events' ways in: false when no tool is on (or it did
// not take the key), and the key goes on as usual. While a colour menu is on view an
// arrow waits: it runs once the menu has gone (runWaitingArrows).
bool toolArrow(Context& ctx, Arrow arrow);
bool toolKey(Context& ctx, const Key& key);
bool toolMouse(Context& ctx, const MouseEvent& event);

// Runs the arrows that waited for a menu, once none is on view; the main loop calls
// it before every key and whenever it goes idle.
void runWaitingArrows(Context& ctx);
