#include "editor/notice.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/printable_text.h"
#include "editor/screen_view.h"
#include "editor/state.h"

namespace {

constexpr int NOTICE_ROW = 24;
constexpr int TOOL_STATUS_COLOUR = 15;

std::string toolStatus; // "" while no tool shows one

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
    line.resize(NOTICE_WIDTH, ' ');
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveCursor(NOTICE_ROW, 1);
    setColors(fg, 0);
    putText(line);
    // The canvas page's cursor stays on the editing position.
    moveToEditingPosition();
}

// The row as its rule says: the prompt, else the notice, else the tool's status.
void drawRow24() {
    const EditorState& s = editorState;
    if (s.promptShown)
        writeRow24(s.promptText, 7);
    else if (s.noticeShown)
        writeRow24(s.noticeText, s.noticeColour);
    else
        writeRow24(s.toolStatus, 7);
}

// The notice on view waits for its key: the canvas page shows it, no prompt hides it.
bool noticeOnView() {
    return visiblePage() == canvasPage && !editorState.promptShown;
}

void startNotice(std::string text, int colour) {
    EditorState& s = editorState;
    s.noticeText = std::move(text);
    s.noticeColour = colour;
    s.noticeShown = true;
    s.noticeSeen = noticeOnView();
    s.noticeKeys = keysTaken();
    drawRow24();
}

} // namespace

void showNotice(std::string_view text, NoticeKind kind) {
    EditorState& s = editorState;
    std::string line(text.substr(0, NOTICE_WIDTH));
    // Still waiting for its key: not yet seen, or seen with no key since.
    if (s.noticeShown && (!s.noticeSeen || keysTaken() == s.noticeKeys)) {
        s.noticesWaiting.emplace_back(std::move(line), noticeColour(kind));
        return;
    }
    startNotice(std::move(line), noticeColour(kind));
}

void clearNotice() {
    EditorState& s = editorState;
    if (!s.noticeShown) return;
    s.noticeShown = false;
    if (!s.noticesWaiting.empty()) {
        auto [text, colour] = std::move(s.noticesWaiting.front());
        s.noticesWaiting.pop_front();
        startNotice(std::move(text), colour);
        return;
    }
    drawRow24();
}

void showToolStatus(std::string_view text) {
    toolStatus = text;
    if (!editorState.noticeShown) writeRow24(toolStatus, TOOL_STATUS_COLOUR);
}

void clearToolStatus() {
    if (toolStatus.empty()) return;
    toolStatus.clear();
    if (!editorState.noticeShown) writeRow24("", 7);
}

void clearNoticeAfterKey() {
    EditorState& s = editorState;
    if (!s.noticeShown) return;
    // Shown on the canvas page while another page was on view (F2 at the help page,
    // a menu or the exit warning), or under a prompt: the keys count from when it
    // comes into view, else the key that brings it back would wipe the notice unseen.
    if (!s.noticeSeen) {
        if (!noticeOnView()) return;
        s.noticeSeen = true;
        s.noticeKeys = keysTaken();
        return;
    }
    if (keysTaken() != s.noticeKeys) clearNotice();
}

void showPrompt(std::string_view text) {
    editorState.promptShown = true;
    editorState.promptText = std::string(text.substr(0, NOTICE_WIDTH));
    // A notice under it is seen again only once the prompt has gone.
    editorState.noticeSeen = false;
    drawRow24();
}

void endPrompt() {
    editorState.promptShown = false;
    drawRow24();
}

void setToolStatus(std::string_view text) {
    editorState.toolStatus = std::string(text.substr(0, NOTICE_WIDTH));
    drawRow24();
}

std::string noticeName(std::string_view name, size_t room) {
    constexpr std::string_view CUT_MARK = "...";
    const std::vector<std::string> pieces = printablePieces(name);
    std::string whole;
    for (const std::string& piece : pieces) whole += piece;
    if (whole.size() <= room) return whole;
    // The end is the file's own name: keep it, whole pieces only.
    std::string tail;
    const size_t tailRoom = room > CUT_MARK.size() ? room - CUT_MARK.size() : 0;
    for (auto it = pieces.rbegin(); it != pieces.rend() && tail.size() + it->size() <= tailRoom;
         ++it)
        tail.insert(0, *it);
    return std::string{CUT_MARK} + tail;
}

std::string fitNotice(std::string_view pattern, std::string_view name, std::string_view otherName,
                      size_t minRoom) {
    const auto names =
        static_cast<size_t>(std::count_if(pattern.begin(), pattern.end(), [](char ch) {
            return ch == NOTICE_NAME || ch == NOTICE_OTHER_NAME;
        }));
    const size_t fixed = pattern.size() - names;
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
    for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, 1, ',');
    return digits;
}

// ---- The tool's status line -------------------------------------------------------
