// The cells are drawn through canvas.write, which keeps the cursor and colours; the
// main loop then puts the cursor on the editing position the step put back.
#include "editor/undo_redo.h"

#include "editor/history.h"
#include "editor/state.h"

void undoChange() {
    editorState.pendingKey.clear();
    undoStep();
}

void redoChange() {
    editorState.pendingKey.clear();
    redoStep();
}
