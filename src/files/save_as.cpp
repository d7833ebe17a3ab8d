/*
 * Asks for a name and a format on the canvas page and passes the answer to saveDrawing. The format
 * follows the typed name until Tab picks one, which then holds for the rest of that prompt. An
 * answer that cannot be used is offered again as the next prompt's start, until one fits or Esc
 * gives up.
 */
#include "files/save_as.h"

#include <iterator>
#include <vector>

#include "console/console.h"
#include "console/printable_text.h"
#include "editor/context.h"
#include "editor/line_edit.h"
#include "editor/notice.h"
#include "files/document_record.h"
#include "files/export_screen.h"
#include "format/ansi_codes.h"

namespace {

constexpr int PROMPT_ROW = 24;
constexpr size_t TYPED_NAME_MAX = 4096;
constexpr int TAB = 9;

// The order Tab goes through them.
constexpr FileFormat FORMATS[] = {FileFormat::Scene, FileFormat::Utf8Text, FileFormat::Screen};

// Steps before it tests, so Tab moves on even from a format the drawing does not fit. When no
// other format fits it comes round to the same one; the loop ends only because at least one fits.
FileFormat nextFormat(const Document& doc, FileFormat format) {
    size_t at = 0;
    while (FORMATS[at] != format) ++at;
    do {
        at = (at + 1) % std::size(FORMATS);
    } while (!drawingFits(doc, FORMATS[at]));
    return FORMATS[at];
}

// "Save as UTF-8 text (Tab changes): ", or why a screen file will not do.
std::string promptFor(const Document& doc, FileFormat format) {
    if (!drawingFits(doc, format))
        return "A screen file holds " + std::to_string(CANVAS_ROWS) + " rows, not " +
               std::to_string(doc.canvas.rows()) + " (Tab changes). Save as: ";
    return std::string{"Save as "} + formatName(format) + " (Tab changes): ";
}

size_t widthOf(const std::vector<std::string>& pieces) {
    size_t width = 0;
    for (const std::string& piece : pieces) width += piece.size();
    return width;
}

// The name as the page shows it (printablePieces: a character code page 437 lacks
// as its bytes escaped), scrolled so that the cursor is in view.
void drawPrompt(Context& ctx, const std::string& prompt, const LineEdit& line) {
    // The columns left for the name; the prompt must be shorter than NOTICE_WIDTH, or this
    // unsigned difference wraps.
    const size_t width = NOTICE_WIDTH - prompt.size();
    std::vector<std::string> before = printablePieces(line.text.substr(0, line.cursor));
    const std::vector<std::string> after = printablePieces(line.text.substr(line.cursor));
    // Whole pieces go from the left until the text before the cursor and one column for the cursor
    // fit: with 40 columns and 45 single characters before it, six go and 39 stay.
    size_t first = 0, shownBefore = widthOf(before);
    while (first < before.size() && shownBefore + 1 > width) shownBefore -= before[first++].size();
    std::string shown = prompt;
    for (size_t i = first; i < before.size(); ++i) shown += before[i];
    for (const std::string& piece : after) {
        if (shown.size() + piece.size() > NOTICE_WIDTH) break;
        shown += piece;
    }
    showNotice(ctx, shown, NoticeKind::info);
    // Columns count from 1: a prompt of 30 with 5 columns shown before the cursor puts it at
    // column 36.
    moveCursor(PROMPT_ROW, int(prompt.size() + shownBefore) + 1);
}

} // namespace

// The drawing's own name keeps its current format, whatever its ending suggests. Another name can
// turn the format to Screen, or from Screen to Scene, but UTF-8 text stays UTF-8 text under a name
// that is not a screen file's.
FileFormat formatFollowingName(const Document& doc, const std::string& name, FileFormat current) {
    if (name == doc.saveName) return current;
    if (formatForName(name) == FileFormat::Screen) return FileFormat::Screen;
    return current == FileFormat::Screen ? FileFormat::Scene : current;
}

std::optional<SaveTarget> askForTarget(Context& ctx, const std::string& start, FileFormat current) {
    const Document& doc = ctx.document;
    ModalKeys modal(F_KEY_EVENTS, ARROW_EVENTS);
    LineEdit line(start, TYPED_NAME_MAX, true);
    std::optional<FileFormat> chosen; // by Tab
    std::optional<SaveTarget> target;
    {
        DrawElsewhere keep;
        setPages(canvasPage, visiblePage());
        for (;;) {
            // Worked out afresh from current for each key, so typing the old name back also brings
            // the old format back.
            const FileFormat format = chosen.value_or(formatFollowingName(doc, line.text, current));
            drawPrompt(ctx, promptFor(doc, format), line);
            const Key key = waitKey();
            if (key.code == 13) {
                target = SaveTarget{line.text, format};
                break;
            }
            if (key.code == ESC) break;
            if (key.code == TAB) {
                chosen = nextFormat(doc, format);
                continue;
            }
            line.apply(key);
        }
    }
    clearNotice(ctx);
    return target;
}

void saveAs(Context& ctx) {
    const Document& doc = ctx.document;
    // The name is asked on row 24 of the canvas: only where it is seen.
    if (visiblePage() != canvasPage) {
        showNotice(ctx, "Not saved: Alt+S on the drawing asks for the name");
        return;
    }
    std::string offered = doc.saveName;
    FileFormat format = doc.fileFormat;
    for (;;) {
        const std::optional<SaveTarget> target = askForTarget(ctx, offered, format);
        if (!target) {
            showNotice(ctx, "Not saved", NoticeKind::info);
            return;
        }
        offered = target->name;
        format = target->format;
        // An empty name or a format too small for the drawing asks again; in the second case
        // promptFor gives the reason.
        if (target->name.empty() || !drawingFits(doc, format)) continue;
        saveDrawing(ctx, target->name, format, target->name != doc.saveName);
        return;
    }
}
