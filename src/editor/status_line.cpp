/*
 * Composes and writes the editor's status row on the canvas page. drawStatusLine writes the whole
 * row from editorState, while the other writers replace one field at its fixed column, so the
 * widths in the text and the header's column constants must agree. Writers that may run while
 * another page is active go through DrawElsewhere.
 */
#include "editor/status_line.h"

#include <string>

#include "console/console.h"
#include "editor/canvas.h"
#include "editor/main_loop.h"
#include "editor/screen_view.h"
#include "editor/state.h"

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
std::string statusText() {
    // The literals fix the columns: 8 cells put the first name at 9, its 16 cells and the next 10
    // put the second at 35, and 16 more plus 9 blanks put INS at 60 and the digit at 74.
    std::string text = "FRGND - ";
    text += COLOUR_NAMES[editorState.pen.colour];
    text += "  BKGND - ";
    text += COLOUR_NAMES[editorState.penBg()];
    text += "         "; // the blink field and the blanks around it
    text += editorState.insertMode ? "INS" : "   ";
    text += "  CHRSET - ";
    text += char('0' + editorState.glyphSet);
    return text;
}

} // namespace

void writeStatusField(int column, int fg, std::string_view text) {
    {
        // The inner block ends keep's lifetime before backToPen runs, so the pen's state is what
        // stays current.
        DrawElsewhere keep;
        setPages(canvasPage, visiblePage());
        moveCursor(STATUS_ROW, column);
        setColors(fg, 0);
        putText(text);
    }
    backToPen();
}

void drawStatusLine() {
    setPages(canvasPage, canvasPage);
    moveCursor(STATUS_ROW, 1);
    setCursorShape(1, 0, 7);
    setColors(7, 0);
    putText(statusText());
    writeDrawingRow();
    if (editorState.penBlink()) {
        moveCursor(STATUS_ROW, BLINK_COL);
        // 23 is colour 7 plus 16, the blinking form.
        setColors(23, 0);
        putText("BLINK");
    }
    backToPen();
}

void showColourName(int n, int column) {
    setColors(7, 0);
    moveCursor(STATUS_ROW, column);
    putText(COLOUR_NAMES[n]);
    backToPen();
}

std::string drawingRowText() {
    if (canvas.rows() <= VIEW_ROWS) return std::string(DRAWING_ROW_WIDTH, ' ');
    std::string row = std::to_string(editorState.cursorRow);
    // Row 60 has two digits and gets two blanks; a row of more than four digits would wrap the
    // unsigned count.
    return "R" + std::string(std::size_t(DRAWING_ROW_WIDTH - 1) - row.size(), ' ') + row;
}

namespace {

// What the field shows: only drawStatusLine and the field itself write there.
std::string shownDrawingRow;

} // namespace

void writeDrawingRow() {
    shownDrawingRow = drawingRowText();
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveCursor(STATUS_ROW, DRAWING_ROW_COL);
    setColors(7, 0);
    putText(shownDrawingRow);
}

void showDrawingRow() {
    if (drawingRowText() != shownDrawingRow) writeDrawingRow();
}
