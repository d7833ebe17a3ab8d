// Turns an exported screen into the bytes that draw it on a UTF-8 terminal: the
// screen's own sequences, rebuilt from their parsed numbers, and every glyph byte
// as the UTF-8 form of its code page 437 glyph, control codes included. Nothing
// else reaches the terminal, so a file from elsewhere cannot retitle, reprogram or
// query it. The output ends with the attributes reset and the cursor on the row
// below the drawing.
#pragma once

#include <string>
#include <string_view>

std::string playScreen(std::string_view file);

// What follows the picture: reset, then a line break from the last drawing row.
inline constexpr std::string_view PLAYBACK_TAIL = "\x1b[0m\x1b[23;1H\n";
