#include "editor/notice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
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

void showNotice(std::string_view text, NoticeKind kind) {
    writeRow24(text, noticeColour(kind));
    editorState.noticeShown = true;
    editorState.noticeSeen = visiblePage() == canvasPage;
    editorState.noticeKeys = keysTaken();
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

namespace {

// One UTF-8 character's code point and length, or a length of 0 for a byte that
// does not start a valid one.
struct Utf8Char {
    char32_t point;
    size_t length;
};

Utf8Char decodeUtf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    const size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                                                         : 0;
    if (length == 0 || at + length > text.size()) return {0, 0};
    char32_t point = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {0, 0};
    return {point, length};
}

std::string escapedByte(uint8_t byte) {
    constexpr char HEX[] = "0123456789ABCDEF";
    return std::string{"\\x"} + HEX[byte >> 4] + HEX[byte & 15];
}

// The text as the cells of row 24 show it, one piece per character: a character
// code page 437 draws (from UTF-8 or ASCII) as its code, anything else (a control
// code, a byte that is not UTF-8, a character without a glyph) as \xHH per byte.
std::vector<std::string> displayPieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte >= 32 && byte < 127) {
            pieces.emplace_back(1, text[at++]);
            continue;
        }
        const Utf8Char ch = byte < 0x80 ? Utf8Char{0, 0} : decodeUtf8(text, at);
        const int code = ch.length == 0 ? -1 : unicodeToCp437(ch.point);
        if (code >= 128) {
            pieces.emplace_back(1, static_cast<char>(code));
            at += ch.length;
            continue;
        }
        const size_t length = ch.length == 0 ? 1 : ch.length;
        std::string escaped;
        for (size_t i = 0; i < length; ++i)
            escaped += escapedByte(static_cast<uint8_t>(text[at + i]));
        pieces.push_back(escaped);
        at += length;
    }
    return pieces;
}

} // namespace

std::string printableText(std::string_view text) {
    std::string out;
    for (const std::string& piece : displayPieces(text)) out += piece;
    return out;
}

std::string noticeName(std::string_view name, size_t room) {
    constexpr std::string_view CUT_MARK = "...";
    const std::vector<std::string> pieces = displayPieces(name);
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
