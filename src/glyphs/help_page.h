// The help page (page 1): the five keyboard rows of the key layout with the active
// set's glyph two columns right of every key label, and the command list. It is
// drawn in advance and only flipped into view by F1.
//
// helpBusy is 1 while the page is being redrawn; an F1 press then only sets
// helpPending, and whoever redraws makes the flip when done.
#pragma once

#include "editor/state.h"

// Clears the help page and writes its fixed text. Leaves the help page active and
// the canvas page visible; the caller restores pages and colours.
void drawHelpPage();

// Writes the glyph of every key of the active set into its cell of the help page.
// Ends with the canvas page active and visible and the pen's colours set.
void drawKeyMap();

// The help-page cell of slot k (1-59): the label's row, two columns to its right.
ScreenPos keyMapCell(int k);

// Key event F1: shows the help page, or the canvas page again.
void toggleHelp();

// PgUp and PgDn while the help page is shown: its pages, one way or the other.
// There is one page so far, so they leave it as it is.
void helpPageUp();
void helpPageDown();

// Ends a redraw of the help page (a set selection, a scatter): makes the flip an F1
// pressed meanwhile asked for, or else notes that the canvas page is in view.
void finishHelpRedraw();
