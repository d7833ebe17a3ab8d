// Saving a file whole: the bytes go to a temporary file in the target's directory,
// which is renamed over the target only once everything is written and synced. An
// existing file is thus replaced whole or left untouched; a symbolic link of the
// target's name is replaced, not followed.
//
// A run's first save also keeps what it replaces, as the target's name with "~"
// appended. The backup is a hard link made before the rename, so it is the old file
// itself, never a partial copy; when the target is a symbolic link, the link is
// what gets replaced, so the link is what is kept (its target is not touched).
#pragma once

#include <string>
#include <string_view>

#include "console/io_result.h"

// Where a save of path keeps the file it replaces.
std::string backupPath(const std::string& path);

// Writes bytes to path (relative to the current directory, or absolute). A file it
// replaces keeps its permission bits; a new one gets 0666 less the umask. On
// failure nothing is left behind and the target is as it was.
IoResult saveFileWhole(const std::string& path, std::string_view bytes);

// Writes bytes as saveFileWhole does, but under the first of path, path.1, path.2,
// ... that is free, and never over anything: the finished temporary file is linked
// to the name, which fails when something stands there, also when another process
// made it a moment before. Puts the name taken in savedAs.
IoResult saveFileUnderFreeName(const std::string& path, std::string_view bytes,
                               std::string& savedAs);

struct SaveOutcome {
    IoResult result = IoResult::success();
    // The failed step was keeping the old file: nothing was replaced.
    bool backupFailed = false;
    // The save replaced something, which is now at backupPath(path).
    bool oldKept = false;
};

// As saveFileWhole, but whatever stands at path (except a directory, which the save
// refuses anyway) is first kept at backupPath(path), replacing an older backup
// whole. A backup that cannot be made stops the save before the target is touched:
// the user still has the old file and the drawing, and can clear the way.
SaveOutcome saveFileKeepingOld(const std::string& path, std::string_view bytes);
