// The tool keeps its own state and rebuilds the overlay and the status line from it
// after every key: the overlay holds only the rows the view shows, so a tall block
// costs one screen of cells.
#include "editor/block_tool.h"

#include "editor/tools.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "editor/block_edits.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/paste.h"
#include "editor/pick_cell.h"
#include "editor/screen_view.h"
#include "editor/state.h"

namespace {

enum class Mode { none, block, floating };

struct BlockTool {
    Mode mode = Mode::none;
    ScreenPos anchor{1, 1};
    // The float.
    CellBlock cells;
    bool transparent = false;
    std::optional<BlockRect> cutFrom; // a moved block's source, cut at the first stamp
    // A right press on the canvas, until it is released or dragged.
    std::optional<ScreenPos> rightPress;
};

BlockTool tool;

ScreenPos editingPosition() {
    return {editorState.cursorRow, editorState.cursorCol};
}

BlockRect markedRect() {
    const ScreenPos at = editingPosition();
    return {{std::min(tool.anchor.row, at.row), std::min(tool.anchor.col, at.col)},
            {std::max(tool.anchor.row, at.row), std::max(tool.anchor.col, at.col)}};
}

bool inView(int row) {
    return screenRowOf(row) != 0;
}

std::string sizeText(int rows, int cols) {
    return std::to_string(cols) + "x" + std::to_string(rows);
}

// Row 24 holds 79 columns: the longest size, 80x5000, still leaves the keys whole.
void showBlock() {
    const BlockRect r = markedRect();
    Overlay& overlay = editorState.overlay;
    overlay.clear();
    for (int row = r.from.row; row <= r.to.row; ++row)
        if (inView(row))
            for (int col = r.from.col; col <= r.to.col; ++col) overlay.highlight({row, col});
    setToolStatus("BLOCK " + sizeText(r.rows(), r.cols()) +
                  "  C copy X cut M move F fill P paint E erase H/V flip B box Esc");
}

void showFloat() {
    Overlay& overlay = editorState.overlay;
    overlay.clear();
    const ScreenPos at = editingPosition();
    for (int r = 1; r <= tool.cells.rows; ++r) {
        const int row = at.row + r - 1;
        if (row > canvas.rows() || !inView(row)) continue;
        for (int c = 1; c <= tool.cells.cols && at.col + c - 1 <= CANVAS_COLS; ++c) {
            const CanvasCell& cell = tool.cells.at(r, c);
            if (!tool.transparent || !seeThrough(cell)) overlay.put({row, at.col + c - 1}, cell);
        }
    }
    setToolStatus("FLOAT " + sizeText(tool.cells.rows, tool.cells.cols) +
                  "  Enter/click stamp  T see-through " + (tool.transparent ? "on" : "off") +
                  "  H/V flip  Esc drop");
}

void refresh() {
    followEditingPosition(); // the view keeps the moving corner on screen
    if (tool.mode == Mode::block) showBlock();
    if (tool.mode == Mode::floating) showFloat();
    showEditingPosition();
}

void dropBlockTool() {
    tool.mode = Mode::none;
    tool.cells = {};
    tool.cutFrom.reset();
    editorState.overlay.clear();
    setToolStatus("");
}

void moveTo(ScreenPos at) {
    editorState.cursorRow = std::clamp(at.row, 1, canvas.rows());
    editorState.cursorCol = std::clamp(at.col, 1, CANVAS_COLS);
    refresh();
}

void markFrom(ScreenPos anchor) {
    dropBlockTool();
    endTool(); // one tool at a time: a line or pixel tool ends
    tool.mode = Mode::block;
    tool.anchor = anchor;
    refresh();
}

void floatCells(CellBlock cells) {
    endTool(); // one tool at a time: a line or pixel tool ends
    tool.mode = Mode::floating;
    tool.cells = std::move(cells);
    tool.transparent = false;
    tool.cutFrom.reset();
    refresh();
}

// A moved block's source goes in the same step as its first stamp.
void stamp() {
    HistoryStep step;
    if (tool.cutFrom) eraseCells(*tool.cutFrom);
    tool.cutFrom.reset();
    stampCells(tool.cells, editingPosition(), tool.transparent);
}

uint8_t upper(uint8_t code) {
    return code >= 'a' && code <= 'z' ? uint8_t(code - 32) : code;
}

void blockKey(const Key& key) {
    const BlockRect r = markedRect();
    switch (upper(key.code)) {
    case 'C':
        editorClipboard = copyCells(r.from, r.rows(), r.cols());
        offerClipboard(blockText(editorClipboard));
        dropBlockTool();
        break;
    case 'X':
        editorClipboard = copyCells(r.from, r.rows(), r.cols());
        eraseCells(r);
        dropBlockTool();
        break;
    case 'M': {
        CellBlock cells = copyCells(r.from, r.rows(), r.cols());
        editorState.cursorRow = r.from.row;
        editorState.cursorCol = r.from.col;
        floatCells(std::move(cells));
        tool.cutFrom = r;
        break;
    }
    case 'F':
        fillCells(r);
        break;
    case 'P':
        paintCells(r);
        break;
    case 'E':
        eraseCells(r);
        break;
    case 'H':
        flipCells(r, true);
        break;
    case 'V':
        flipCells(r, false);
        break;
    case 'B':
        drawBox(r);
        break;
    case ESC:
        dropBlockTool();
        break;
    default: // every other key does nothing while a block is marked
        break;
    }
    refresh();
}

// PgUp, PgDn, Home and End move the corner a screen or to a row's end; Ctrl+Home
// and Ctrl+End to the first or last row, as they move the editing position.
std::optional<ScreenPos> jumpOf(const Key& key) {
    if (key.code != 0) return std::nullopt;
    const ScreenPos at = editingPosition();
    if (key.mods & keymod::CTRL) {
        if (key.scan == scan::HOME) return ScreenPos{1, at.col};
        if (key.scan == scan::END) return ScreenPos{canvas.rows(), at.col};
    }
    switch (key.scan) {
    case scan::PGUP:
        return ScreenPos{at.row - VIEW_ROWS, at.col};
    case scan::PGDN:
        return ScreenPos{at.row + VIEW_ROWS, at.col};
    case scan::HOME:
        return ScreenPos{at.row, 1};
    case scan::END:
        return ScreenPos{at.row, CANVAS_COLS};
    default:
        return std::nullopt;
    }
}

constexpr uint8_t ALT_U = 22; // undo: drops the float first

bool floatKey(const Key& key) {
    if (key.code == 0 && key.scan == ALT_U) {
        dropBlockTool();
        return false; // and undoes as usual
    }
    switch (upper(key.code)) {
    case '\r':
        stamp();
        break;
    case 'T':
        tool.transparent = !tool.transparent;
        break;
    case 'H':
        tool.cells = flipped(tool.cells, true);
        break;
    case 'V':
        tool.cells = flipped(tool.cells, false);
        break;
    case ESC:
        dropBlockTool();
        break;
    default:
        break;
    }
    refresh();
    return true;
}

std::optional<ScreenPos> drawingCellAt(const MouseEvent& event) {
    const int row = drawingRowOf(event.row);
    if (row == 0 || event.col < 1 || event.col > CANVAS_COLS) return std::nullopt;
    return ScreenPos{row, event.col};
}

// The right button marks (dragged) or picks (clicked); the left one places a float,
// and a click on its corner stamps it. Other reports go on to the canvas's mouse
// unless a block or float is up.
bool mouseKey(const MouseEvent& event) {
    if (visiblePage() != canvasPage) return false;
    const std::optional<ScreenPos> at = drawingCellAt(event);
    if (event.button == MouseEvent::Button::Right) {
        if (event.kind == MouseEvent::Kind::Press) {
            tool.rightPress = at;
        } else if (event.kind == MouseEvent::Kind::Drag && at && tool.rightPress) {
            if (tool.mode != Mode::block || tool.anchor != *tool.rightPress) {
                if (tool.mode == Mode::floating) dropBlockTool();
                markFrom(*tool.rightPress);
            }
            moveTo(*at);
        } else if (event.kind == MouseEvent::Kind::Release) {
            if (tool.rightPress && tool.mode == Mode::none && at == tool.rightPress) {
                pickCellAt(*at);
                refresh();
            }
            tool.rightPress.reset();
        }
        return true;
    }
    if (tool.mode == Mode::floating && event.button == MouseEvent::Button::Left && at &&
        event.kind == MouseEvent::Kind::Press) {
        if (*at == editingPosition()) stamp();
        moveTo(*at);
    }
    return tool.mode != Mode::none;
}

} // namespace

