/*
 * Each arrow merges one arm into the cell being left and the opposite arm into the cell entered,
 * both in one history step. A cell's existing arms come from the session's line ends while those
 * match the canvas, otherwise from its glyph. Alt+L sets the style that the next arrow reads.
 */
#include "tools/line_tool.h"

#include "cell/box_arms.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/tools.h"

namespace {

// What an arrow does, in the order of Arrow: the step, the arm the line draws in the
// cell it leaves and the arm it draws in the cell it enters.
struct Direction {
    int dRow;
    int dCol;
    Line Arms::*out;
    Line Arms::*in;
};
// Right from column 5 puts a right arm in column 5 and a left arm in column 6.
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

// A line's end counts only while its cell still shows what the tool wrote there.
Arms armsAt(const Context& ctx, int row, int col) {
    const CanvasCell cell = ctx.document.canvas.cell(row, col);
    const auto& ends = ctx.session.line.ends;
    const auto end = ends.find({row, col});
    if (end != ends.end() && end->second.shown == cell) return end->second.arms;
    return armsOf(cell.glyph);
}

int armCount(Arms arms) {
    int n = 0;
    for (Line line : {arms.up, arms.down, arms.left, arms.right}) n += line != Line::None;
    return n;
}

// An added arm wins: single left plus double left gives double left, while None keeps the old arm.
Arms unionOf(Arms had, Arms added) {
    const auto either = [](Line a, Line b) { return b != Line::None ? b : a; };
    return {either(had.up, added.up), either(had.down, added.down), either(had.left, added.left),
            either(had.right, added.right)};
}

void joinInto(Context& ctx, int row, int col, Arms added) {
    // Must come before the write: a changed cell no longer matches its stored end, and its true
    // arms could be lost.
    const Arms had = armsAt(ctx, row, col);
    const CanvasCell cell = ctx.session.state.penCell(joinArms(had, added));
    ctx.document.canvas.write(row, col, cell);
    const Arms arms = unionOf(had, added);
    auto& ends = ctx.session.line.ends;
    // A lone arm is stored because its glyph may show more than that arm; with more arms, the
    // glyph is read back instead.
    if (armCount(arms) == 1)
        ends[{row, col}] = {cell, arms};
    else
        ends.erase({row, col});
}

void drawStep(Context& ctx, Arrow arrow) {
    EditorState& s = ctx.session.state;
    const Line style = ctx.session.line.style;
    const Direction& d = DIRECTIONS[static_cast<int>(arrow)];
    const int row = s.cursorRow + d.dRow, col = s.cursorCol + d.dCol;
    // Returning before the history step opens keeps an arrow against the edge from drawing half a
    // join.
    if (row < 1 || row > ctx.document.canvas.rows() || col < 1 || col > CANVAS_COLS) return;
    HistoryStep step(ctx.document);
    joinInto(ctx, s.cursorRow, s.cursorCol, oneArm(d.out, style));
    joinInto(ctx, row, col, oneArm(d.in, style));
    s.cursorRow = row;
    s.cursorCol = col;
    backToPen(ctx);
}

void showStatus(Context& ctx) {
    setToolStatus(ctx, ctx.session.line.style == Line::Single
                           ? "LINES single  arrows draw  Alt+L double  Esc ends"
                           : "LINES double  arrows draw  Alt+L off  Esc ends");
}

const Tool LINE_TOOL{drawStep};

} // namespace

void cycleLineTool(Context& ctx) {
    Line& style = ctx.session.line.style;
    // Starting from no tool or another tool resets to single, whatever style was last used.
    if (activeTool(ctx.session) != &LINE_TOOL) {
        style = Line::Single;
        startTool(ctx, LINE_TOOL);
    } else if (style == Line::Single) {
        style = Line::Double;
    } else {
        endTool(ctx);
        return;
    }
    showStatus(ctx);
}
