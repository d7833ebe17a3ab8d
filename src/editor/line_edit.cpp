/*
 * Edits text at the cursor: character codes are tried first, scan codes after them, and each
 * branch keeps cursor within 0 to text.size().
 */
#include "editor/line_edit.h"

namespace {

constexpr uint8_t BACKSPACE = 8, DEL = 127;

} // namespace

bool LineEdit::apply(const Key& key) {
    if (key.code == BACKSPACE || key.code == DEL) {
        if (cursor > 0) text.erase(--cursor, 1);
        return true;
    }
    if (key.code >= 32) {
        // At the limit the character is dropped, yet the key still counts as taken.
        if (text.size() < limit) text.insert(cursor++, 1, char(key.code));
        return true;
    }
    if (key.code != 0 || key.isMouse() || key.isPaste()) return false;
    switch (key.scan) {
    case scan::LEFT:
        if (cursor > 0) --cursor;
        return true;
    case scan::RIGHT:
        if (cursor < text.size()) ++cursor;
        return true;
    case scan::HOME:
        cursor = 0;
        return true;
    case scan::END:
        cursor = text.size();
        return true;
    case scan::DELETE:
        if (cursor < text.size()) text.erase(cursor, 1);
        return true;
    default:
        return false;
    }
}

size_t LineEdit::firstShown(size_t width) const {
    if (width == 0 || cursor < width) return 0;
    // The cursor sits in the field's last column: width 10 and cursor 12 give 3, so columns 3 to
    // 12 show.
    return cursor - width + 1;
}
