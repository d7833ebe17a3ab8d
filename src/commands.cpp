#include "commands.h"

#include "colour/blink.h"
#include "colour/pickers.h"
#include "colour/recolour.h"
#include "console/console.h"
#include "editor/block_tool.h"
#include "editor/main_loop.h"
#include "editor/pick_cell.h"
#include "editor/state.h"
#include "editor/status_line.h"
#include "editor/tools.h"
#include "editor/typing.h"
#include "editor/undo_redo.h"
#include "files/export_screen.h"
#include "files/record_form.h"
#include "files/save_as.h"
#include "glyphs/glyph_table.h"
#include "glyphs/help_page.h"
#include "glyphs/scatter.h"
#include "glyphs/select_glyph_set.h"
#include "screens/drawing_rows.h"
#include "screens/wipe_exit.h"
#include "tools/flood_fill.h"
#include "tools/line_tool.h"
#include "tools/pixel_tool.h"

namespace {

// Esc ends the drawing tool that is on; with none, it leaves.
void endToolOrExit() {
    if (activeTool() != nullptr)
        endTool();
    else
        confirmExit();
}

constexpr uint8_t ALT_L = 38, ALT_H = 35; // scan codes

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
    {27, endToolOrExit},     // Esc
};

// While the help page is shown, PgUp and PgDn turn its pages.
void pageUpOrHelp() {
    if (editorState.helpShown)
        helpPageUp();
    else
        pageUp();
}

void pageDownOrHelp() {
    if (editorState.helpShown)
        helpPageDown();
    else
        pageDown();
}

// PC scan codes of Alt with a letter (as in nano, since Ctrl+Z and Ctrl+Y type) and
// of the keys that move through a drawing; Ctrl+Home before Home.
const ExtendedKey EXTENDED_KEYS[] = {
    {22, undoChange},         // Alt+U
    {18, redoChange},         // Alt+E
    {19, askDrawingRows},     // Alt+R
    {31, saveAs},             // Alt+S
    {23, editRecord},         // Alt+I
    {ALT_L, cycleLineTool},   // Alt+L
    {ALT_H, togglePixelTool}, // Alt+H
    {33, floodFill},          // Alt+F
    {30, startBlock},         // Alt+A, nano's mark
    {47, pasteClipboard},     // Alt+V
    {25, pickCell},           // Alt+P
    {34, openGlyphTable},     // Alt+G
    {scan::PGUP, pageUpOrHelp},
    {scan::PGDN, pageDownOrHelp},
    {scan::HOME, firstRow, keymod::CTRL},
    {scan::END, lastRow, keymod::CTRL},
    {scan::HOME, lineStart},
    {scan::END, lineEnd},
};

// The arrows move the editing position, unless a block or float, or else the
// drawing tool that is on, takes the step.
void arrow(int dRow, int dCol, Arrow toolStep, void (*move)()) {
    if (!blockToolArrow(dRow, dCol) && !toolArrow(toolStep)) move();
}

// Keys the block tool lets by: Alt+L and Alt+H start a drawing tool, which ends the
// block or float (one tool at a time), and while the help is shown PgUp and PgDn turn
// its pages.
bool passesBlockTool(const Key& key) {
    if (key.code != 0 || key.isMouse()) return false;
    if (key.scan == ALT_L || key.scan == ALT_H) return true;
    return editorState.helpShown && (key.scan == scan::PGUP || key.scan == scan::PGDN);
}

bool blockToolFirst(const Key& key) {
    return !passesBlockTool(key) && blockToolKey(key);
}

} // namespace

MainLoopKeys mainLoopKeys() {
    return {CONTROL_KEYS, EXTENDED_KEYS, blockToolFirst};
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
    onKeyEvent(11, [] { arrow(-1, 0, Arrow::Up, cursorUp); });
    onKeyEvent(12, [] { arrow(0, -1, Arrow::Left, cursorLeft); });
    onKeyEvent(13, [] { arrow(0, 1, Arrow::Right, cursorRight); });
    onKeyEvent(14, [] { arrow(1, 0, Arrow::Down, cursorDown); });
}
