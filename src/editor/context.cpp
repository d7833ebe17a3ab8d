/*
 * Lets the document's history read and restore the session's cursor and announce dropped steps.
 */
#include "editor/context.h"

#include "editor/notice.h"

Context::Context() {
    // Without a host, steps would record position 1, 1.
    document.history.setHost(this);
}

ScreenPos Context::editingPosition() const {
    return {session.state.cursorRow, session.state.cursorCol};
}

void Context::putEditingPosition(ScreenPos at) {
    session.state.cursorRow = at.row;
    session.state.cursorCol = at.col;
}

void Context::stepsDropped() {
    showNotice(*this, "Undo history full: the oldest steps are dropped", NoticeKind::info);
}
