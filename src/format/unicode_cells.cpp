#include "format/unicode_cells.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace {

// The C library knows the widths of its Unicode version; its "C.UTF-8" locale is
// always there, and taking it for one call leaves the program's own locale alone.
locale_t utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

struct Composition {
    char32_t base, mark, letter;
};

// Every letter of code page 437 that decomposes, as its base and mark.
constexpr Composition COMPOSITIONS[] = {
    {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8}, {'i', 0x300, 0xEC}, {'o', 0x300, 0xF2},
    {'u', 0x300, 0xF9}, {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED},
    {'o', 0x301, 0xF3}, {'u', 0x301, 0xFA}, {'E', 0x301, 0xC9}, {'a', 0x302, 0xE2},
    {'e', 0x302, 0xEA}, {'i', 0x302, 0xEE}, {'o', 0x302, 0xF4}, {'u', 0x302, 0xFB},
    {'n', 0x303, 0xF1}, {'N', 0x303, 0xD1}, {'a', 0x308, 0xE4}, {'e', 0x308, 0xEB},
    {'i', 0x308, 0xEF}, {'o', 0x308, 0xF6}, {'u', 0x308, 0xFC}, {'y', 0x308, 0xFF},
    {'A', 0x308, 0xC4}, {'O', 0x308, 0xD6}, {'U', 0x308, 0xDC}, {'a', 0x30A, 0xE5},
    {'A', 0x30A, 0xC5}, {'c', 0x327, 0xE7}, {'C', 0x327, 0xC7},
};

} // namespace

int terminalColumns(char32_t ch) {
    const locale_t locale = utf8Locale();
    if (locale == locale_t{}) return ch >= 0x300 && ch <= 0x36F ? 0 : 1;
    const locale_t before = uselocale(locale);
    const int columns = wcwidth(static_cast<wchar_t>(ch));
    uselocale(before);
    return columns < 0 ? 1 : columns;
}

char32_t composedLetter(char32_t base, char32_t mark) {
    for (const Composition& c : COMPOSITIONS) {
        if (c.base == base && c.mark == mark) return c.letter;
    }
    return 0;
}
