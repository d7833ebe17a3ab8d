// What the canvas page shows: rows 1-23 are composed, each time the page is shown or
// read, from the drawing seen through the view, then the overlay; rows 24 and 25
// are the notice's and the status line's, written by them. Nothing else writes
// rows 1-23 of the canvas page, so no scroll or stray write there can change what
// the user sees of the drawing, and the drawing is what F2 saves.
//
// The view says which row of the drawing stands on screen row 1. It follows the
// editing position: every command ends with moveToEditingPosition, which scrolls
// the view as little as it takes to show that row; the wheel scrolls the view and
// brings the editing position along (scrollView). The overlay holds what a tool shows before it
// changes the drawing (a selection's highlight, a block being moved, a line being drawn), in
// drawing coordinates: a cell it puts stands in place of the drawing's, a highlighted cell shows
// the drawing's cell in reverse video. A tool clears it when it commits (its change then goes
// through canvas.write, as one history step) or cancels.
#pragma once

#include <vector>

#include "cell/cell.h"
#include "console/terminal.h"

// The screen rows the drawing is shown on: 1 to VIEW_ROWS.
inline constexpr int VIEW_ROWS = 23;

class View {
  public:
    // The drawing row shown on screen row 1.
    int top() const { return top_; }
    void setTop(int row);

  private:
    int top_ = 1;
};

struct OverlayCell {
    enum class Kind { replace, highlight };
    ScreenPos at; // in the drawing
    Kind kind;
    CanvasCell cell; // what a replacement shows
};

class Overlay {
  public:
    // Shows cell at the drawing's position in place of what the drawing holds.
    void put(ScreenPos at, CanvasCell cell);
    // Shows the drawing's cell at the position in reverse video.
    void highlight(ScreenPos at);
    void clear();
    bool empty() const { return cells_.empty(); }
    // In the order put: a later one over an earlier one at the same position.
    const std::vector<OverlayCell>& cells() const { return cells_; }

  private:
    std::vector<OverlayCell> cells_;
};

class Context;

// The screen row a drawing row is shown on through the view, or 0 when it is not.
int screenRowOf(const View& view, int drawingRow);
// The drawing row a screen row shows, or 0 when it shows none (rows 24 and 25, and
// rows below a drawing shorter than the view).
int drawingRowOf(const Context& ctx, int screenRow);

// Scrolls the view as little as it takes to show the editing position's row (none
// when it is shown), never past the drawing's ends, and shows the row in the
// status line (showDrawingRow).
void followEditingPosition(Context& ctx);

// Scrolls the view by rows (down for more than 0), as far as the drawing goes, and
// moves the editing position by as many rows as the view moved, so that it stays
// on screen in the same screen row.
void scrollView(Context& ctx, int rows);

// Moves the cursor (on the active page) to where the editing position is shown,
// after followEditingPosition.
void moveToEditingPosition(Context& ctx);

// How the canvas page shows a drawing cell: its glyph (a blank for one never
// written) in the attribute setColors(fg, bg) gives.
Cell shownCell(CanvasCell cell);

// Writes rows 1 to VIEW_ROWS of the page from the drawing, the view and the overlay.
void composeCanvasPage(const Context& ctx, PageCells& page);

// Makes composeCanvasPage of ctx the console's composer of the canvas page, for as
// long as ctx lives or until attachConsole: start-up and the test fixtures, after
// attachConsole.
void showDrawingOnCanvasPage(Context& ctx);
