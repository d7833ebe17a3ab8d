// The tool keeps its own state in the session and rebuilds the overlay and the
// status line from it after every key: the overlay holds only the rows the view
// shows, so a tall block costs one screen of cells.
#include "editor/block_tool.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "editor/block_edits.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/paste.h"
#include "editor/pick_cell.h"
#include "editor/screen_view.h"
#include "editor/tools.h"
#include "format/ansi_codes.h"

namespace {

using Mode = BlockTool::Mode;

ScreenPos editingPosition(const Session& session) {
    return {session.state.cursorRow, session.state.cursorCol};
}

// Worked out afresh on each call, since the cursor may be on any side of the anchor: anchor
// (10,20) and cursor (4,30) give (4,20) to (10,30).
BlockRect markedRect(const Session& session) {
    const BlockTool& tool = session.block;
    const ScreenPos at = editingPosition(session);
    return {{std::min(tool.anchor.row, at.row), std::min(tool.anchor.col, at.col)},
            {std::max(tool.anchor.row, at.row), std::max(tool.anchor.col, at.col)}};
}

// Columns come first: 3 rows of 10 columns read "10x3".
std::string sizeText(int rows, int cols) {
    return std::to_string(cols) + "x" + std::to_string(rows);
}

// Row 24 holds 79 columns: the longest size, 80x5000, still leaves the keys whole.
void showBlock(Context& ctx) {
    EditorState& s = ctx.session.state;
    const BlockRect r = markedRect(ctx.session);
    Overlay& overlay = s.overlay;
    overlay.clear();
    for (int row = r.from.row; row <= r.to.row; ++row)
        if (screenRowOf(s.view, row) != 0)
            for (int col = r.from.col; col <= r.to.col; ++col) overlay.highlight({row, col});
    setToolStatus(ctx, "BLOCK " + sizeText(r.rows(), r.cols()) +
                           "  C copy X cut M move F fill P paint E erase H/V flip B box Esc");
}

void showFloat(Context& ctx) {
    EditorState& s = ctx.session.state;
    const BlockTool& tool = ctx.session.block;
    Overlay& overlay = s.overlay;
    overlay.clear();
    const ScreenPos at = editingPosition(ctx.session);
    for (int r = 1; r <= tool.cells.rows; ++r) {
        const int row = at.row + r - 1;
        // Skips a row instead of stopping, as later rows of the float may still be in the view.
        if (row > ctx.document.canvas.rows() || screenRowOf(s.view, row) == 0) continue;
        for (int c = 1; c <= tool.cells.cols && at.col + c - 1 <= CANVAS_COLS; ++c) {
            const CanvasCell& cell = tool.cells.at(r, c);
            // Cells left out here let the drawing show through, by the same test stampCells uses,
            // so the preview matches the stamp.
            if (!tool.transparent || !seeThrough(cell)) overlay.put({row, at.col + c - 1}, cell);
        }
    }
    setToolStatus(ctx, "FLOAT " + sizeText(tool.cells.rows, tool.cells.cols) +
                           "  Enter/click stamp  T see-through " +
                           (tool.transparent ? "on" : "off") + "  H/V flip  Esc drop");
}

// The view must move first, because showBlock and showFloat ask it which rows are on screen. With
// no block or float, just the view and the editing position are brought up to date.
void refresh(Context& ctx) {
    followEditingPosition(ctx); // the view keeps the moving corner on screen
    if (ctx.session.block.mode == Mode::block) showBlock(ctx);
    if (ctx.session.block.mode == Mode::floating) showFloat(ctx);
    showEditingPosition(ctx);
}

// Never touches the drawing: a moved block that was not stamped yet is still in its old place, and
// forgetting cutFrom keeps it there. rightPress is left alone, since a right drag passes through
// here by way of markFrom and still needs it.
void dropBlockTool(Context& ctx) {
    BlockTool& tool = ctx.session.block;
    tool.mode = Mode::none;
    tool.cells = {};
    tool.cutFrom.reset();
    ctx.session.state.overlay.clear();
    setToolStatus(ctx, "");
}

// Callers may pass positions outside the drawing, and the clamp here is what bounds them: PgUp
// from row 5 asks for row -18 and lands on row 1.
void moveTo(Context& ctx, ScreenPos at) {
    ctx.session.state.cursorRow = std::clamp(at.row, 1, ctx.document.canvas.rows());
    ctx.session.state.cursorCol = std::clamp(at.col, 1, CANVAS_COLS);
    refresh(ctx);
}

// Sets the anchor but not the cursor, so the block at first spans from the anchor to wherever the
// editing position is. A float that was up is dropped unstamped.
void markFrom(Context& ctx, ScreenPos anchor) {
    dropBlockTool(ctx);
    endTool(ctx); // one tool at a time: a line or pixel tool ends
    ctx.session.block.mode = Mode::block;
    ctx.session.block.anchor = anchor;
    refresh(ctx);
}

// The float appears at the current editing position, so a caller that wants it elsewhere moves the
// cursor first. cutFrom is cleared here, so a move has to set it after this call.
void floatCells(Context& ctx, CellBlock cells) {
    endTool(ctx); // one tool at a time: a line or pixel tool ends
    BlockTool& tool = ctx.session.block;
    tool.mode = Mode::floating;
    tool.cells = std::move(cells);
    tool.transparent = false;
    tool.cutFrom.reset();
    refresh(ctx);
}

// A moved block's source goes in the same step as its first stamp.
void stamp(Context& ctx) {
    BlockTool& tool = ctx.session.block;
    HistoryStep step(ctx.document);
    // Erasing comes before stamping because the two places may overlap: a block from columns 1-10
    // put down at 3-12 would otherwise lose columns 3-10 again. With cutFrom cleared, further
    // stamps just add copies.
    if (tool.cutFrom) eraseCells(ctx.document, *tool.cutFrom);
    tool.cutFrom.reset();
    stampCells(ctx.document, tool.cells, editingPosition(ctx.session), tool.transparent);
}

uint8_t upper(uint8_t code) {
    return code >= 'a' && code <= 'z' ? uint8_t(code - 32) : code;
}

// The rectangle is taken before any key acts, so M can move the cursor and still know its source.
// C, X, M and Esc end the marking; the other edits leave the block marked for another key.
void blockKey(Context& ctx, const Key& key) {
    const BlockRect r = markedRect(ctx.session);
    const Canvas& canvas = ctx.document.canvas;
    CellBlock& clipboard = ctx.session.clipboard;
    switch (upper(key.code)) {
    case 'C':
        clipboard = copyCells(canvas, r.from, r.rows(), r.cols());
        // C also offers the cells as text, while X fills just the session's clipboard.
        offerClipboard(blockText(clipboard));
        dropBlockTool(ctx);
        break;
    case 'X':
        clipboard = copyCells(canvas, r.from, r.rows(), r.cols());
        eraseCells(ctx.document, r);
        dropBlockTool(ctx);
        break;
    case 'M': {
        CellBlock cells = copyCells(canvas, r.from, r.rows(), r.cols());
        // A float hangs from its top-left corner, but the cursor may be at any corner of the
        // block. Without this, a block marked from (2,2) to (5,9) would jump to (5,9).
        ctx.session.state.cursorRow = r.from.row;
        ctx.session.state.cursorCol = r.from.col;
        floatCells(ctx, std::move(cells));
        // The source stays in the drawing until the first stamp, so Esc before that cancels the
        // move.
        ctx.session.block.cutFrom = r;
        break;
    }
    case 'F':
        fillCells(ctx, r);
        break;
    case 'P':
        paintCells(ctx, r);
        break;
    case 'E':
        eraseCells(ctx.document, r);
        break;
    case 'H':
        flipCells(ctx.document, r, true);
        break;
    case 'V':
        flipCells(ctx.document, r, false);
        break;
    case 'B':
        drawBox(ctx, r);
        break;
    case ESC:
        dropBlockTool(ctx);
        break;
    default: // every other key does nothing while a block is marked
        break;
    }
    refresh(ctx);
}

// PgUp, PgDn, Home and End move the corner a screen or to a row's end; Ctrl+Home
// and Ctrl+End to the first or last row, as they move the editing position.
std::optional<ScreenPos> jumpOf(const Context& ctx, const Key& key) {
    // Keys with a character code are left to the letter commands; the jumps are told by scan code
    // alone.
    if (key.code != 0) return std::nullopt;
    const ScreenPos at = editingPosition(ctx.session);
    if (key.mods & keymod::CTRL) {
        if (key.scan == scan::HOME) return ScreenPos{1, at.col};
        if (key.scan == scan::END) return ScreenPos{ctx.document.canvas.rows(), at.col};
    }
    switch (key.scan) {
    case scan::PGUP:
        // May lie above row 1, as PgDn's may lie below the last row; moveTo clamps both.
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

bool floatKey(Context& ctx, const Key& key) {
    BlockTool& tool = ctx.session.block;
    if (key.code == 0 && key.scan == ALT_U) {
        dropBlockTool(ctx);
        return false; // and undoes as usual
    }
    switch (upper(key.code)) {
    case '\r':
        // The float stays up afterwards, so Enter can stamp it again elsewhere.
        stamp(ctx);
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
        dropBlockTool(ctx);
        break;
    default:
        break;
    }
    refresh(ctx);
    return true;
}

std::optional<ScreenPos> drawingCellAt(const Context& ctx, const MouseEvent& event) {
    const int row = drawingRowOf(ctx, event.row);
    if (row == 0 || event.col < 1 || event.col > CANVAS_COLS) return std::nullopt;
    return ScreenPos{row, event.col};
}

// The right button marks (dragged) or picks (clicked); the left one places a float,
// and a click on its corner stamps it. Other reports go on to the canvas's mouse
// unless a block or float is up.
bool mouseKey(Context& ctx, const MouseEvent& event) {
    if (visiblePage() != canvasPage) return false;
    BlockTool& tool = ctx.session.block;
    const std::optional<ScreenPos> at = drawingCellAt(ctx, event);
    if (event.button == MouseEvent::Button::Right) {
        if (event.kind == MouseEvent::Kind::Press) {
            // Empty when the press was off the drawing, which makes the drags that follow do
            // nothing.
            tool.rightPress = at;
        } else if (event.kind == MouseEvent::Kind::Drag && at && tool.rightPress) {
            // The first drag report starts a block at the pressed cell and later ones only move
            // its corner: press at (3,5), drag to (3,6), then (6,9), and the anchor stays (3,5).
            if (tool.mode != Mode::block || tool.anchor != *tool.rightPress) {
                if (tool.mode == Mode::floating) dropBlockTool(ctx);
                markFrom(ctx, *tool.rightPress);
            }
            moveTo(ctx, *at);
        } else if (event.kind == MouseEvent::Kind::Release) {
            // After a drag the mode is block, so its release does not pick a cell, even back on
            // the pressed one.
            if (tool.rightPress && tool.mode == Mode::none && at == tool.rightPress) {
                pickCellAt(ctx, *at);
                refresh(ctx);
            }
            tool.rightPress.reset();
        }
        return true;
    }
    if (tool.mode == Mode::floating && event.button == MouseEvent::Button::Left && at &&
        event.kind == MouseEvent::Kind::Press) {
        // Clicking a new cell moves the float there, and a second click on that cell stamps it.
        if (*at == editingPosition(ctx.session)) stamp(ctx);
        moveTo(ctx, *at);
    }
    // While a block is marked, left presses and wheel turns are taken here and do nothing.
    return tool.mode != Mode::none;
}

} // namespace

bool blockToolKey(Context& ctx, const Key& key) {
    if (key.isMouse()) return mouseKey(ctx, key.mouse);
    if (ctx.session.block.mode == Mode::none) {
        if (!key.isPaste()) return false;
        PastedText pasted = pastedCells(key.pasted, ctx.session.state.penStyle());
        startFloat(ctx, std::move(pasted.cells));
        if (pasted.leftOut.any())
            showNotice(ctx, pasteLeftOutNotice(pasted.leftOut), NoticeKind::warning);
        return true;
    }
    // Comes before the split by mode, so the jumps work for a marked block and a float alike.
    if (const std::optional<ScreenPos> jump = jumpOf(ctx, key)) {
        moveTo(ctx, *jump);
        return true;
    }
    if (ctx.session.block.mode == Mode::floating) return floatKey(ctx, key);
    blockKey(ctx, key);
    return true;
}

bool blockToolArrow(Context& ctx, int dRow, int dCol) {
    if (ctx.session.block.mode == Mode::none) {
        // Shift is needed only to begin. Shift+Right at (5,10) anchors there and moves to (5,11),
        // a block of two cells.
        if (!eventKey().has(keymod::SHIFT)) return false;
        markFrom(ctx, editingPosition(ctx.session));
    }
    const EditorState& s = ctx.session.state;
    moveTo(ctx, {s.cursorRow + dRow, s.cursorCol + dCol});
    return true;
}

void startBlock(Context& ctx) {
    markFrom(ctx, editingPosition(ctx.session));
}

void pasteClipboard(Context& ctx) {
    if (ctx.session.clipboard.empty()) {
        showNotice(ctx, "Nothing to paste: C or X copies a block first", NoticeKind::info);
        return;
    }
    // Passes a copy, so the clipboard can be pasted again.
    startFloat(ctx, ctx.session.clipboard);
}

void startFloat(Context& ctx, CellBlock cells) {
    // Runs before the empty check, so even an empty paste ends the block or float that was up.
    dropBlockTool(ctx);
    if (cells.empty()) return;
    floatCells(ctx, std::move(cells));
}

void endBlockTool(Context& ctx) {
    // The test keeps the overlay and status line from being cleared when this tool is not using
    // them.
    if (ctx.session.block.mode != Mode::none) dropBlockTool(ctx);
}

bool blockToolActive(const Session& session) {
    return session.block.mode != Mode::none;
}

std::optional<PlacedBlock> floatOnView(const Session& session) {
    const BlockTool& tool = session.block;
    if (tool.mode != Mode::floating) return std::nullopt;
    // Carries no cutFrom, so a copy stamped from it still shows a moved block's source, as the
    // screen does.
    return PlacedBlock{tool.cells, editingPosition(session), tool.transparent};
}
