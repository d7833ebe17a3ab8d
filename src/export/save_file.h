// Saving a file whole: the bytes go to a temporary file beside the target, which is
// renamed over the target only once everything is written and synced. An existing
// file is thus replaced whole or left untouched; a symbolic link of the target's
// name is replaced, not followed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* EXPORT_FILE_NAME = "TESSERAN.SCR";

// Writes bytes to the file name in the current directory. A file it replaces keeps
// its permission bits; a new one gets 0666 less the umask. Returns the system's
// message on failure (nothing is left behind then), nothing on success.
std::optional<std::string> saveFileWhole(const std::string& name, std::string_view bytes);
