// F2: the export of the drawing to "TESSERAN.SCR". It draws nothing on success and
// never changes the visible page; a failure is named on row 24 of the canvas page
// (the editor's notice), and the editor keeps running.
#pragma once

#include <string>

// The handler of key event 2. On success the cursor returns to the editing position
// and modified becomes 0; ansiResetPrefix is kept either way, so a recoloured
// screen exports with its whole-screen colours as often as it is saved (the wipe
// returns it to its start value). On failure the drawing, the shadow canvas,
// modified and ansiResetPrefix stay as they were.
void exportScreen();

// The notice text for a failed save, in printable ASCII and cut to the 79 columns
// of row 24 that can be written without scrolling the page.
std::string exportFailureNotice(const std::string& systemMessage);
