#include "tools/line_tool.h"

#include <map>
#include <utility>

#include "cell/box_arms.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "editor/tools.h"

namespace {

Line style = Line::Single;

// What an arrow does, in the order of Arrow: the step, the arm the line draws in the
// cell it leaves and the arm it draws in the cell it enters.
struct Direction {
    int dRow;
    int dCol;
    Line Arms::*out;
    Line Arms::*in;
};
constexpr Direction DIRECTIONS[] = {
    {-1, 0, &Arms::up, &Arms::down},    // Up
    {1, 0, &Arms::down, &Arms::up},     // Down
    {0, -1, &Arms::left, &Arms::right}, // Left
    {0, 1, &Arms::right, &Arms::left},  // Right
};

Arms oneArm(Line Arms::*arm, Line line) {
    Arms arms;
    arms.*arm = line;
    return arms;
}

// A line's end shows the straight line of its direction, which has two arms; the
// line drawn on from there (a box closing on its first corner) must meet the one arm
// it has. The ends written here are remembered with the cell that shows them, and
// count only while the cell still holds it.
struct LineEnd {
    CanvasCell shown;
    Arms arms;
};
std::map<std::pair<int, int>, LineEnd> lineEnds;

Arms armsAt(int row, int col) {
    const CanvasCell cell = canvas.cell(row, col);
    const auto end = lineEnds.find({row, col});
    if (end != lineEnds.end() && end->second.shown == cell) return end->second.arms;
    return armsOf(cell.glyph);
}

int armCount(Arms arms) {
    int n = 0;
    for (Line line : {arms.up, arms.down, arms.left, arms.right}) n += line != Line::None;
    return n;
}

Arms unionOf(Arms had, Arms added) {
    const auto either = [](Line a, Line b) { return b != Line::None ? b : a; };
    return {either(had.up, added.up), either(had.down, added.down), either(had.left, added.left),
            either(had.right, added.right)};
}

void joinInto(int row, int col, Arms added) {
    const Arms had = armsAt(row, col);
    const CanvasCell cell = penCell(joinArms(had, added));
    canvas.write(row, col, cell);
    const Arms arms = unionOf(had, added);
    if (armCount(arms) == 1)
        lineEnds[{row, col}] = {cell, arms};
    else
        lineEnds.erase({row, col});
}

void drawStep(Arrow arrow) {
    EditorState& s = editorState;
    const Direction& d = DIRECTIONS[static_cast<int>(arrow)];
    const int row = s.cursorRow + d.dRow, col = s.cursorCol + d.dCol;
    if (row < 1 || row > canvas.rows() || col < 1 || col > CANVAS_COLS) return;
    HistoryStep step;
    joinInto(s.cursorRow, s.cursorCol, oneArm(d.out, style));
    joinInto(row, col, oneArm(d.in, style));
    s.cursorRow = row;
    s.cursorCol = col;
    backToPen();
}

void showStatus() {
    setToolStatus(style == Line::Single ? "LINES single  arrows draw  Alt+L double  Esc ends"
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
