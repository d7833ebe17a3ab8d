// F2: the export of the drawing to "TESSERAN.SCR", and the row-24 notice that
// names a failed export. Both keep the console state they found (the normal state
// when the main loop runs: canvas page active, the pen's colours, the cursor at the
// editing position); the visible page never changes.
#pragma once

#include <string>

// The handler of key event 2. On success the cursor returns to the editing position
// and modified becomes 0; ansiResetPrefix is kept either way, so a recoloured
// screen exports with its whole-screen colours as often as it is saved. On failure
// the drawing and the state stay as they were and the failure is named on row 24.
void exportScreen();

// Blanks the notice on row 24 of the canvas page (columns 1-79, 7 on 0) and clears
// noticeShown. The main loop calls it at the first key after a notice.
void clearNotice();

// The notice text for a failed save, cut to the 79 columns of row 24 that can be
// written without scrolling the page.
std::string exportFailureNotice(const std::string& systemMessage);
