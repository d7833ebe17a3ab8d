#include "glyphs/help_page.h"

#include <cassert>
#include <iterator>
#include <string>
#include <string_view>

#include "console/console.h"
#include "editor/context.h"
#include "editor/glyph_sets.h"
#include "editor/screen_view.h"
#include "glyphs/key_table.h"

namespace {

struct PlacedText {
    int row;
    int col;
    std::string_view text;
};

// Everything on the help page but the glyph cells, light grey on black.
constexpr PlacedText HELP_TEXT[] = {
    {2, 1, "  !     @     #     $     %     ^     &     *     (     )     _     +"},
    {4, 1, "  1     2     3     4     5     6     7     8     9     0     -     ="},
    {6, 1, "    Q     W     E     R     T     Y     U     I     O     P     [     ]"},
    {8, 1, "      A     S     D     F     G     H     J     K     L     ;     '     `"},
    {10, 1, "  \\     Z     X     C     V     B     N     M     ,     .     /"},
    {15, 1, "F1  = Display Help Screen"},
    {15, 40, "<Esc> = Exit"},
    {16, 1, "F3  = Select Character Set 1"},
    {16, 40, "  ^F = Set Default Foreground"},
    {17, 1, "F4  = Select Character Set 2"},
    {17, 40, "  ^I = Toggle Insert Mode On/Off"},
    {18, 1, "F5  = Select Character Set 3"},
    {18, 40, "  ^D = Delete Character to Left"},
    {19, 1, "F6  = Select Character Set 4"},
    {19, 40, "  ^R = Random graphic placement"},
    {20, 1, "F7  = Character Blink ON"},
    {20, 40, "  ^W = Wipe Screen"},
    {21, 1, "F8  = Character Blink OFF"},
    {22, 1, "F9  = Set Foreground Color"},
    // The four arrow glyphs: up, down, right, left.
    {22, 40, "\x18\x19\x1a\x1b = Cursor movement"},
    {23, 1, "F10 = Set Background Color"},
    {24, 1, "PgDn: more keys"},
    // Row 25 is written without a line break: one after it would scroll the page.
    {25, 30, "PRESS F1 TO RETURN"},
};

// The keyboard rows of the key map: slots, screen row, glyph column of the first
// slot. Labels and glyph cells stand six columns apart.
struct KeyRow {
    int firstSlot;
    int lastSlot;
    int row;
    int firstCol;
};
constexpr KeyRow KEY_ROWS[] = {
    {1, 12, 2, 5}, {13, 24, 4, 5}, {25, 36, 6, 7}, {37, 48, 8, 9}, {49, 59, 10, 5},
};
constexpr int KEY_SPACING = 6;

// Two columns of groups, each group whole in one column: a name, then its keys one
// column in and what they do KEY_WIDTH columns further.
constexpr int MORE_KEYS_COLUMNS[] = {1, 41};
constexpr int MORE_KEYS_LAST_ROW = 23;

void drawMoreKeysPage() {
    setPages(moreKeysPage, canvasPage);
    setColors(7, 0);
    clearScreen();
    std::size_t column = 0;
    int row = 1;
    for (const KeyGroup& group : keyGroups()) {
        if (row + int(group.entries.size()) > MORE_KEYS_LAST_ROW) {
            ++column;
            row = 1;
        }
        assert(column < std::size(MORE_KEYS_COLUMNS) && "the keys outgrew the page");
        const int col = MORE_KEYS_COLUMNS[column];
        moveCursor(row++, col);
        putText(group.name);
        for (const KeyEntry& entry : group.entries) {
            std::string line(entry.keys);
            line.resize(KEY_WIDTH, ' ');
            moveCursor(row++, col + 1);
            putText(line + std::string(entry.does));
        }
    }
    moveCursor(24, 1);
    putText("PgUp: first page");
    moveCursor(25, 30);
    putText("PRESS F1 TO RETURN");
    moveCursor(1, 80);
}

} // namespace

ScreenPos keyMapCell(int k) {
    for (const KeyRow& r : KEY_ROWS)
        if (k >= r.firstSlot && k <= r.lastSlot)
            return {r.row, r.firstCol + KEY_SPACING * (k - r.firstSlot)};
    assert(false && "slot outside 1-59");
    return {1, 1};
}

void drawHelpPage() {
    drawMoreKeysPage();
    setPages(helpPage, canvasPage);
    setColors(7, 0);
    clearScreen();
    for (const PlacedText& t : HELP_TEXT) {
        moveCursor(t.row, t.col);
        putText(t.text);
    }
    moveCursor(1, 80);
}

void drawKeyMap(EditorState& s) {
    s.helpBusy = 1;
    setPages(helpPage, canvasPage);
    setColors(7, 0);
    for (int k = 1; k <= KEY_COUNT; ++k) {
        uint8_t g = glyphTable[s.glyphSet][k];
        ScreenPos cell = keyMapCell(k);
        moveCursor(cell.row, cell.col);
        // putGlyph: codes 28 and 29 are glyphs here, not cursor moves.
        putGlyph(g != 0 ? g : uint8_t(' '));
    }
    s.helpBusy = 0;
    setPages(canvasPage, canvasPage);
    setStyle(s.penStyle());
}

void toggleHelp(Context& ctx) {
    EditorState& s = ctx.session.state;
    if (s.helpBusy) {
        s.helpPending = 1;
        return;
    }
    if (!s.helpShown) {
        setPages(canvasPage, helpPage);
        s.helpShown = 1;
        return;
    }
    setPages(canvasPage, canvasPage);
    s.helpShown = 0;
    moveToEditingPosition(ctx);
}

void finishHelpRedraw(EditorState& s) {
    if (s.helpPending) {
        s.helpPending = 0;
        s.helpShown = 1;
        setPages(canvasPage, helpPage);
    } else {
        s.helpShown = 0;
    }
}

bool helpPageDown(const EditorState& s) {
    if (!s.helpShown || visiblePage() != helpPage) return s.helpShown != 0;
    setPages(canvasPage, moreKeysPage);
    return true;
}

bool helpPageUp(const EditorState& s) {
    if (!s.helpShown || visiblePage() != moreKeysPage) return s.helpShown != 0;
    setPages(canvasPage, helpPage);
    return true;
}
