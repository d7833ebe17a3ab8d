#include "editor/notice.h"

#include <string>

#include "console/console.h"
#include "editor/state.h"

namespace {

constexpr int NOTICE_ROW = 24;
constexpr int NOTICE_WIDTH = 79;

void writeRow24(std::string_view text, int fg) {
    std::string line(text.substr(0, NOTICE_WIDTH));
    line.resize(NOTICE_WIDTH, ' ');
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveCursor(NOTICE_ROW, 1);
    setColors(fg, 0);
    putText(line);
    // The canvas page's cursor stays on the editing position.
    moveCursor(editorState.cursorRow, editorState.cursorCol);
}

} // namespace

void showNotice(std::string_view text) {
    writeRow24(text, 12);
    editorState.noticeShown = true;
    editorState.noticeKeys = keysTaken();
}

void clearNotice() {
    if (!editorState.noticeShown) return;
    writeRow24("", 7);
    editorState.noticeShown = false;
}

void clearNoticeAfterKey() {
    if (editorState.noticeShown && keysTaken() != editorState.noticeKeys) clearNotice();
}
