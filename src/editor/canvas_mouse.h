// The mouse on the canvas. A left press on a cell of screen rows 1-23 moves the
// editing position to the drawing's cell shown there; dragging with the left button held paints the
// brush (the last glyph typed, EditorState::brush) in the pen's colours into every cell the pointer
// crosses, from the pressed cell on, each cell once per stroke, the editing position
// following it. A stroke is one undo step, from the first drag to the release.
// A turn of the wheel scrolls the view by 3 rows, the editing position with it
// (scrollView). Other buttons, presses on rows 24 and 25 and beyond the canvas, and
// any report while another page than the canvas is shown do nothing.
#pragma once

#include <set>
#include <utility>

#include "cell/cell.h"
#include "console/key.h"

class Context;

// A stroke of the left button, the session's.
struct MouseStroke {
    bool pressed = false;                  // a left press on the canvas, not yet released
    bool painting = false;                 // dragged since: the step is open
    ScreenPos last{1, 1};                  // where the pointer was last reported, on the screen
    std::set<std::pair<int, int>> painted; // drawing cells, (row, column)
};

// The main loop's command for every mouse report.
void mouseOnCanvas(Context& ctx, const MouseEvent& event);

// Ends a stroke whose release did not come: the main loop calls it for every other
// key, so a stroke never takes in a typed key's change.
void endStroke(Context& ctx);
