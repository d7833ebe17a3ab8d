// Opening the command line's file after the title: the save name, the file's cells
// on the canvas (page and shadow canvas alike), its header's whole-screen colours
// as ansiResetPrefix, and a notice of what the canvas cannot hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/state.h"
#include "export/read_drawing_file.h"

// What a file held that is not on the canvas.
struct LeftOut {
    int rowsBelow = 0;  // rows below row 23 that the file wrote on
    int cellsRight = 0; // cells the file placed right of column 80
    int skipped = 0;    // sequences the editor cannot show, skipped whole
    bool operator==(const LeftOut&) const = default;
};

// One written cell as a file gives it: row 1-23, column 1-80, foreground 0-15,
// background 0-7, blink 0 or 1, glyph 1-255 (a blank the file printed is 32).
struct LoadedCell {
    int row, col;
    uint8_t glyph, fg, bg, blink;
};

// A file's content as the canvas takes it.
struct LoadedDrawing {
    std::string resetPrefix = std::string{ESC} + "[0";
    std::vector<LoadedCell> cells; // a later cell of the same place wins
    LeftOut leftOut;
};

// Until the loader reads whole screens: the header (its reset prefix) of a file F2
// wrote, and an empty canvas for everything else.
LoadedDrawing loadDrawingStub(std::string_view bytes);

// The drawing on the cleared canvas page and in the shadow canvas, its prefix as
// ansiResetPrefix; modified becomes 0, since the canvas now is what the file holds.
// Leaves the colours 7 on 0.
void putOnCanvas(const LoadedDrawing& drawing);

// Start-up's step after the title, on the cleared canvas page in colours 7 on 0
// (which it leaves current). Sets saveName; a file that exists is put on the canvas
// and makes modified 0. Returns the notice to show once the editor is up, or "".
std::string openDrawing(const DrawingFile& file);

// "Opened house.ans: 2 rows below row 23 left out", or "" when nothing was.
std::string openedNotice(const std::string& name, const LeftOut& leftOut);
