// The arrow keys' handlers. Each wraps at the canvas edge, so the editing position
// never leaves columns 1-80 and rows 1-23.
#include "console/console.h"
#include "editor/main_loop.h"
#include "editor/state.h"

void showEditingPosition() {
    if (activePage() == canvasPage) {
        moveCursor(editorState.cursorRow, editorState.cursorCol);
        return;
    }
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveCursor(editorState.cursorRow, editorState.cursorCol);
}

void backToPen() {
    if (activePage() == canvasPage) setColors(editorState.penFg(), editorState.penBg());
    showEditingPosition();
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
