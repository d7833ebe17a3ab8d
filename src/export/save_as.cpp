#include "export/save_as.h"

#include "console/console.h"
#include "editor/canvas.h"
#include "editor/line_edit.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "export/document_record.h"
#include "export/export_screen.h"

namespace {

constexpr int PROMPT_ROW = 24;
constexpr size_t NAME_MAX = 4096;

// A name's byte as row 24 can show it: control codes and bytes beyond ASCII
// (parts of UTF-8 names) as '?'.
char shownByte(char ch) {
    const auto b = uint8_t(ch);
    return b < 32 || b >= 127 ? '?' : ch;
}

void drawPrompt(const std::string& prompt, const LineEdit& line) {
    const size_t width = NOTICE_WIDTH - prompt.size();
    const size_t first = line.firstShown(width);
    std::string shown = prompt;
    for (size_t i = first; i < line.text.size() && i < first + width; ++i)
        shown += shownByte(line.text[i]);
    showNotice(shown, NoticeKind::info);
    moveCursor(PROMPT_ROW, int(prompt.size() + line.cursor - first) + 1);
}

// Why a screen-file name is asked again: a screen file holds 23 rows.
std::string tooTallPrompt() {
    return "A screen file holds " + std::to_string(CANVAS_ROWS) + " rows, the drawing " +
           std::to_string(canvas.rows()) + ". Save as: ";
}

} // namespace

std::optional<std::string> askForName(const std::string& prompt, const std::string& start) {
    ModalKeys modal(F_KEY_EVENTS, ARROW_EVENTS);
    LineEdit line(start, NAME_MAX);
    std::optional<std::string> name;
    {
        DrawElsewhere keep;
        setPages(canvasPage, visiblePage());
        for (;;) {
            drawPrompt(prompt, line);
            const Key key = waitKey();
            if (key.code == 13) {
                name = line.text;
                break;
            }
            if (key.code == ESC) break;
            // Names are typed in ASCII; the rest of an offered name stays as it is.
            if (key.code >= 127) continue;
            line.apply(key);
        }
    }
    clearNotice();
    return name;
}

void saveAs() {
    // The name is asked on row 24 of the canvas: only where it is seen.
    if (visiblePage() != canvasPage) {
        showNotice("Not saved: Alt+S on the drawing asks for the name");
        return;
    }
    std::string offered = editorState.saveName;
    std::string prompt = drawingFits(editorState.fileFormat) ? "Save as: " : tooTallPrompt();
    for (;;) {
        const std::optional<std::string> name = askForName(prompt, offered);
        if (!name) {
            showNotice("Not saved", NoticeKind::info);
            return;
        }
        if (name->empty()) continue;
        const FileFormat format =
            *name == editorState.saveName ? editorState.fileFormat : formatForName(*name);
        if (drawingFits(format)) {
            saveDrawing(*name, format, *name != editorState.saveName);
            return;
        }
        prompt = tooTallPrompt();
        offered = *name;
    }
}
