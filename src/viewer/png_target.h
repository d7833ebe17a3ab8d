// Where --png writes its picture. A regular file, or a name where nothing stands
// yet, is written as the editor saves a drawing (save_file.h): a temporary file
// renamed over it once complete, so it is replaced whole or not at all, and a
// symbolic link is written through. Anything else (a pipe, /dev/stdout, a device)
// is written directly, as a stream. Nothing that is not a PNG already is written
// over: a regular file must be empty or begin with the PNG signature, so that
// swapped arguments (--png art.ans art.png) cannot replace the art, and a
// terminal is never sent the picture's bytes.
#pragma once

#include <string>
#include <string_view>

// The eight bytes every PNG file starts with.
inline constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// Why the picture may not go to path, as one line naming it, or "" when it may.
std::string pngTargetRefusal(const std::string& path);

// Writes the picture to path; "" once it is all written, else one line saying
// what failed.
std::string writePng(const std::string& path, std::string_view png);
