#include "export/export_screen.h"

#include "console/console.h"
#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/save_file.h"

namespace {

constexpr int NOTICE_ROW = 24;
// Writing into column 80 of row 24 would scroll the page.
constexpr int NOTICE_WIDTH = 79;
constexpr int NOTICE_FG = 15;

// Runs a write on row 24 of the canvas page and puts back the active page, the
// colours and the cursor it found.
template <typename Write> void onNoticeRow(Write write) {
    const int prevActive = activePage();
    const int prevVisible = visiblePage();
    const DecodedAttr prevColours = decodeAttr(currentAttr());
    const int prevRow = cursorRow();
    const int prevCol = cursorCol();

    setPages(canvasPage, prevVisible);
    write();
    // The canvas page's cursor mark goes back to the editing position even when
    // another page is active, so it is right when the canvas comes back into view.
    moveCursor(editorState.cursorRow, editorState.cursorCol);
    setPages(prevActive, prevVisible);
    setColors(prevColours.foreground + 16 * prevColours.blink, prevColours.background);
    if (prevActive != canvasPage) moveCursor(prevRow, prevCol);
}

void blankNoticeRow() {
    setColors(7, 0);
    moveCursor(NOTICE_ROW, 1);
    putText(std::string(NOTICE_WIDTH, ' '));
}

void showNotice(const std::string& text) {
    onNoticeRow([&] {
        blankNoticeRow();
        setColors(NOTICE_FG, 0);
        moveCursor(NOTICE_ROW, 1);
        for (char ch : text) putGlyph(uint8_t(ch));
    });
    editorState.noticeShown = true;
}

} // namespace

std::string exportFailureNotice(const std::string& systemMessage) {
    std::string text = std::string{"Could not save "} + EXPORT_FILE_NAME + ": " + systemMessage;
    // A translated system message may hold UTF-8, which the page would show as
    // code page 437 glyphs.
    for (char& ch : text) {
        if (uint8_t(ch) < 32 || uint8_t(ch) > 126) ch = '?';
    }
    if (text.size() > NOTICE_WIDTH) text.resize(NOTICE_WIDTH);
    return text;
}

void clearNotice() {
    onNoticeRow(blankNoticeRow);
    editorState.noticeShown = false;
}

void exportScreen() {
    const auto failure = saveFileWhole(EXPORT_FILE_NAME, exportBytes());
    if (failure) {
        showNotice(exportFailureNotice(*failure));
        return;
    }
    // A notice of an earlier failure would now tell a wrong story.
    if (editorState.noticeShown) clearNotice();
    moveCursor(editorState.cursorRow, editorState.cursorCol);
    editorState.modified = 0;
}
