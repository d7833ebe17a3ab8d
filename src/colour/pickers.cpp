#include "colour/pickers.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "editor/context.h"
#include "editor/page_wait.h"
#include "editor/screen_view.h"
#include "editor/status_line.h"
#include "format/ansi_codes.h"

namespace {

// The left-pointing arrow beside each swatch.
constexpr uint8_t ARROW = 27;

// Where each entry's name stands below its swatch, by colour 1-15.
struct EntryName {
    std::string_view text;
    int row, col;
};
constexpr EntryName ENTRY_NAMES[16] = {
    {"", 0, 0},
    {"BLUE", 9, 1},
    {"GREEN", 14, 1},
    {"CYAN", 19, 1},
    {"RED", 4, 24},
    {"MAGENTA", 9, 22},
    {"BROWN", 14, 23},
    {"WHITE", 19, 23},
    {"GRAY", 4, 45},
    {"LITE BLUE", 9, 43},
    {"LITE GREEN", 14, 43},
    {"LITE CYAN", 19, 43},
    {"LITE RED", 4, 65},
    {"LITE MAGENTA", 9, 63},
    {"YELLOW", 14, 67},
    {"HI-INTENS. WHITE", 19, 61},
};

constexpr int QUESTION_ROW = 22;
constexpr int QUESTION_COL = 16;

char colourDigit(int k) {
    return char(k < 10 ? '0' + k : 'A' + k - 10);
}

// Entry k in a grid of four rows: a 5 x 3 block of colour k, the arrow and the
// entry's key to its right on the middle row, the name below.
void drawEntry(int k) {
    int left = 1 + 22 * (k / 4), top = 1 + 5 * (k % 4);
    setColors(k, 0);
    for (int row = top; row < top + 3; ++row) {
        moveCursor(row, left);
        putText(SWATCH);
    }
    moveCursor(top + 1, left + 5);
    putText("  ");
    setColors(7, 0);
    putGlyph(ARROW);
    putText(std::string{' ', colourDigit(k)});
    const EntryName& name = ENTRY_NAMES[k];
    moveCursor(name.row, name.col);
    putText(name.text);
}

// Black has no swatch: only its key, with the arrow in the background menu.
void drawBlackEntry(bool withArrow) {
    setColors(7, 0);
    moveCursor(2, 8);
    if (withArrow) {
        putGlyph(ARROW);
        putText(" 0");
    } else {
        putText("0");
    }
}

void drawMenu(const Context& ctx, int entries, bool background, std::string_view question) {
    setPages(menuPage, canvasPage);
    setColors(7, 0);
    clearScreen();
    drawBlackEntry(background);
    for (int k = 1; k < entries; ++k) drawEntry(k);
    setColors(7, 0);
    moveCursor(QUESTION_ROW, QUESTION_COL);
    putText(question);
    setStyle(ctx.session.state.penStyle());
}

bool accepted(Key key, std::string_view keys) {
    return key.code != 0 && keys.find(char(key.code)) != std::string_view::npos;
}

// Whether a cell of the menu belongs to entry k: its block (the swatch, the row on
// to the entry's key, and the blank rows beside them; for black, which has no
// swatch, the place one would stand and its key), or its name.
bool entryAt(int k, int row, int col) {
    const int left = 1 + 22 * (k / 4), top = 1 + 5 * (k % 4);
    if (row >= top && row < top + 3 && col >= left && col < left + 10) return true;
    const EntryName& name = ENTRY_NAMES[k];
    return row == name.row && col >= name.col && col < name.col + int(name.text.size());
}

// The key a left click on a colour of the menu stands for, as if it had been typed.
// Anything else a mouse reports (other buttons, a drag, a click between the
// entries) stands for no key.
Key keyOfClick(const MouseEvent& m, int entries) {
    if (m.kind != MouseEvent::Kind::Press || m.button != MouseEvent::Button::Left) return Key{};
    for (int k = 0; k < entries; ++k)
        if (entryAt(k, m.row, m.col)) return Key::character(uint8_t(colourDigit(k)));
    return Key{};
}

// Shows the menu and waits for an accepted key, which it returns, or for Esc,
// which leaves without a colour.
// A command run inside the wait (an arrow, F7, the other picker) may end with the
// canvas on view: the menu comes back at once, drawn anew since the other picker
// may have drawn over it, so that what is on view is what the next key answers.
// The help page (F1) stays on view until a key comes; that key is not taken: it
// brings the menu back.
std::optional<char> waitForColourKey(Context& ctx, void (*drawMenuPage)(Context&), int entries,
                                     std::string_view keys) {
    auto showMenu = [&ctx, drawMenuPage] {
        drawMenuPage(ctx);
        setPages(canvasPage, menuPage);
        ctx.session.state.helpShown = 0;
    };
    showMenu();
    for (;;) {
        Key key = waitKeyOnPage(menuPage, showMenu);
        // A lone Esc; one that begins a sequence arrives as the key it encodes.
        if (key.code == ESC) return std::nullopt;
        if (key.isMouse()) key = keyOfClick(key.mouse, entries);
        if (accepted(key, keys)) return char(key.code);
    }
}

int keyValue(char key) {
    if (key >= 'a' && key <= 'f') key = char(key - 32);
    return key <= '9' ? key - '0' : key - 'A' + 10;
}

void backToCanvas(Context& ctx) {
    setPages(canvasPage, canvasPage);
    moveToEditingPosition(ctx);
    ctx.session.state.helpShown = 0;
}

constexpr int FG_ENTRIES = 16;
constexpr int BG_ENTRIES = 8;

} // namespace

void drawForegroundMenu(Context& ctx) {
    drawMenu(ctx, FG_ENTRIES, false, "Which color do you want to use in the FOREGROUND?");
}

void drawBackgroundMenu(Context& ctx) {
    drawMenu(ctx, BG_ENTRIES, true, "Which color do you want to use in the BACKGROUND?");
}

bool pickForeground(Context& ctx, std::string_view keys) {
    const std::optional<char> key = waitForColourKey(ctx, drawForegroundMenu, FG_ENTRIES, keys);
    if (key) {
        int colour = keyValue(*key);
        // The pen keeps its blink switch: blinking it was, blinking it draws.
        ctx.session.state.pen.colour = colour;
        showColourName(ctx, colour, FG_NAME_COL);
    }
    backToCanvas(ctx);
    return key.has_value();
}

bool pickBackground(Context& ctx) {
    const std::optional<char> key = waitForColourKey(ctx, drawBackgroundMenu, BG_ENTRIES, BG_KEYS);
    if (key) {
        ctx.session.state.pen.background = keyValue(*key);
        showColourName(ctx, ctx.session.state.penBg(), BG_NAME_COL);
    }
    backToCanvas(ctx);
    return key.has_value();
}
