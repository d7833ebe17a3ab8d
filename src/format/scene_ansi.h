// The archives' ANSI format ("scene ANSI"): a drawing of 80 columns by any number
// of rows written as a terminal of the DOS console's kind draws it, then the end
// mark and a SAUCE record.
//
//   ESC[0m, then each row in order from column 1: every cell up to the row's last
//   one that is not a default blank, each with its own colours (a never-written
//   cell as a default blank), a rendition sequence only where the colours change,
//   the glyph as its code page 437 byte; CR LF after the row, except after a row
//   that fills column 80 (the console has wrapped there already), and the row
//   after such a row starts with a written cell, a default blank when it would be
//   empty (xterm wraps only when that glyph comes); so does the last row, since
//   a renderer draws a row only once a glyph stands on it;
//   ESC[0m if the colours are not the defaults, byte 26, COMNT and SAUCE.
//
// Renditions: "0" first wherever bold or blink must go off, then "1" (bright
// foreground), "5" (blink), "3x", "4x" as they differ. Before a CR LF a coloured
// background is reset, so a terminal that scrolls does not paint the new row.
// The row after a full one scrolls a terminal at its foot with its first glyph,
// in that glyph's background, which xterm then fills the new line with: such a
// row that starts on a coloured background and ends before column 80 ends with
// ESC[K in the default background (after ESC[0m when the last cell's is not),
// which the DOS console and xterm act on and the archives' renderer skips.
// Codes every reader acts on (9, 10, 13, 26, 27) cannot be cells here: they are
// written as blanks in their colours (so in the default ones they go with the
// blanks at a row's end), and counted.
#pragma once

#include <string>

#include "cell/grid.h"
#include "format/load_screen.h"
#include "format/sauce.h"

inline constexpr int SCENE_COLS = 80;

// A grid of 80 columns as the file keeps it, which the writers read: rows 1 to
// rows(), each cell as it is written (a cell never written on a coloured
// background, a Ctrl+B sky, is a blank of that background, as no file-wide colour
// exists in this format; one never written otherwise stays so, glyph 0).
class SceneCells {
  public:
    // Rows 1 to the drawing's own height (ownRows), or to its last row holding
    // anything when that lies lower, since nothing drawn is left out. The rows below
    // both are only the editor's view of the drawing.
    SceneCells(const CellGrid& grid, int ownRows);
    // The whole grid.
    SceneCells(const CellGrid& grid) : SceneCells(grid, grid.rows()) {}

    int rows() const { return rows_; }
    CanvasCell cell(int row, int col) const;

  private:
    const CellGrid& grid_;
    int rows_;
};

struct SceneAnsi {
    std::string bytes;
    int blankedControls = 0; // cells whose codes 9, 10, 13, 26, 27 were written as blanks
};

// The last column of a row that must be written, 0 for a row of default blanks.
int lastWrittenColumn(const SceneCells& cells, int row);

// The cells of a row whose codes are written as blanks (isSceneControlCode).
int controlCodesIn(const SceneCells& cells, int row);

// Whether a code cannot stand as a glyph in scene ANSI.
bool isSceneControlCode(uint8_t glyph);

// The file: the drawing, the end mark and the record (sauce as opened, or a new
// one; clearIce as SauceFile says).
SceneAnsi sceneAnsiBytes(const SceneCells& cells, const Sauce& sauce, bool clearIce = false);
