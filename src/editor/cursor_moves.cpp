// The arrow keys' handlers. Each wraps at the canvas edge, so the editing position
// never leaves columns 1-80 and rows 1-23.
#include "console/console.h"
#include "editor/main_loop.h"
#include "editor/state.h"

void showEditingPosition() {
    int active = activePage();
    if (active == canvasPage) {
        moveCursor(editorState.cursorRow, editorState.cursorCol);
        return;
    }
    int visible = visiblePage(), row = cursorRow(), col = cursorCol();
    setPages(canvasPage, visible);
    moveCursor(editorState.cursorRow, editorState.cursorCol);
    setPages(active, visible);
    moveCursor(row, col);
}

void cursorUp() {
    editorState.cursorRow = editorState.cursorRow == 1 ? CANVAS_ROWS : editorState.cursorRow - 1;
    showEditingPosition();
}

void cursorDown() {
    editorState.cursorRow = editorState.cursorRow == CANVAS_ROWS ? 1 : editorState.cursorRow + 1;
    showEditingPosition();
}

void cursorLeft() {
    editorState.cursorCol = editorState.cursorCol == 1 ? CANVAS_COLS : editorState.cursorCol - 1;
    showEditingPosition();
}

void cursorRight() {
    editorState.cursorCol = editorState.cursorCol == CANVAS_COLS ? 1 : editorState.cursorCol + 1;
    showEditingPosition();
}
