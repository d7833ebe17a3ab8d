#include "editor/main_loop.h"

#include <string>

#include "console/console.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "editor/typing.h"

void mainLoop(std::span<const ControlKey> controlKeys) {
    for (;;) {
        editorState.pendingKey = pollKey();
        clearNoticeAfterKey();
        if (editorState.pendingKey.empty()) {
            waitForInput();
            continue;
        }
        for (const ControlKey& control : controlKeys)
            if (editorState.pendingKey == std::string(1, control.code)) control.action();
        if (editorState.pendingKey.empty()) {
            moveCursor(editorState.cursorRow, editorState.cursorCol);
            continue;
        }
        typeKey();
    }
}

void newLine() {
    editorState.pendingKey.clear();
    editorState.cursorCol = 1;
    editorState.cursorRow = editorState.cursorRow % CANVAS_ROWS + 1;
}
