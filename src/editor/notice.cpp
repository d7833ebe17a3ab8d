/*
 * Shows one message at a time on row 24 of the canvas page and takes it away again. Showing and
 * blanking both go through writeRow24, while noticeShown, noticeSeen and noticeKeys in editorState
 * record whether a message stands, whether it was on view and the key count to compare with.
 * clearNoticeAfterKey has to be called after keys are taken for a message to go. The remaining
 * functions build message text and touch no state.
 */
#include "editor/notice.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "editor/printable_text.h"
#include "editor/screen_view.h"
#include "editor/state.h"

namespace {

constexpr int NOTICE_ROW = 24;

int noticeColour(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::failure:
        return 12;
    case NoticeKind::warning:
        return 14;
    case NoticeKind::info:
        return 7;
    }
    return 7;
}

void writeRow24(std::string_view text, int fg) {
    std::string line(text.substr(0, NOTICE_WIDTH));
    // Padding to the full width wipes what a longer earlier message left behind.
    line.resize(NOTICE_WIDTH, ' ');
    DrawElsewhere keep;
    // Drawing goes to the canvas page while the page on view stays the same.
    setPages(canvasPage, visiblePage());
    moveCursor(NOTICE_ROW, 1);
    setColors(fg, 0);
    putText(line);
    // The canvas page's cursor stays on the editing position.
    moveToEditingPosition();
}

} // namespace

void showNotice(std::string_view text, NoticeKind kind) {
    writeRow24(text, noticeColour(kind));
    editorState.noticeShown = true;
    editorState.noticeSeen = visiblePage() == canvasPage;
    // The key that ran the command is already in this count, so only a later one makes keysTaken()
    // differ.
    editorState.noticeKeys = keysTaken();
}

void showPromptLine(std::string_view text) {
    showNotice(text, NoticeKind::info);
    // Ten characters put the cursor in column 11; a full line keeps it in column 79.
    moveCursor(NOTICE_ROW, int(std::min(text.size(), NOTICE_WIDTH - 1)) + 1);
}

void clearNotice() {
    if (!editorState.noticeShown) return;
    writeRow24("", 7);
    editorState.noticeShown = false;
}

void clearNoticeAfterKey() {
    EditorState& s = editorState;
    if (!s.noticeShown) return;
    // Shown on the canvas page while another page was on view (F2 at the help page,
    // a menu or the exit warning): the keys count from when the canvas comes back,
    // else the key that brings it back would wipe the notice unseen.
    if (!s.noticeSeen) {
        if (visiblePage() != canvasPage) return;
        s.noticeSeen = true;
        s.noticeKeys = keysTaken();
        return;
    }
    if (keysTaken() != s.noticeKeys) clearNotice();
}

std::string noticeName(std::string_view name, size_t room) {
    constexpr std::string_view ELLIPSIS = "...";
    // With room 10 a longer name becomes "..." and its last 7 bytes. A room of 3 or less has no
    // place for the dots and takes the name's start instead.
    if (name.size() > room && room > ELLIPSIS.size())
        return std::string{ELLIPSIS} +
               printableText(name.substr(name.size() - (room - ELLIPSIS.size())));
    return printableText(name.substr(0, room));
}

std::string fitNotice(std::string_view pattern, std::string_view name, std::string_view otherName,
                      size_t minRoom) {
    const auto names =
        static_cast<size_t>(std::count_if(pattern.begin(), pattern.end(), [](char ch) {
            return ch == NOTICE_NAME || ch == NOTICE_OTHER_NAME;
        }));
    const size_t fixed = pattern.size() - names;
    // The sizes are unsigned, so a pattern longer than the row must give 0 here rather than wrap
    // round.
    const size_t free = NOTICE_WIDTH > fixed ? NOTICE_WIDTH - fixed : 0;
    const size_t room = std::max(minRoom, free / std::max<size_t>(names, 1));
    std::string text;
    for (char ch : pattern) {
        if (ch == NOTICE_NAME)
            text += noticeName(name, room);
        else if (ch == NOTICE_OTHER_NAME)
            text += noticeName(otherName, room);
        else
            text += ch;
    }
    return text.substr(0, NOTICE_WIDTH);
}

std::string withThousands(unsigned long long n) {
    std::string digits = std::to_string(n);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, 1, ',');
    return digits;
}
