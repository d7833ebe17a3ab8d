// Turns a screen file into the bytes that draw it on a UTF-8 terminal, as the
// editor shows the file once it is opened: the header's background and erase, then
// every written cell by cursor position, rendition and the UTF-8 form of its code
// page 437 glyph, control codes included. Nothing else reaches the terminal, so a
// file from elsewhere cannot retitle, reprogram or query it: the output holds only
// ESC[2J, ESC[row;colH and renditions of the codes 0, 5, 30-37, 40-47 and either
// 1 or 90-97. It ends with the attributes reset and the cursor below the drawing.
#pragma once

#include <string>
#include <string_view>

#include "export/load_screen.h"

// How bright foregrounds (colours 8-15) are asked for: as bold plus the colour where
// the terminal has 8 colours, as the bright colour itself (90-97) where it has 16 or
// more, so that no stock terminal draws them in a bold face. The editor's own
// drawing follows the same rule.
enum class TerminalColours { Eight, Sixteen };

std::string playScreen(const LoadedScreen& screen, TerminalColours colours);

// The pieces of a playback, for a player that draws cells as they come: the
// header's background and erase, and one cell by position.
void appendPlayHeader(std::string& out, std::string_view prefix);
void appendPlayCell(std::string& out, int row, int col, const ScreenCell& cell,
                    TerminalColours colours);
std::string playScreen(std::string_view file, TerminalColours colours = TerminalColours::Eight);

// What follows the picture: reset, then a line break from the last drawing row.
inline constexpr std::string_view PLAYBACK_TAIL = "\x1b[0m\x1b[23;1H\n";
