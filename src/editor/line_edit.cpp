/*
 * Turns each key into an insertion, an erasure or a cursor move at a byte offset, with the
 * neighbouring characters' bounds worked out first.
 */
#include "editor/line_edit.h"

#include "console/cp437.h"
#include "console/printable_text.h"

namespace {

constexpr uint8_t BACKSPACE = 8, DEL = 127;

} // namespace

bool LineEdit::apply(const Key& key) {
    // Where the character before the cursor starts, and how long the one at it is.
    const size_t before = utf8 ? characterStartBefore(text, cursor) : cursor - (cursor > 0);
    // Zero at the end of the text, so Right and Delete change nothing there.
    const size_t at = cursor == text.size() ? 0 : utf8 ? characterLength(text, cursor) : 1;
    // Tested before the typing branch, whose range DEL (127) would fall into.
    if (key.code == BACKSPACE || key.code == DEL) {
        text.erase(before, cursor - before);
        cursor = before;
        return true;
    }
    if (key.code >= 32) {
        std::string typed(1, char(key.code));
        if (utf8 && key.code >= 128) {
            typed.clear();
            appendUtf8(typed, cp437ToUnicode(uint8_t(key.code)));
        }
        // A glyph goes in whole or not at all: at 254 bytes of 255, a two-byte one is dropped, yet
        // the key counts as taken.
        if (text.size() + typed.size() <= limit) {
            text.insert(cursor, typed);
            cursor += typed.size();
        }
        return true;
    }
    if (key.code != 0 || key.isMouse() || key.isPaste()) return false;
    switch (key.scan) {
    case scan::LEFT:
        cursor = before;
        return true;
    case scan::RIGHT:
        cursor += at;
        return true;
    case scan::HOME:
        cursor = 0;
        return true;
    case scan::END:
        cursor = text.size();
        return true;
    case scan::DELETE:
        text.erase(cursor, at);
        return true;
    default:
        return false;
    }
}

size_t LineEdit::firstShown(size_t width) const {
    if (width == 0 || cursor < width) return 0;
    // Puts the cursor in the last column: width 10, cursor 12 gives 3.
    return cursor - width + 1;
}
