// Saving a file whole: the bytes go to a temporary file in the target's directory,
// which is renamed over the target only once everything is written and synced. An
// existing file is thus replaced whole or left untouched. Every temporary file (of
// a save, a backup, an emergency copy) is named ".FILE.tesseran-XXXXXX" after the
// drawing's FILE and created exclusively. A symbolic link is
// followed: what is saved is the file it points to, and the link stays.
//
// What the replaced file was is kept: its permission bits, and its owner and group
// where the process may set them. A file with more than one hard link, or one in a
// directory that takes no new file although the file itself can be written, is
// written in place instead, so that every name of it sees the new drawing.
//
// A run's first save also keeps what it replaces, as the target's name with "~"
// appended. The backup is a hard link made before the rename where the file system
// has them, so it is the old file itself; elsewhere (exFAT, FAT, some network file
// systems), and before a write in place, it is a finished copy.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "console/io_result.h"
#include "format/file_paths.h"

// A name in a directory holds at most this many bytes.
inline constexpr size_t NAME_MAX_BYTES = 255;

// base + suffix, with base cut (keeping its extension, never inside a UTF-8
// character) when the whole would be longer than a directory entry allows.
std::string fitName(const std::string& base, const std::string& suffix);

// The file a save of path writes: path itself, or what its symbolic links lead to.
std::string resolvedTarget(const std::string& path);

// Where a save of path keeps the file it replaces, beside the file saved.
std::string backupPath(const std::string& path);

// What stands at a name, to tell whether another program replaced or changed it.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

// Follows symbolic links, as a save does. A directory counts as nothing there: a
// save fails on it anyway.
FileIdentity identityOf(const std::string& path);

// When this run began: a temporary file whose inode last changed before it cannot
// belong to a save going on now, since writing a file, and linking one, move its
// change time.
timespec runStartTime();

// What a save may count on of the file system, and when the run it belongs to began.
// Saves take the machine as it is; the tests take hard links away (link fails with
// EPERM) and the rename that refuses to replace (EINVAL), as exFAT under FUSE has
// it, and start a run of their own.
struct SavePlace {
    bool hardLinks = true;
    bool renameNoReplace = true;
    timespec runStart = runStartTime();
};

// Writes bytes to path (relative to the current directory, or absolute). A file it
// replaces keeps its permission bits, owner and group; a new one gets 0666 less the
// umask. On failure nothing is left behind and the target is as it was (a write in
// place cut short leaves the file cut short).
IoResult saveFileWhole(const std::string& path, std::string_view bytes,
                       const SavePlace& place = {});

// Writes bytes under the first free one of dir/base+suffix, dir/base+suffix.1, ...
// (each shortened with fitName), and never over anything: the finished temporary
// file is linked to the name, or renamed without replacing, or the name created
// exclusively and written, so that something standing there, also made by another
// process a moment before, is never touched. Puts the name taken in savedAs. The
// file's mode is a new file's, without the permission bits mostOpen lacks.
IoResult saveFileUnderFreeName(const std::string& dir, const std::string& base,
                               const std::string& suffix, std::string_view bytes,
                               std::string& savedAs, mode_t mostOpen = 07777,
                               const SavePlace& place = {});

// Whether a failure with this errno means the directory takes no new file (full,
// read-only, not writable, gone), so that another directory may.
bool directoryRefusedFile(int error);

// The directories an emergency copy tries after the file's own: $HOME, then
// $TMPDIR or /tmp.
std::string homeDirectory();
std::string temporaryDirectory();

struct SaveOutcome {
    IoResult result = IoResult::success();
    // The failed step was keeping the old file: nothing was replaced.
    bool backupFailed = false;
    // The save replaced something, which is now at backupName.
    bool oldKept = false;
    std::string backupName;
};

// As saveFileWhole, but whatever stands at path (except a directory, which the save
// refuses anyway) is first kept at backupPath(path), replacing an older backup
// whole; when that directory takes no new file, under a free name in $HOME or the
// temporary directory. A backup that cannot be made stops the save before the
// target is touched: the user still has the old file and the drawing.
SaveOutcome saveFileKeepingOld(const std::string& path, std::string_view bytes,
                               const SavePlace& place = {});

// Temporary files of a save of path that a kill left behind: regular files named
// exactly as this module names them (".FILE.tesseran-" and six letters or digits),
// the user's own, unchanged since before the place's run began. Every save removes
// them; nothing else of a like name is touched.
void removeStaleTemporaries(const std::string& path, const SavePlace& place = {});
