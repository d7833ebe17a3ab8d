/*
 * Keeps the one active drawing tool and routes arrows, keys and mouse reports to its callbacks.
 * Arrows that arrive while the menu page is visible queue in waiting and run in order later;
 * ending a tool drops them.
 */
#include "editor/tools.h"

#include <vector>

#include "console/console.h"
#include "editor/block_tool.h"
#include "editor/notice.h"
#include "editor/state.h"

namespace {

const Tool* current = nullptr;
std::vector<Arrow> waiting; // arrows read while a colour menu was on view

} // namespace

const Tool* activeTool() {
    return current;
}

void startTool(const Tool& tool) {
    if (current != &tool) endTool();
    endBlockTool(); // one tool at a time: a marked block or a float ends
    current = &tool;
}

void endTool() {
    if (current == nullptr) return;
    const Tool* ending = current;
    // Cleared before the ending runs, so an ending that calls endTool again returns at once.
    current = nullptr;
    waiting.clear();
    if (ending->end) ending->end();
    setToolStatus("");
}

bool toolArrow(Arrow arrow) {
    if (current == nullptr) return false;
    if (visiblePage() == menuPage) {
        waiting.push_back(arrow);
        return true;
    }
    runWaitingArrows();
    current->arrow(arrow);
    return true;
}

bool toolKey(const Key& key) {
    return current != nullptr && current->key != nullptr && current->key(key);
}

bool toolMouse(const MouseEvent& event) {
    return current != nullptr && current->mouse != nullptr && current->mouse(event);
}

void runWaitingArrows() {
    if (visiblePage() == menuPage) return;
    std::vector<Arrow> arrows;
    // The swap lets an arrow end the tool, which clears waiting, without disturbing this loop;
    // with no tool on, the arrows left are skipped.
    arrows.swap(waiting);
    for (Arrow arrow : arrows)
        if (current != nullptr) current->arrow(arrow);
}

void forgetTools() {
    current = nullptr;
    waiting.clear();
}
