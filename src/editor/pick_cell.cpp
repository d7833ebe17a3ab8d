#include "editor/pick_cell.h"

#include <string>

#include "editor/canvas.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "editor/status_line.h"

namespace {

std::string trimmed(std::string_view name) {
    return std::string(name.substr(0, name.find_last_not_of(' ') + 1));
}

} // namespace

void pickCellAt(ScreenPos at) {
    const CanvasCell cell = canvas.cell(at.row, at.col);
    editorState.pen = {cell.style.fg(), cell.style.bg(), cell.style.blink() ? 1 : 0};
    std::string text = "Picked " + trimmed(COLOUR_NAMES[std::size_t(editorState.pen.colour)]) +
                       " on " + trimmed(COLOUR_NAMES[std::size_t(editorState.pen.background)]);
    if (editorState.pen.blink) text += ", blinking";
    if (cell.glyph != 0) {
        editorState.brush = cell.glyph;
        text += ", glyph " + std::to_string(cell.glyph);
    }
    drawStatusLine();
    showNotice(text, NoticeKind::info);
}

void pickCell() {
    pickCellAt({editorState.cursorRow, editorState.cursorCol});
}
