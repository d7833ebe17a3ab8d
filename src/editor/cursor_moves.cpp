// The keys that move the editing position. The arrows wrap at the drawing's edge,
// the others stop there, so the editing position never leaves columns 1-80 and
// the drawing's rows; the view follows it (followEditingPosition).
#include <algorithm>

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
    if (activePage() == canvasPage) setStyle(editorState.penStyle());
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

namespace {

// The view moves by as much as the editing position, where the drawing lets it, so
// the position keeps its screen row.
void moveByScreen(int rows) {
    EditorState& s = editorState;
    const int target = std::clamp(s.cursorRow + rows, 1, canvas.rows());
    scrollView(target - s.cursorRow);
    s.cursorRow = target;
    showEditingPosition();
}

} // namespace

void pageUp() {
    moveByScreen(-VIEW_ROWS);
}

void pageDown() {
    moveByScreen(VIEW_ROWS);
}

void lineStart() {
    editorState.cursorCol = 1;
    showEditingPosition();
}

void lineEnd() {
    editorState.cursorCol = CANVAS_COLS;
    showEditingPosition();
}

void firstRow() {
    editorState.cursorRow = 1;
    showEditingPosition();
}

void lastRow() {
    editorState.cursorRow = canvas.rows();
    showEditingPosition();
}
