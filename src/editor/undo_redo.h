// Alt+U and Alt+E: undo and redo one step of the document's history (history.h).
#pragma once

class Context;

// Alt+U; with nothing to undo (at start-up or an opened file's start, or past the
// oldest step kept), row 24 says "Nothing to undo" and nothing changes.
void undoChange(Context& ctx);

// Alt+E; with nothing undone since the last change, row 24 says "Nothing to redo".
void redoChange(Context& ctx);
