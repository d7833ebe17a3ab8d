#include "editor/main_loop.h"

#include <string>

#include "console/console.h"
#include "editor/canvas.h"
#include "editor/canvas_mouse.h"
#include "editor/notice.h"
#include "editor/screen_view.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "editor/typing.h"

namespace {

// The command a key runs, or nothing for a key to type.
void (*commandOf(const MainLoopKeys& keys, Key key))() {
    for (const ControlKey& control : keys.control)
        if (key.code == uint8_t(control.code)) return control.action;
    for (const ExtendedKey& extended : keys.extended)
        if (key.code == 0 && key.scan == extended.scan &&
            (key.mods & extended.mods) == extended.mods)
            return extended.action;
    return nullptr;
}

} // namespace

void mainLoop(const MainLoopKeys& keys) {
    for (;;) {
        // A notice goes at the next key of any kind: an F-key or arrow is taken
        // inside the wait, which then goes idle.
        const Key key = waitKey([] {
            clearNoticeAfterKey();
            runWaitingArrows();
        });
        clearNoticeAfterKey();
        runWaitingArrows();
        if (!key.isMouse()) endStroke();
        if (keys.tool != nullptr && keys.tool(key)) {
            moveToEditingPosition();
            continue;
        }
        if (key.isMouse()) { // a mouse report never types
            if (!toolMouse(key.mouse)) mouseOnCanvas(key.mouse);
            continue;
        }
        if (toolKey(key)) {
            moveToEditingPosition();
        } else if (void (*command)() = commandOf(keys, key)) {
            command();
            moveToEditingPosition();
        } else {
            typeKey(key);
        }
    }
}

void newLine() {
    editorState.cursorCol = 1;
    editorState.cursorRow = editorState.cursorRow % canvas.rows() + 1;
}
