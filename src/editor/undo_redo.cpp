// The cells are put back through canvas.write, which touches no page; the
// main loop then puts the cursor on the editing position the step put back.
#include "editor/undo_redo.h"

#include "editor/history.h"
#include "editor/notice.h"

// Said, so that a key that does nothing (at an opened file's start, say) is not
// taken for a key lost.
void undoChange() {
    if (!undoStep()) showNotice("Nothing to undo", NoticeKind::info);
}

void redoChange() {
    if (!redoStep()) showNotice("Nothing to redo", NoticeKind::info);
}
