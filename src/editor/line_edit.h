// One line of text being edited, as a prompt or a form's field edits it: printable
// characters go in at the cursor (up to a limit), Left/Right/Home/End move it,
// Backspace and Delete take the character before or at it. The text is code page
// 437 bytes (a SAUCE record's fields), or UTF-8 (a file name), where a typed glyph
// goes in as its UTF-8 form and the keys step over whole characters. Plain data:
// the screen that owns the keys draws it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "console/key.h"

struct LineEdit {
    std::string text;
    size_t cursor = 0;  // 0 .. text.size()
    size_t limit = 255; // bytes
    bool utf8 = false;

    explicit LineEdit(std::string start = {}, size_t limit_ = 255, bool utf8_ = false)
        : text(std::move(start)), cursor(text.size()), limit(limit_), utf8(utf8_) {
        if (text.size() > limit) text.resize(limit);
        cursor = text.size();
    }

    // Applies an editing key; false for a key that is not one (Enter, Esc, Tab, Up).
    bool apply(const Key& key);

    // The first column of text shown in a field of width columns, so that the
    // cursor is in view.
    size_t firstShown(size_t width) const;
};
