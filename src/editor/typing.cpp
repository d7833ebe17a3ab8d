// Minimal typing until the full command lands: glyph set 1 only.
#include "editor/typing.h"

#include "console/console.h"
#include "editor/state.h"

void typeKey() {
    std::string key = editorState.pendingKey;
    editorState.pendingKey.clear();
    if (key.size() != 1) return;
    uint8_t code = uint8_t(key[0]);
    editorState.modified = 1;
    putGlyph(code);
    int c = editorState.cursorCol, r = editorState.cursorRow;
    shadowCanvas.fgMap[c][r] = uint8_t(editorState.penFg);
    shadowCanvas.bgMap[c][r] = uint8_t(editorState.penBg);
    shadowCanvas.glyphMap[c][r] = code;
    shadowCanvas.blinkMap[c][r] = uint8_t(editorState.penBlink);
    if (++editorState.cursorCol > CANVAS_COLS) {
        editorState.cursorCol = 1;
        editorState.cursorRow = editorState.cursorRow % CANVAS_ROWS + 1;
    }
    moveCursor(editorState.cursorRow, editorState.cursorCol);
}

void insertShift() {}
void deleteLeft() { editorState.pendingKey.clear(); }
void toggleInsert() { editorState.pendingKey.clear(); }
