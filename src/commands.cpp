#include "commands.h"

#include "colour/blink.h"
#include "colour/pickers.h"
#include "colour/recolour.h"
#include "console/console.h"
#include "editor/block_tool.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/pick_cell.h"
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
void endToolOrExit(Context& ctx) {
    if (activeTool(ctx.session) != nullptr)
        endTool(ctx);
    else
        confirmExit(ctx);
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
void pageUpOrHelp(Context& ctx) {
    if (ctx.session.state.helpShown)
        helpPageUp(ctx.session.state);
    else
        pageUp(ctx);
}

void pageDownOrHelp(Context& ctx) {
    if (ctx.session.state.helpShown)
        helpPageDown(ctx.session.state);
    else
        pageDown(ctx);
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
void arrow(Context& ctx, int dRow, int dCol, Arrow toolStep, Command move) {
    if (!blockToolArrow(ctx, dRow, dCol) && !toolArrow(ctx, toolStep)) move(ctx);
}

// Keys the block tool lets by: Alt+L and Alt+H start a drawing tool, which ends the
// block or float (one tool at a time), and while the help is shown PgUp and PgDn turn
// its pages.
bool passesBlockTool(const Context& ctx, const Key& key) {
    if (key.code != 0 || key.isMouse()) return false;
    if (key.scan == ALT_L || key.scan == ALT_H) return true;
    return ctx.session.state.helpShown && (key.scan == scan::PGUP || key.scan == scan::PGDN);
}

bool blockToolFirst(Context& ctx, const Key& key) {
    return !passesBlockTool(ctx, key) && blockToolKey(ctx, key);
}

} // namespace

MainLoopKeys mainLoopKeys() {
    return {CONTROL_KEYS, EXTENDED_KEYS, blockToolFirst};
}

void registerKeyEvents(Context& ctx) {
    // Each handler acts on the one context, which outlives the console's use of it.
    const auto on = [&ctx](int n, Command command) {
        onKeyEvent(n, [&ctx, command] { command(ctx); });
    };
    on(1, toggleHelp);
    on(2, exportScreen);
    on(3, [](Context& c) { selectGlyphSet(c, 1); });
    on(4, [](Context& c) { selectGlyphSet(c, 2); });
    on(5, [](Context& c) { selectGlyphSet(c, 3); });
    on(6, [](Context& c) { selectGlyphSet(c, 4); });
    on(7, blinkOn);
    on(8, blinkOff);
    on(9, [](Context& c) { pickForeground(c, FG_KEYS); });
    on(10, [](Context& c) { pickBackground(c); });
    on(11, [](Context& c) { arrow(c, -1, 0, Arrow::Up, cursorUp); });
    on(12, [](Context& c) { arrow(c, 0, -1, Arrow::Left, cursorLeft); });
    on(13, [](Context& c) { arrow(c, 0, 1, Arrow::Right, cursorRight); });
    on(14, [](Context& c) { arrow(c, 1, 0, Arrow::Down, cursorDown); });
}
