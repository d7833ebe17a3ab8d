// Opening the command line's file after the title: the save name, the file's cells
// in the drawing, its header's whole-screen colours
// as ansiResetPrefix, and a notice of what the canvas cannot hold.
#pragma once

#include <ctime>
#include <string>

#include "files/read_drawing_file.h"
#include "format/load_screen.h"
#include "format/sauce.h"

class Document;

// The file's drawing, as tall as the file reaches, every cell of it: what the
// file prints as written cells, the rest never written, on the background the
// header's erase gives the whole screen (as Ctrl+B leaves such cells). Its prefix
// becomes ansiResetPrefix and its own height ownRows (a file that printed nothing
// has a new drawing's); modified becomes 0, since the canvas now is what the file
// holds, and the history starts here (undo goes no further back). Leaves the colours
// and the cursor as they were.
void putOnCanvas(Document& doc, const LoadedScreen& screen);

// Start-up's step after the title, on the canvas page. Sets saveName, how the file
// was read and what F2 checks before it replaces the file; a file that exists is
// put on the canvas and makes modified 0. Returns the notice to show once the
// editor is up, or "": an earlier run's unsaved copy first, else what the canvas
// left out.
std::string openDrawing(Document& doc, const DrawingFile& file);

// The newest emergency copy of the drawing at saveName (FILE.save, FILE.save.N,
// shortened names included, in FILE's directory, $HOME and the temporary
// directory) that is newer than the file, or none (an empty path).
struct KeptCopy {
    std::string path;
    time_t modified = 0;
};
KeptCopy newestKeptCopy(const std::string& saveName);

// "house.scr.save from 12:04 holds an unsaved drawing: tesseran house.scr.save
// opens it", or "" for no copy.
std::string keptCopyNotice(const KeptCopy& copy);

// What the notice tells of an opened file beside what it left out.
struct OpenedFacts {
    const Sauce* sauce = nullptr; // its record: title, author, group, a width other than 80
    int standIns = 0;             // characters of UTF-8 art without a glyph
    int iceCells = 0;             // bright backgrounds (iCE colours) brought in as normal
    EncodingReading reading{};    // which reading its characters got, and why
};

// "Opened house.ans: 2 rows below row 5,000 left out", "Opened harbour.ans: "Moonlight"
// by mira / blocktronics", "Opened c.ans: read as code page 437: U+06F0 at byte 2 has
// no glyph", or "" when there is nothing to tell. What was left out is never cut:
// the record's title gives way first, then the name.
std::string openedNotice(const std::string& name, const LeftOut& leftOut,
                         const OpenedFacts& facts = {});
