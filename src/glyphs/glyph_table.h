// Alt+G: a page of all 256 code page 437 glyphs, 16 by 16 in the pen's colours, the
// chosen one in reverse video. The arrows (wrapping) or a left click choose; Enter
// makes the choice the brush and types it once at the editing position, as one undo
// step; Esc leaves with nothing changed. While it is shown it takes the arrows as
// its own keys and holds the F-key events until it ends, as a prompt does. Glyphs
// that no glyph set holds are reachable here.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"

class Context;

void openGlyphTable(Context& ctx);

// The glyph whose cell of the table the mouse report is on, if any: for tests.
std::optional<uint8_t> glyphAtCell(int row, int col);
