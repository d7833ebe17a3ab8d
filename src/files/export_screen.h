// F2: the export of the drawing to the save name (the command line's FILE, or
// "TESSERAN.SCR" in the current directory), in the format the file calls for
// (document_record.h); a drawing too tall for a screen file asks for another name
// (save_as.h). It never changes the visible page; row
// 24 of the canvas page (the editor's notice) says what became of the save, and on
// failure the editor keeps running with the drawing as it was.
#pragma once

#include <cstddef>
#include <string>

#include "files/document_record.h"

class Context;

// The handler of key event 2. On success the cursor returns to the editing position
// and modified becomes 0; ansiResetPrefix is kept either way, so a recoloured
// screen exports with its whole-screen colours as often as it is saved (the wipe
// returns it to its start value). The run's first successful save keeps the file it
// replaces as the name with "~". Before it replaces a file it may ask on row 24
// (save_questions.h); a no, or a question that could not be seen, saves nothing,
// and a yes over another program's version keeps that version as the backup.
// On failure the drawing, the shadow canvas, modified and ansiResetPrefix stay as
// they were.
void exportScreen(Context& ctx);

// Saves the drawing to name in format, as F2 does; anotherFile: name is not the
// file the drawing came from or was saved to, and replaces nothing unasked. On
// success name becomes the save name and format its format.
bool saveDrawing(Context& ctx, const std::string& name, FileFormat format, bool anotherFile);

// The notice texts within the notice's width; a long name is shortened from the
// front so that the rest, the reason above all, stays whole. backupName is where
// the old file went (backupPath of the name when empty).
std::string exportFailureNotice(const std::string& name, const std::string& systemMessage,
                                bool backupFailed = false);
// The screen file's notice names no format; the others do ("Saved sea.ans as ANSI
// with SAUCE (4,211 bytes)", "Saved art.txt as UTF-8 text (1,234 bytes)") and count
// the cells written as blanks.
std::string exportSavedNotice(const std::string& name, size_t bytes, bool oldKept,
                              const std::string& backupName = "",
                              FileFormat format = FileFormat::Screen, int blankedControls = 0);
