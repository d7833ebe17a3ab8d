/*
 * Writes the status row of the canvas page, whole or one field at a time. drawStatusLine lays out
 * the full text, then puts the row number and the blink word over the blanks left for them. The
 * single-field writers rely on the same fixed columns, and the session's shownDrawingRow lets
 * showDrawingRow skip a write that would change nothing.
 */
#include "editor/status_line.h"

#include <string>

#include "console/console.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/screen_view.h"

// Indexed by colour number; backgrounds use the first eight.
const std::array<std::string_view, 16> COLOUR_NAMES = {
    "BLACK           ", "BLUE            ", "GREEN           ", "CYAN            ",
    "RED             ", "MAGENTA         ", "BROWN           ", "WHITE           ",
    "GRAY            ", "LIGHT BLUE      ", "LIGHT GREEN     ", "LIGHT CYAN      ",
    "LIGHT RED       ", "LIGHT MAGENTA   ", "YELLOW          ", "HI-INTENS. WHITE",
};

namespace {

// Columns 1-74 of the row for the editor's current pen and modes; with the
// start-up state it reads
// "FRGND - WHITE             BKGND - BLACK                         CHRSET - 1".
std::string statusText(const EditorState& s) {
    // The lengths must agree with the column constants: 8 characters put the first name at column
    // 9, and 16 + 10 more put the second at 35. INS then falls at 60 and the digit at 74.
    std::string text = "FRGND - ";
    text += COLOUR_NAMES[s.pen.colour];
    text += "  BKGND - ";
    text += COLOUR_NAMES[s.penBg()];
    text += "         "; // the blink field and the blanks around it
    text += s.insertMode ? "INS" : "   ";
    text += "  CHRSET - ";
    text += char('0' + s.glyphSet);
    return text;
}

} // namespace

void writeStatusField(Context& ctx, int column, int fg, std::string_view text) {
    {
        // The inner block ends keep before backToPen runs, so restoring the old drawing state
        // cannot undo the pen's colours.
        DrawElsewhere keep;
        setPages(canvasPage, visiblePage());
        moveCursor(STATUS_ROW, column);
        setColors(fg, 0);
        putText(text);
    }
    backToPen(ctx);
}

void drawStatusLine(Context& ctx) {
    setPages(canvasPage, canvasPage);
    moveCursor(STATUS_ROW, 1);
    setCursorShape(1, 0, 7);
    setColors(7, 0);
    putText(statusText(ctx.session.state));
    writeDrawingRow(ctx);
    if (ctx.session.state.penBlink()) {
        moveCursor(STATUS_ROW, BLINK_COL);
        // 23 is colour 7 plus 16 for blinking. It comes after statusText, whose blanks would
        // otherwise cover the word.
        setColors(23, 0);
        putText("BLINK");
    }
    backToPen(ctx);
}

void showColourName(Context& ctx, int n, int column) {
    // No page is chosen here, so the canvas page must already be the active one.
    setColors(7, 0);
    moveCursor(STATUS_ROW, column);
    putText(COLOUR_NAMES[n]);
    backToPen(ctx);
}

std::string drawingRowText(const Context& ctx) {
    if (ctx.document.canvas.rows() <= VIEW_ROWS) return std::string(DRAWING_ROW_WIDTH, ' ');
    std::string row = std::to_string(ctx.session.state.cursorRow);
    // Row 60 gets two blanks, "R  60". The row may have four digits at most, as the unsigned
    // subtraction would wrap below zero.
    return "R" + std::string(std::size_t(DRAWING_ROW_WIDTH - 1) - row.size(), ' ') + row;
}

// What the field shows: only drawStatusLine and the field itself write there.
void writeDrawingRow(Context& ctx) {
    std::string& shown = ctx.session.shownDrawingRow;
    shown = drawingRowText(ctx);
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveCursor(STATUS_ROW, DRAWING_ROW_COL);
    setColors(7, 0);
    putText(shown);
}

void showDrawingRow(Context& ctx) {
    if (drawingRowText(ctx) != ctx.session.shownDrawingRow) writeDrawingRow(ctx);
}
