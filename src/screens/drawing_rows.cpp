#include "screens/drawing_rows.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/console.h"
#include "editor/context.h"
#include "editor/notice.h"
#include "editor/screen_view.h"
#include "format/ansi_codes.h"
#include "format/screen_reader.h"

namespace {

const char* const ASK = "Rows of the drawing (23-5,000; Esc cancels): ";
const char* const ASK_AGAIN = "Rows must be 23 to 5,000 (Esc cancels): ";
// More digits than any height has, so a slip shows before Enter refuses it.
constexpr std::size_t MAX_DIGITS = 5;

// At most five digits arrive here, so stoi cannot overflow; the empty text, on which it would
// throw, is turned away first. "00023" counts as 23.
std::optional<int> heightOf(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    const int rows = std::stoi(digits);
    if (rows < MIN_DRAWING_ROWS || rows > MAX_CANVAS_ROWS) return std::nullopt;
    return rows;
}

// Digits, Backspace, Enter and a lone Esc; every other key is dropped.
std::optional<int> readHeight(Context& ctx) {
    const char* question = ASK;
    std::string digits;
    for (;;) {
        const std::string line = question + digits;
        showPrompt(ctx, line);
        moveCursor(24, int(std::min(line.size(), NOTICE_WIDTH - 1)) + 1);
        const Key key = waitKey();
        if (key.code == ESC) return std::nullopt;
        if (key.code == 13) {
            if (const std::optional<int> rows = heightOf(digits)) return rows;
            question = ASK_AGAIN;
            digits.clear();
        } else if (key.code == 8 || key.code == 127) {
            if (!digits.empty()) digits.pop_back();
        } else if (key.code >= '0' && key.code <= '9' && digits.size() < MAX_DIGITS) {
            digits.push_back(char(key.code));
        }
    }
}

} // namespace

void resizeDrawing(Context& ctx, int rows) {
    Document& doc = ctx.document;
    HistoryStep step(doc); // the height, the cells taken away and the new rows' background
    const int before = doc.canvas.rows();
    doc.canvas.resize(rows);
    // The file keeps this height, even where the canvas showed it already (a short
    // file opens in a view of 23 rows).
    doc.ownRows = rows;
    const int screenBg = prefixBackground(doc.ansiResetPrefix);
    if (screenBg > 0)
        for (int r = before + 1; r <= rows; ++r)
            for (int c = 1; c <= CANVAS_COLS; ++c)
                doc.canvas.write(r, c, CanvasCell{0, {7, uint8_t(screenBg), false}});
    if (ctx.session.state.cursorRow > rows) ctx.session.state.cursorRow = rows;
}

void askDrawingRows(Context& ctx) {
    setPages(canvasPage, canvasPage);
    ctx.session.state.helpShown = 0;
    std::optional<int> rows;
    {
        ModalKeys modal(F_KEY_EVENTS | ARROW_EVENTS);
        rows = readHeight(ctx);
        endPrompt(ctx);
    }
    if (rows) resizeDrawing(ctx, *rows);
    setStyle(ctx.session.state.penStyle());
}
