#include "editor/main_loop.h"

#include <string>

#include "console/console.h"
#include "editor/canvas.h"
#include "editor/canvas_mouse.h"
#include "editor/notice.h"
#include "editor/screen_view.h"
#include "editor/state.h"
#include "editor/typing.h"

void mainLoop(const MainLoopKeys& keys) {
    for (;;) {
        // A notice goes at the next key of any kind: an F-key or arrow is taken
        // inside the wait, which then goes idle.
        const Key key = waitKey(clearNoticeAfterKey);
        clearNoticeAfterKey();
        if (key.isMouse()) { // a mouse report never types
            mouseOnCanvas(key.mouse);
            continue;
        }
        endStroke();
        editorState.pendingKey = key.text();
        for (const ControlKey& control : keys.control)
            if (key.code == uint8_t(control.code)) control.action();
        for (const ExtendedKey& extended : keys.extended)
            if (key.code == 0 && key.scan == extended.scan) extended.action();
        if (editorState.pendingKey.empty()) {
            moveToEditingPosition();
            continue;
        }
        typeKey(key);
    }
}

void newLine() {
    editorState.pendingKey.clear();
    editorState.cursorCol = 1;
    editorState.cursorRow = editorState.cursorRow % canvas.rows() + 1;
}
