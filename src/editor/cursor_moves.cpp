// The arrow keys' handlers. Each wraps at the drawing's edge, so the editing
// position never leaves columns 1-80 and the drawing's rows.
#include "console/console.h"
#include "editor/canvas.h"
#include "editor/main_loop.h"
#include "editor/screen_view.h"
#include "editor/state.h"

void showEditingPosition() {
    if (activePage() == canvasPage) {
        moveToEditingPosition();
        return;
    }
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveToEditingPosition();
}

void backToPen() {
    if (activePage() == canvasPage) setColors(editorState.penFg(), editorState.penBg());
    showEditingPosition();
}

void cursorUp() {
    editorState.cursorRow = editorState.cursorRow == 1 ? canvas.rows() : editorState.cursorRow - 1;
    showEditingPosition();
}

void cursorDown() {
    editorState.cursorRow = editorState.cursorRow == canvas.rows() ? 1 : editorState.cursorRow + 1;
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
