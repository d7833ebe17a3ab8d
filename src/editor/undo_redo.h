// Alt+U and Alt+E: undo and redo one step of the drawing's history (history.h).
#pragma once

// Alt+U; with nothing to undo, nothing happens.
void undoChange();

// Alt+E; with nothing undone since the last change, nothing happens.
void redoChange();
