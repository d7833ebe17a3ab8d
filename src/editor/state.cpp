#include "editor/state.h"

#include "editor/block_tool.h"
#include "editor/canvas.h"
#include "editor/canvas_mouse.h"
#include "editor/history.h"
#include "editor/screen_view.h"
#include "editor/tools.h"

EditorState editorState;

DecodedAttr decodeAttr(int attribute) {
    const Style style = styleOfAttribute(uint8_t(attribute));
    return DecodedAttr{style.blink() ? 1 : 0, style.bg(), style.fg()};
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
