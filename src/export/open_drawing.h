// Opening the command line's file after the title: the save name, the file's cells
// on the canvas (page and shadow canvas alike), its header's whole-screen colours
// as ansiResetPrefix, and a notice of what the canvas cannot hold.
#pragma once

#include <string>

#include "export/load_screen.h"
#include "export/read_drawing_file.h"

// The file's drawing, as tall as the file reaches, every cell of it: what the
// file prints as written cells, the rest never written, on the background the
// header's erase gives the whole screen (as Ctrl+B leaves such cells). Its prefix
// becomes ansiResetPrefix; modified becomes 0, since the canvas now is what the file
// holds. Leaves the colours and the cursor as they were.
void putOnCanvas(const LoadedScreen& screen);

// Start-up's step after the title, on the canvas page. Sets saveName; a file that
// exists is put on the canvas and makes modified 0. Returns the notice to show once
// the editor is up, or "".
std::string openDrawing(const DrawingFile& file);

// "Opened house.ans: 2 columns right of column 80 left out", or "" when nothing was.
std::string openedNotice(const std::string& name, const LeftOut& leftOut);
