// The three files a drawing is saved as: our screen file, the archives' scene ANSI
// with a SAUCE record, or UTF-8 text for today's terminals.
#pragma once

#include <string_view>

enum class FileFormat { Screen, Scene, Utf8Text };

// The format a name calls for when no file of that name was opened: the screen
// file for a name ending in ".scr" (any case), scene ANSI for every other.
FileFormat formatForName(std::string_view name);
