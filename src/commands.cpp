#include "commands.h"

#include "colour/blink.h"
#include "colour/pickers.h"
#include "colour/recolour.h"
#include "console/console.h"
#include "editor/block_tool.h"
#include "editor/pick_cell.h"
#include "editor/status_line.h"
#include "editor/typing.h"
#include "editor/undo_redo.h"
#include "export/export_screen.h"
#include "glyphs/glyph_table.h"
#include "glyphs/help_page.h"
#include "glyphs/scatter.h"
#include "glyphs/select_glyph_set.h"
#include "screens/wipe_exit.h"

namespace {

// In the order the main loop tests them.
const ControlKey CONTROL_KEYS[] = {
    {2, recolourBackground}, // Ctrl+B
    {23, wipeCanvas},        // Ctrl+W
    {4, deleteLeft},         // Ctrl+D
    {6, recolourForeground}, // Ctrl+F
    {8, deleteLeft},         // Backspace
    {9, toggleInsert},       // Tab, Ctrl+I
    {13, newLine},           // Enter
    {18, scatterGlyphs},     // Ctrl+R
    {27, confirmExit},       // Esc
};

// PC scan codes of Alt with a letter; as in nano, since Ctrl+Z and Ctrl+Y type.
const ExtendedKey EXTENDED_KEYS[] = {
    {22, undoChange},     // Alt+U
    {18, redoChange},     // Alt+E
    {30, startBlock},     // Alt+A, nano's mark
    {47, pasteClipboard}, // Alt+V
    {25, pickCell},       // Alt+P
    {34, openGlyphTable}, // Alt+G
};

// The arrows move the editing position, unless a block or float takes the step.
void arrow(int dRow, int dCol, void (*move)()) {
    if (!blockToolArrow(dRow, dCol)) move();
}

} // namespace

MainLoopKeys mainLoopKeys() {
    return {CONTROL_KEYS, EXTENDED_KEYS, blockToolKey};
}

void registerKeyEvents() {
    onKeyEvent(1, toggleHelp);
    onKeyEvent(2, exportScreen);
    onKeyEvent(3, [] { selectGlyphSet(1); });
    onKeyEvent(4, [] { selectGlyphSet(2); });
    onKeyEvent(5, [] { selectGlyphSet(3); });
    onKeyEvent(6, [] { selectGlyphSet(4); });
    onKeyEvent(7, blinkOn);
    onKeyEvent(8, blinkOff);
    onKeyEvent(9, [] { pickForeground(FG_KEYS); });
    onKeyEvent(10, pickBackground);
    onKeyEvent(11, [] { arrow(-1, 0, cursorUp); });
    onKeyEvent(12, [] { arrow(0, -1, cursorLeft); });
    onKeyEvent(13, [] { arrow(0, 1, cursorRight); });
    onKeyEvent(14, [] { arrow(1, 0, cursorDown); });
}
