// Alt+R: the drawing's height, asked for on row 24.
#pragma once

class Context;

// The fewest and the most rows a drawing may be given.
inline constexpr int MIN_DRAWING_ROWS = 23;

// Asks for a number of rows (MIN_DRAWING_ROWS to MAX_CANVAS_ROWS) on row 24 and makes
// the drawing that tall (resizeDrawing); Esc leaves it as it is. F-keys and arrows
// pressed meanwhile wait until the question is answered.
void askDrawingRows(Context& ctx);

// The drawing becomes rows tall as one undo step, and so does the height its file
// keeps (ownRows): rows taken from the bottom come back on undo, rows added are
// never written, on the background the header gives the whole screen (as Ctrl+B
// left the rest), and an editing position below the new last row moves up to it.
void resizeDrawing(Context& ctx, int rows);
