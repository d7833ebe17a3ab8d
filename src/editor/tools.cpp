/*
 * Keeps track of the one drawing tool that is on and passes arrows, keys and mouse events to its
 * handlers. A false result tells the caller that no tool took the event. Arrows that come while
 * the menu page is on view wait in the session, and run in order once another page is shown.
 */
#include "editor/tools.h"

#include <vector>

#include "console/console.h"
#include "editor/block_tool.h"
#include "editor/context.h"
#include "editor/notice.h"

const Tool* activeTool(const Session& session) {
    return session.tool.current;
}

void startTool(Context& ctx, const Tool& tool) {
    // Starting the tool that is already on does not end it, so its waiting arrows stay.
    if (ctx.session.tool.current != &tool) endTool(ctx);
    endBlockTool(ctx); // one tool at a time: a marked block or a float ends
    ctx.session.tool.current = &tool;
}

void endTool(Context& ctx) {
    ToolOn& on = ctx.session.tool;
    if (on.current == nullptr) return;
    const Tool* ending = on.current;
    // Cleared before the end handler runs, so a call back into endTool returns at once.
    on.current = nullptr;
    on.waiting.clear();
    if (ending->end) ending->end(ctx);
    setToolStatus(ctx, "");
}

bool toolArrow(Context& ctx, Arrow arrow) {
    ToolOn& on = ctx.session.tool;
    if (on.current == nullptr) return false;
    if (visiblePage() == menuPage) {
        on.waiting.push_back(arrow);
        return true;
    }
    // Earlier arrows go first, or the moves would run out of order.
    runWaitingArrows(ctx);
    on.current->arrow(ctx, arrow);
    return true;
}

bool toolKey(Context& ctx, const Key& key) {
    const Tool* current = ctx.session.tool.current;
    return current != nullptr && current->key != nullptr && current->key(ctx, key);
}

bool toolMouse(Context& ctx, const MouseEvent& event) {
    const Tool* current = ctx.session.tool.current;
    return current != nullptr && current->mouse != nullptr && current->mouse(ctx, event);
}

void runWaitingArrows(Context& ctx) {
    if (visiblePage() == menuPage) return;
    ToolOn& on = ctx.session.tool;
    std::vector<Arrow> arrows;
    // The queue is emptied before any arrow runs, so a nested call cannot repeat them; the check
    // in the loop stops if an arrow ends the tool.
    arrows.swap(on.waiting);
    for (Arrow arrow : arrows)
        if (on.current != nullptr) on.current->arrow(ctx, arrow);
}
