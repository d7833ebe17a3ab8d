// Typing, insert and delete-left. What a key writes into a cell is the code the
// export will write for it, so every written code is drawn as its glyph (putGlyph),
// never acted on as a control code: the screen shows what F2 saves.
//
// Insert and delete work on the screen itself: they read the cursor row back from
// the canvas page, rewrite each moved cell with its own character and colours, and
// move the row's shadow entries along with the cells.
#include "editor/typing.h"

#include <array>
#include <optional>
#include <string>

#include "console/console.h"
#include "editor/glyph_sets.h"
#include "editor/state.h"
#include "editor/status_line.h"

namespace {

// One row of the canvas page as read back, indexed by column 1-80.
using RowCopy = std::array<Cell, CANVAS_COLS + 1>;

// The code a key writes, or nothing when it types nothing in the active set: a key
// of two characters (Home, Delete, Alt+letter) has no character code of its own,
// and in sets 2-4 a key outside the layout or without a glyph in the set has none.
std::optional<uint8_t> codeToWrite(const std::string& key) {
    if (key.size() != 1) return std::nullopt;
    auto ch = uint8_t(key[0]);
    if (editorState.glyphSet == 1) return ch;
    if (ch >= 'a' && ch <= 'z') ch -= 32;
    if (ch == ' ') return uint8_t(32);
    int slot = keySlot(std::string(1, char(ch)));
    if (slot == 0) return std::nullopt;
    uint8_t glyph = glyphTable[editorState.glyphSet][slot];
    if (glyph == 0) return std::nullopt;
    return glyph;
}

void recordCell(int col, int row, uint8_t code) {
    shadowCanvas.fgMap[col][row] = uint8_t(editorState.penFg);
    shadowCanvas.bgMap[col][row] = uint8_t(editorState.penBg);
    shadowCanvas.glyphMap[col][row] = code;
    shadowCanvas.blinkMap[col][row] = uint8_t(editorState.penBlink);
}

void copyShadowCell(int toCol, int fromCol, int row) {
    shadowCanvas.fgMap[toCol][row] = shadowCanvas.fgMap[fromCol][row];
    shadowCanvas.bgMap[toCol][row] = shadowCanvas.bgMap[fromCol][row];
    shadowCanvas.glyphMap[toCol][row] = shadowCanvas.glyphMap[fromCol][row];
    shadowCanvas.blinkMap[toCol][row] = shadowCanvas.blinkMap[fromCol][row];
}

RowCopy readRow(int row, int fromCol) {
    RowCopy copy{};
    for (int i = fromCol; i <= CANVAS_COLS; ++i)
        copy[i] = Cell{uint8_t(readCellChar(row, i)), uint8_t(readCellAttr(row, i))};
    return copy;
}

// Draws a moved cell in its own colours and blink.
void rewriteCell(int row, int col, Cell cell) {
    DecodedAttr attr = decodeAttr(cell.attr);
    setColors(attr.foreground + 16 * attr.blink, attr.background);
    moveCursor(row, col);
    putGlyph(cell.ch);
}

void advance() {
    if (++editorState.cursorCol > CANVAS_COLS) {
        editorState.cursorCol = 1;
        editorState.cursorRow = editorState.cursorRow % CANVAS_ROWS + 1;
    }
}

} // namespace

void typeKey() {
    // A handler may empty pendingKey while this runs; the key typed is the one read.
    const std::string key = editorState.pendingKey;
    editorState.pendingKey.clear();
    std::optional<uint8_t> code = codeToWrite(key);
    if (!code) return;
    editorState.modified = 1;
    if (editorState.insertMode) insertShift();
    moveCursor(editorState.cursorRow, editorState.cursorCol);
    putGlyph(*code);
    recordCell(editorState.cursorCol, editorState.cursorRow, *code);
    advance();
    moveCursor(editorState.cursorRow, editorState.cursorCol);
}

// The cell at the editing position stays as it was (it stands twice until typeKey
// writes over it); the cell of column 80 is lost. Rebuilt from the right end.
void insertShift() {
    const int row = editorState.cursorRow, from = editorState.cursorCol;
    RowCopy copy = readRow(row, from);
    setCursorShape(0);
    for (int i = CANVAS_COLS; i > from; --i) {
        copy[i] = copy[i - 1];
        copyShadowCell(i, i - 1, row);
        rewriteCell(row, i, copy[i]);
    }
    setColors(editorState.penFg, editorState.penBg);
    moveCursor(row, from);
    setCursorShape(1, 0, 7);
}

void deleteLeft() {
    editorState.pendingKey.clear();
    const int row = editorState.cursorRow, from = editorState.cursorCol;
    if (from == 1) return; // rows are never joined
    editorState.modified = 1;
    RowCopy copy = readRow(row, from);
    setCursorShape(0);
    for (int i = from - 1; i < CANVAS_COLS; ++i) {
        copy[i] = copy[i + 1];
        copyShadowCell(i, i + 1, row);
        rewriteCell(row, i, copy[i]);
    }
    // Column 80 becomes a blank in the colours of the cell that stood there, which
    // the last rewrite left current and its shadow entries still hold.
    moveCursor(row, CANVAS_COLS);
    setCursorShape(1, 0, 7);
    putGlyph(32);
    shadowCanvas.glyphMap[CANVAS_COLS][row] = 32;
    setColors(editorState.penFg, editorState.penBg);
    editorState.cursorCol = from - 1;
}

void toggleInsert() {
    editorState.insertMode = 1 - editorState.insertMode;
    writeStatusField(INSERT_COL, 7, editorState.insertMode ? "INS" : "   ");
    editorState.pendingKey.clear();
}
