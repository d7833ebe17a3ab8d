// The help page (page 1): the five keyboard rows of the key layout with the active
// set's glyph two columns right of every key label, and the command list. It is
// drawn in advance and only flipped into view by F1.
//
// helpBusy is 1 while the page is being redrawn; an F1 press then only sets
// helpPending, and whoever redraws makes the flip when done.
#pragma once

#include "editor/state.h"

class Context;

// Clears the help page and writes its fixed text, the second page's too (every key
// beyond the first, from key_table.h). Leaves the help page active and
// the canvas page visible; the caller restores pages and colours.
void drawHelpPage();

// Writes the glyph of every key of the active set into its cell of the help page.
// Ends with the canvas page active and visible and the pen's colours set.
void drawKeyMap(EditorState& s);

// The help-page cell of slot k (1-59): the label's row, two columns to its right.
ScreenPos keyMapCell(int k);

// Key event F1: shows the help page, or the canvas page again (from either page).
void toggleHelp(Context& ctx);

// While the help is shown, PgDn turns to its second page and PgUp back to the first;
// they return false (the key is not theirs) while it is not.
bool helpPageDown(const EditorState& s);
bool helpPageUp(const EditorState& s);

// Ends a redraw of the help page (a set selection, a scatter): makes the flip an F1
// pressed meanwhile asked for, or else notes that the canvas page is in view.
void finishHelpRedraw(EditorState& s);
