#include "editor/notice.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/printable_text.h"
#include "editor/context.h"
#include "editor/screen_view.h"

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

void writeRow24(Context& ctx, std::string_view text, int fg) {
    std::string line(text.substr(0, NOTICE_WIDTH));
    line.resize(NOTICE_WIDTH, ' ');
    DrawElsewhere keep;
    setPages(canvasPage, visiblePage());
    moveCursor(NOTICE_ROW, 1);
    setColors(fg, 0);
    putText(line);
    // The canvas page's cursor stays on the editing position.
    moveToEditingPosition(ctx);
}

// The row as its rule says: the prompt, else the notice, else the tool's status.
void drawRow24(Context& ctx) {
    const Notices& s = ctx.session.notices;
    if (s.promptShown)
        writeRow24(ctx, s.promptText, 7);
    else if (s.noticeShown)
        writeRow24(ctx, s.noticeText, s.noticeColour);
    else
        writeRow24(ctx, s.toolStatus, 7);
}

// The notice on view waits for its key: the canvas page shows it, no prompt hides it.
bool noticeOnView(const Notices& s) {
    return visiblePage() == canvasPage && !s.promptShown;
}

void startNotice(Context& ctx, std::string text, int colour) {
    Notices& s = ctx.session.notices;
    s.noticeText = std::move(text);
    s.noticeColour = colour;
    s.noticeShown = true;
    s.noticeSeen = noticeOnView(s);
    s.noticeKeys = keysTaken();
    drawRow24(ctx);
}

} // namespace

void showNotice(Context& ctx, std::string_view text, NoticeKind kind) {
    Notices& s = ctx.session.notices;
    std::string line(text.substr(0, NOTICE_WIDTH));
    // Still waiting for its key: not yet seen, or seen with no key since.
    if (s.noticeShown && (!s.noticeSeen || keysTaken() == s.noticeKeys)) {
        s.noticesWaiting.emplace_back(std::move(line), noticeColour(kind));
        return;
    }
    startNotice(ctx, std::move(line), noticeColour(kind));
}

void clearNotice(Context& ctx) {
    Notices& s = ctx.session.notices;
    if (!s.noticeShown) return;
    s.noticeShown = false;
    if (!s.noticesWaiting.empty()) {
        auto [text, colour] = std::move(s.noticesWaiting.front());
        s.noticesWaiting.pop_front();
        startNotice(ctx, std::move(text), colour);
        return;
    }
    drawRow24(ctx);
}

void clearNoticeAfterKey(Context& ctx) {
    Notices& s = ctx.session.notices;
    if (!s.noticeShown) return;
    // Shown on the canvas page while another page was on view (F2 at the help page,
    // a menu or the exit warning), or under a prompt: the keys count from when it
    // comes into view, else the key that brings it back would wipe the notice unseen.
    if (!s.noticeSeen) {
        if (!noticeOnView(s)) return;
        s.noticeSeen = true;
        s.noticeKeys = keysTaken();
        return;
    }
    if (keysTaken() != s.noticeKeys) clearNotice(ctx);
}

void showPrompt(Context& ctx, std::string_view text) {
    Notices& s = ctx.session.notices;
    s.promptShown = true;
    s.promptText = std::string(text.substr(0, NOTICE_WIDTH));
    // A notice under it is seen again only once the prompt has gone.
    s.noticeSeen = false;
    drawRow24(ctx);
}

void endPrompt(Context& ctx) {
    ctx.session.notices.promptShown = false;
    drawRow24(ctx);
}

void setToolStatus(Context& ctx, std::string_view text) {
    ctx.session.notices.toolStatus = std::string(text.substr(0, NOTICE_WIDTH));
    drawRow24(ctx);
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
