/*
 * Holds the global editor state and resets it with the drawing, history, stroke and tools,
 * installing the page composer last.
 */
#include "editor/state.h"

#include "editor/block_tool.h"
#include "editor/canvas.h"
#include "editor/canvas_mouse.h"
#include "editor/history.h"
#include "editor/screen_view.h"
#include "editor/tools.h"

EditorState editorState;

DecodedAttr decodeAttr(int attribute) {
    // 0x9E gives blink 1, background 1, foreground 14.
    return DecodedAttr{(attribute >> 7) & 1, (attribute >> 4) & 7, attribute & 15};
}

void resetEditorState() {
    editorState = EditorState{};
    canvas.resetShadow();
    resetHistory();
    forgetStroke();
    forgetTools();
    resetBlockTool();
    showDrawingOnCanvasPage();
}