bool blockToolKey(const Key& key) {
    if (key.isMouse()) return mouseKey(key.mouse);
    if (tool.mode == Mode::none) {
        if (!key.isPaste()) return false;
        PastedText pasted = pastedCells(key.pasted);
        startFloat(std::move(pasted.cells));
        if (pasted.leftOut.any())
            showNotice(pasteLeftOutNotice(pasted.leftOut), NoticeKind::warning);
        return true;
    }
    if (const std::optional<ScreenPos> jump = jumpOf(key)) {
        moveTo(*jump);
        return true;
    }
    if (tool.mode == Mode::floating) return floatKey(key);
    blockKey(key);
    return true;
}

bool blockToolArrow(int dRow, int dCol) {
    if (tool.mode == Mode::none) {
        if (!eventKey().has(keymod::SHIFT)) return false;
        markFrom(editingPosition());
    }
    moveTo({editorState.cursorRow + dRow, editorState.cursorCol + dCol});
    return true;
}

void startBlock() {
    markFrom(editingPosition());
}

void pasteClipboard() {
    if (editorClipboard.empty()) {
        showNotice("Nothing to paste: C or X copies a block first", NoticeKind::info);
        return;
    }
    startFloat(editorClipboard);
}

void startFloat(CellBlock cells) {
    dropBlockTool();
    if (cells.empty()) return;
    floatCells(std::move(cells));
}

void endBlockTool() {
    if (tool.mode != Mode::none) dropBlockTool();
}

bool blockToolActive() {
    return tool.mode != Mode::none;
}

std::optional<PlacedBlock> floatOnView() {
    if (tool.mode != Mode::floating) return std::nullopt;
    return PlacedBlock{tool.cells, editingPosition(), tool.transparent};
}

void resetBlockTool() {
    tool = BlockTool{};
    editorState.overlay.clear();
    setToolStatus("");
}
