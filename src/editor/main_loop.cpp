#include "editor/main_loop.h"

#include <string>

#include "console/console.h"
#include "editor/canvas_mouse.h"
#include "editor/context.h"
#include "editor/notice.h"
#include "editor/screen_view.h"
#include "editor/tools.h"
#include "editor/typing.h"

namespace {

// The command a key runs, or nothing for a key to type.
Command commandOf(const MainLoopKeys& keys, Key key) {
    for (const ControlKey& control : keys.control)
        if (key.code == uint8_t(control.code)) return control.action;
    for (const ExtendedKey& extended : keys.extended)
        if (key.code == 0 && key.scan == extended.scan &&
            (key.mods & extended.mods) == extended.mods)
            return extended.action;
    return nullptr;
}

} // namespace

void mainLoop(Context& ctx, const MainLoopKeys& keys) {
    for (;;) {
        // A notice goes at the next key of any kind: an F-key or arrow is taken
        // inside the wait, which then goes idle.
        const Key key = waitKey([&ctx] {
            clearNoticeAfterKey(ctx);
            runWaitingArrows(ctx);
        });
        clearNoticeAfterKey(ctx);
        runWaitingArrows(ctx);
        if (!key.isMouse()) endStroke(ctx);
        if (keys.tool != nullptr && keys.tool(ctx, key)) {
            moveToEditingPosition(ctx);
            continue;
        }
        if (key.isMouse()) { // a mouse report never types
            if (!toolMouse(ctx, key.mouse)) mouseOnCanvas(ctx, key.mouse);
            continue;
        }
        if (toolKey(ctx, key)) {
            moveToEditingPosition(ctx);
        } else if (Command command = commandOf(keys, key)) {
            command(ctx);
            moveToEditingPosition(ctx);
        } else {
            typeKey(ctx, key);
        }
    }
}

void newLine(Context& ctx) {
    EditorState& s = ctx.session.state;
    s.cursorCol = 1;
    s.cursorRow = s.cursorRow % ctx.document.canvas.rows() + 1;
}
