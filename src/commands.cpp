#include "commands.h"

#include "colour/blink.h"
#include "colour/pickers.h"
#include "colour/recolour.h"
#include "console/console.h"
#include "editor/status_line.h"
#include "editor/typing.h"
#include "editor/undo_redo.h"
#include "export/export_screen.h"
#include "export/record_form.h"
#include "export/save_as.h"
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
    {22, undoChange}, // Alt+U
    {18, redoChange}, // Alt+E
    {31, saveAs},     // Alt+S
    {23, editRecord}, // Alt+I
};

} // namespace

MainLoopKeys mainLoopKeys() {
    return {CONTROL_KEYS, EXTENDED_KEYS};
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
    onKeyEvent(11, cursorUp);
    onKeyEvent(12, cursorLeft);
    onKeyEvent(13, cursorRight);
    onKeyEvent(14, cursorDown);
}
