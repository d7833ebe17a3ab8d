#include "export/save_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "export/file_paths.h"

namespace {

// A temporary name must stay within the 255 bytes a directory entry allows.
constexpr size_t TEMP_BASE_MAX = 200;

// path, path.1, ... path.999: then the directory is full of them, and a fresh name
// is not worth looking further for.
constexpr int FREE_NAME_TRIES = 1000;

std::string baseOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "dir/.base" and a suffix: hidden, and beside the target so that the rename stays
// within one file system.
std::string tempStem(const std::string& path) {
    return directoryOf(path) + "/." + baseOf(path).substr(0, TEMP_BASE_MAX);
}

// The mode an ordinary create would give, or the mode of the regular file being
// replaced. A link or anything else of that name is replaced by a fresh file.
mode_t modeForReplacement(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The rename is already done; syncing the directory only makes it survive a crash,
// so a failure here does not undo a good save.
void syncDirectory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Removes an unfinished temporary file and hands on the failure.
IoResult discard(const std::string& tempName, IoResult failure) {
    unlink(tempName.c_str());
    return failure;
}

// Writes the bytes to a new temporary file beside path and names it in tempName.
IoResult writeTempFile(const std::string& path, std::string_view bytes, std::string& tempName) {
    const mode_t mode = modeForReplacement(path);
    const std::string pattern = tempStem(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return IoResult::fromErrno();
    tempName = name.data();
    IoResult result = IoResult::success();
    if (fchmod(fd, mode) != 0) result = IoResult::fromErrno();
    if (result) result = writeAll(fd, bytes);
    if (result && fsync(fd) != 0) result = IoResult::fromErrno();
    if (close(fd) != 0 && result) result = IoResult::fromErrno();
    return result ? result : discard(tempName, result);
}

struct Backup {
    IoResult result = IoResult::success();
    bool made = false;
};

// Links what stands at path (the link itself for a symbolic link: linkat without
// AT_SYMLINK_FOLLOW) under a fresh name, then renames that over the backup, so an
// older backup is replaced whole or stays as it was.
Backup keepOldFile(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? Backup{} : Backup{IoResult::fromErrno()};
    if (S_ISDIR(st.st_mode)) return Backup{};
    const std::string stem = tempStem(path) + "~." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string link = stem + std::to_string(attempt);
        if (linkat(AT_FDCWD, path.c_str(), AT_FDCWD, link.c_str(), 0) != 0) {
            if (errno == EEXIST) continue; // left by an earlier run with our process id
            return Backup{IoResult::fromErrno()};
        }
        if (rename(link.c_str(), backupPath(path).c_str()) != 0)
            return Backup{discard(link, IoResult::fromErrno())};
        // When the backup already was another name of the same file, the rename did
        // nothing and the fresh link is still there.
        unlink(link.c_str());
        return Backup{IoResult::success(), true};
    }
    return Backup{IoResult::failure(EEXIST)};
}

SaveOutcome save(const std::string& path, std::string_view bytes, bool keepOld) {
    // "dir/" names a directory, which a file cannot replace.
    if (baseOf(path).empty()) return SaveOutcome{IoResult::failure(EISDIR)};
    std::string tempName;
    if (IoResult written = writeTempFile(path, bytes, tempName); !written)
        return SaveOutcome{written};
    SaveOutcome outcome;
    if (keepOld) {
        const Backup backup = keepOldFile(path);
        if (!backup.result) return SaveOutcome{discard(tempName, backup.result), true};
        outcome.oldKept = backup.made;
    }
    if (rename(tempName.c_str(), path.c_str()) != 0)
        return SaveOutcome{discard(tempName, IoResult::fromErrno())};
    syncDirectory(directoryOf(path));
    return outcome;
}

} // namespace

std::string backupPath(const std::string& path) {
    return path + "~";
}

IoResult saveFileWhole(const std::string& path, std::string_view bytes) {
    return save(path, bytes, false).result;
}

IoResult saveFileUnderFreeName(const std::string& path, std::string_view bytes,
                               std::string& savedAs) {
    if (baseOf(path).empty()) return IoResult::failure(EISDIR);
    std::string tempName;
    if (IoResult written = writeTempFile(path, bytes, tempName); !written) return written;
    for (int n = 0; n < FREE_NAME_TRIES; ++n) {
        const std::string name = n == 0 ? path : path + "." + std::to_string(n);
        if (link(tempName.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return discard(tempName, IoResult::fromErrno());
        }
        unlink(tempName.c_str());
        syncDirectory(directoryOf(path));
        savedAs = name;
        return IoResult::success();
    }
    return discard(tempName, IoResult::failure(EEXIST));
}

SaveOutcome saveFileKeepingOld(const std::string& path, std::string_view bytes) {
    return save(path, bytes, true);
}
