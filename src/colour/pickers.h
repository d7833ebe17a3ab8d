// The colour pickers of F9 and F10: a full-screen menu of swatches on menuPage, a
// wait for one key that names a colour, and the pen and the status row updated.
// The canvas page is never drawn on, so only the page shown changes.
#pragma once

#include <string_view>

class Context;

// Five full blocks (code 219): a swatch row of the menus.
inline constexpr std::string_view SWATCH = "\xDB\xDB\xDB\xDB\xDB";

// Keys a picker accepts; single characters only.
inline constexpr std::string_view FG_KEYS = "0123456789ABCDEFabcdef"; // F9
inline constexpr std::string_view FG_KEYS_UPPER = "0123456789ABCDEF"; // Ctrl+F
inline constexpr std::string_view BG_KEYS = "01234567";               // F10, Ctrl+B

// Draw a menu on menuPage while the canvas page stays visible; end with the pen's
// colours current.
void drawForegroundMenu(Context& ctx);
void drawBackgroundMenu(Context& ctx);

// Show the menu and wait for a key of keys (FG_KEYS or FG_KEYS_UPPER), or a left
// click on a colour it accepts. The chosen colour keeps the pen's blink switch.
// Esc leaves without a colour: the pen and the status row stay as they were.
// Ends with the canvas page active and visible, the pen's colours current, the
// cursor at the editing position and helpShown 0; returns whether a colour was
// chosen.
bool pickForeground(Context& ctx, std::string_view keys);

// The same for the background (BG_KEYS): sets the pen's background.
bool pickBackground(Context& ctx);
