/*
 * Copies a drawing cell's style into the pen and its glyph into the brush, then redraws the status
 * line and reports the result.
 */
#include "editor/pick_cell.h"

#include <string>

#include "editor/context.h"
#include "editor/notice.h"
#include "editor/status_line.h"

namespace {

std::string trimmed(std::string_view name) {
    // For a name of blanks alone, npos + 1 wraps to 0 and the result is empty.
    return std::string(name.substr(0, name.find_last_not_of(' ') + 1));
}

} // namespace

void pickCellAt(Context& ctx, ScreenPos at) {
    EditorState& s = ctx.session.state;
    const CanvasCell cell = ctx.document.canvas.cell(at.row, at.col);
    s.pen = {cell.style.fg(), cell.style.bg(), cell.style.blink() ? 1 : 0};
    std::string text = "Picked " + trimmed(COLOUR_NAMES[std::size_t(s.pen.colour)]) + " on " +
                       trimmed(COLOUR_NAMES[std::size_t(s.pen.background)]);
    if (s.pen.blink) text += ", blinking";
    if (cell.glyph != 0) {
        s.brush = cell.glyph;
        text += ", glyph " + std::to_string(cell.glyph);
    }
    // The whole row is redrawn, which also blanks an old BLINK when the picked cell does not
    // blink.
    drawStatusLine(ctx);
    showNotice(ctx, text, NoticeKind::info);
}

void pickCell(Context& ctx) {
    pickCellAt(ctx, {ctx.session.state.cursorRow, ctx.session.state.cursorCol});
}
