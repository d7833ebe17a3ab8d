#include "editor/state.h"

EditorState editorState;
ShadowCanvas shadowCanvas;

DecodedAttr decodeAttr(int attribute) {
    return DecodedAttr{(attribute >> 7) & 1, (attribute >> 4) & 7, attribute & 15};
}

void resetShadow() {
    for (int c = 1; c <= CANVAS_COLS; ++c) {
        for (int r = 1; r <= CANVAS_ROWS; ++r) {
            shadowCanvas.fgMap[c][r] = 7;
            shadowCanvas.bgMap[c][r] = 0;
            shadowCanvas.glyphMap[c][r] = 0;
            shadowCanvas.blinkMap[c][r] = 0;
        }
    }
}

void resetEditorState() {
    editorState = EditorState{};
    resetShadow();
}
