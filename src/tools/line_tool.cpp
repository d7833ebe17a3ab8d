#include "tools/line_tool.h"

#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "glyphs/box_arms.h"

namespace {

Line style = Line::Single;

struct Move {
    int dRow;
    int dCol;
};

constexpr Move moveOf(Arrow arrow) {
    switch (arrow) {
    case Arrow::Up:
        return {-1, 0};
    case Arrow::Down:
        return {1, 0};
    case Arrow::Left:
        return {0, -1};
    case Arrow::Right:
        break;
    }
    return {0, 1};
}

// The one arm a line going that way draws in a cell; back is the arm it draws in
// the cell it comes into.
Arms armTowards(Arrow arrow, Line line) {
    Arms arms;
    switch (arrow) {
    case Arrow::Up:
        arms.up = line;
        break;
    case Arrow::Down:
        arms.down = line;
        break;
    case Arrow::Left:
        arms.left = line;
        break;
    case Arrow::Right:
        arms.right = line;
        break;
    }
    return arms;
}

Arrow opposite(Arrow arrow) {
    switch (arrow) {
    case Arrow::Up:
        return Arrow::Down;
    case Arrow::Down:
        return Arrow::Up;
    case Arrow::Left:
        return Arrow::Right;
    case Arrow::Right:
        break;
    }
    return Arrow::Left;
}

void joinInto(int row, int col, Arms added) {
    const uint8_t glyph = joinArms(armsOf(canvas.cell(row, col).glyph), added);
    canvas.write(row, col, penCell(glyph));
}

void drawStep(Arrow arrow) {
    EditorState& s = editorState;
    const Move move = moveOf(arrow);
    const int row = s.cursorRow + move.dRow, col = s.cursorCol + move.dCol;
    if (row < 1 || row > canvas.rows() || col < 1 || col > CANVAS_COLS) return;
    HistoryStep step;
    joinInto(s.cursorRow, s.cursorCol, armTowards(arrow, style));
    joinInto(row, col, armTowards(opposite(arrow), style));
    s.cursorRow = row;
    s.cursorCol = col;
    backToPen();
}

void showStatus() {
    showToolStatus(style == Line::Single ? "LINES single  arrows draw  Alt+L double  Esc ends"
                                         : "LINES double  arrows draw  Alt+L off  Esc ends");
}

const Tool LINE_TOOL{drawStep};

} // namespace

void cycleLineTool() {
    if (activeTool() != &LINE_TOOL) {
        style = Line::Single;
        startTool(LINE_TOOL);
    } else if (style == Line::Single) {
        style = Line::Double;
    } else {
        endTool();
        return;
    }
    showStatus();
}
