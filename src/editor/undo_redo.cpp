// The cells are put back through canvas.write, which touches no page; the
// main loop then puts the cursor on the editing position the step put back.
#include "editor/undo_redo.h"

#include "editor/history.h"
#include "editor/state.h"

void undoChange() {
    undoStep();
}

void redoChange() {
    redoStep();
}
