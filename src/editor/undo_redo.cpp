// The cells are put back through canvas.write, which touches no page; the
// main loop then puts the cursor on the editing position the step put back.
#include "editor/undo_redo.h"

#include "editor/context.h"
#include "editor/notice.h"

// Said, so that a key that does nothing (at an opened file's start, say) is not
// taken for a key lost.
void undoChange(Context& ctx) {
    if (!ctx.document.history.undoStep()) showNotice(ctx, "Nothing to undo", NoticeKind::info);
}

void redoChange(Context& ctx) {
    if (!ctx.document.history.redoStep()) showNotice(ctx, "Nothing to redo", NoticeKind::info);
}
