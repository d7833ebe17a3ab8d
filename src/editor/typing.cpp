// Typing, insert and delete-left. What a key writes into a cell is the code the
// export will write for it, and the screen shows every code as its glyph, never acted
// on as a control code: the screen shows what F2 saves.
//
// Insert and delete move the cells of the cursor row one by one through the canvas,
// so each moved cell keeps its own glyph, colours and blink.
#include "editor/typing.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "editor/context.h"
#include "editor/glyph_sets.h"
#include "editor/screen_view.h"
#include "editor/status_line.h"

namespace {

// The code a key writes, or nothing when it types nothing in the active set: a key
// of two characters (Home, Delete, Alt+letter) has no character code of its own,
// and in sets 2-4 a key outside the layout or without a glyph in the set has none.
// A character beyond ASCII (é, ░, ⌂ at 127, typed or pasted) is its own code page
// 437 glyph in every set: no key of the layout stands for it.
std::optional<uint8_t> codeToWrite(const EditorState& s, Key key) {
    if (key.code == 0) return std::nullopt;
    uint8_t ch = key.code;
    if (s.glyphSet == 1 || ch >= 127) return ch;
    if (ch >= 'a' && ch <= 'z') ch -= 32;
    if (ch == ' ') return uint8_t(32);
    int slot = keySlot(std::string(1, char(ch)));
    if (slot == 0) return std::nullopt;
    uint8_t glyph = glyphTable[s.glyphSet][slot];
    if (glyph == 0) return std::nullopt;
    return glyph;
}

void advance(Context& ctx) {
    EditorState& s = ctx.session.state;
    if (++s.cursorCol > CANVAS_COLS) {
        s.cursorCol = 1;
        s.cursorRow = s.cursorRow % ctx.document.canvas.rows() + 1;
    }
}

} // namespace

void typeKey(Context& ctx, Key key) {
    if (std::optional<uint8_t> code = codeToWrite(ctx.session.state, key)) typeGlyph(ctx, *code);
}

void typeGlyph(Context& ctx, uint8_t glyph) {
    EditorState& s = ctx.session.state;
    HistoryStep step(ctx.document); // with its insert shift
    if (s.insertMode) insertShift(ctx);
    ctx.document.canvas.write(s.cursorRow, s.cursorCol, s.penCell(glyph));
    s.brush = glyph;
    advance(ctx);
    moveToEditingPosition(ctx);
}

// The cell at the editing position stays as it was (it stands twice until typeKey
// writes over it); the cell of column 80 is lost. Rebuilt from the right end.
void insertShift(Context& ctx) {
    Canvas& canvas = ctx.document.canvas;
    const int row = ctx.session.state.cursorRow, from = ctx.session.state.cursorCol;
    setCursorShape(0);
    for (int i = CANVAS_COLS; i > from; --i) canvas.write(row, i, canvas.cell(row, i - 1));
    setStyle(ctx.session.state.penStyle());
    moveToEditingPosition(ctx);
    setCursorShape(1, 0, 7);
}

void deleteLeft(Context& ctx) {
    Canvas& canvas = ctx.document.canvas;
    HistoryStep step(ctx.document);
    const int row = ctx.session.state.cursorRow, from = ctx.session.state.cursorCol;
    if (from == 1) return; // rows are never joined
    setCursorShape(0);
    for (int i = from - 1; i < CANVAS_COLS; ++i) canvas.write(row, i, canvas.cell(row, i + 1));
    // Column 80 becomes a blank in the colours of the cell that stood there.
    CanvasCell last = canvas.cell(row, CANVAS_COLS);
    last.glyph = ' ';
    canvas.write(row, CANVAS_COLS, last);
    setCursorShape(1, 0, 7);
    setStyle(ctx.session.state.penStyle());
    ctx.session.state.cursorCol = from - 1;
}

void toggleInsert(Context& ctx) {
    EditorState& s = ctx.session.state;
    s.insertMode = 1 - s.insertMode;
    writeStatusField(ctx, INSERT_COL, 7, s.insertMode ? "INS" : "   ");
}
