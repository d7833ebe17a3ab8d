#include "format/save_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "format/file_paths.h"

namespace {

// A temporary name must stay within the 255 bytes a directory entry allows.
constexpr size_t TEMP_BASE_MAX = 200;

// Every temporary file of ours is ".NAME.tesseran-" and six letters or digits, NAME
// the drawing's file (cut to TEMP_BASE_MAX): a name no user gives a file, so that
// the clean-up of stale ones never takes a user's ".art.ans.backup".
constexpr std::string_view TEMP_MARK = ".tesseran-";
constexpr size_t TEMP_RANDOM_LENGTH = 6;
constexpr std::string_view TEMP_RANDOM_LETTERS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Fresh names tried before a link gives up (each taken name is another run's).
constexpr int TEMP_NAME_TRIES = 100;

// path, path.1, ... path.999: then the directory is full of them, and a fresh name
// is not worth looking further for.
constexpr int FREE_NAME_TRIES = 1000;

// Symbolic links followed before a name is taken as it stands (the kernel's own
// limit is 40).
constexpr int LINK_HOPS_MAX = 40;

timespec realTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// Taken as the program starts (runStartTime).
const timespec RUN_START = realTimeNow();

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

int linkNoFollow(const std::string& from, const std::string& to, const SavePlace& place) {
    if (!place.hardLinks) {
        errno = EPERM;
        return -1;
    }
    return linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0);
}

int renameNoReplace(const std::string& from, const std::string& to, const SavePlace& place) {
    if (!place.renameNoReplace) {
        errno = EINVAL;
        return -1;
    }
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

// The file system has no hard links, or none for this file.
bool linksUnsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK ||
           error == EXDEV;
}

bool renameNoReplaceUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// path with its last component replaced by name: "a/b" and "c" give "a/c".
std::string besideOf(const std::string& path, const std::string& name) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// ".base.tesseran-": hidden, and made in the directory where it is renamed or
// linked, so that the rename stays within one file system.
std::string tempPrefix(const std::string& base) {
    return "." + base.substr(0, TEMP_BASE_MAX) + std::string{TEMP_MARK};
}

std::string tempPattern(const std::string& dir, const std::string& base) {
    return joinPath(dir, tempPrefix(base) + std::string(TEMP_RANDOM_LENGTH, 'X'));
}

// A name as mkostemp makes it from tempPattern, for a link (which mkostemp cannot
// make).
std::string freshTempName(const std::string& dir, const std::string& base) {
    std::random_device letters;
    std::uniform_int_distribution<size_t> pick(0, TEMP_RANDOM_LETTERS.size() - 1);
    std::string name = tempPrefix(base);
    for (size_t i = 0; i < TEMP_RANDOM_LENGTH; ++i) name += TEMP_RANDOM_LETTERS[pick(letters)];
    return joinPath(dir, name);
}

bool isTempName(const std::string& entry, const std::string& base) {
    const std::string prefix = tempPrefix(base);
    if (entry.size() != prefix.size() + TEMP_RANDOM_LENGTH || !entry.starts_with(prefix))
        return false;
    return std::all_of(entry.begin() + std::ptrdiff_t(prefix.size()), entry.end(), [](char ch) {
        return TEMP_RANDOM_LETTERS.find(ch) != std::string_view::npos;
    });
}

// The mode an ordinary create gives.
mode_t modeForNewFile() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives a new file the owner, group and mode of the file it stands in for, as far
// as the process may: root keeps another user's file theirs, a user in the file's
// group keeps the group. Failures leave mkostemp's 0600, never more open.
void takeOverIdentity(int fd, const struct stat* like, mode_t mode) {
    if (like != nullptr && (like->st_uid != geteuid() || like->st_gid != getegid())) {
        if (fchown(fd, like->st_uid, like->st_gid) != 0) (void)fchown(fd, uid_t(-1), like->st_gid);
    }
    (void)fchmod(fd, mode);
}

mode_t modeOf(const struct stat* like) {
    return like != nullptr ? like->st_mode & 07777 : modeForNewFile();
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

IoResult writeSyncClose(int fd, std::string_view bytes) {
    IoResult result = writeAll(fd, bytes);
    if (result && fsync(fd) != 0) result = IoResult::fromErrno();
    if (close(fd) != 0 && result) result = IoResult::fromErrno();
    return result;
}

// Writes the bytes to a new temporary file of the drawing's file base in dir, created
// exclusively, and names it in tempName.
IoResult writeTempFile(const std::string& dir, const std::string& base, std::string_view bytes,
                       const struct stat* like, std::string& tempName) {
    const std::string pattern = tempPattern(dir, base);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return IoResult::fromErrno();
    tempName = name.data();
    takeOverIdentity(fd, like, modeOf(like));
    const IoResult result = writeSyncClose(fd, bytes);
    return result ? result : discard(tempName, result);
}

IoResult readRegularFile(const std::string& path, std::string& out) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return IoResult::fromErrno();
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const IoResult failure = IoResult::fromErrno();
            close(fd);
            return failure;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    close(fd);
    return IoResult::success();
}

// Puts a finished temporary file under name unless something stands there (EEXIST).
// Without hard links, a rename that refuses to replace; without that too, the name
// created exclusively and the bytes written to it.
IoResult publishNoReplace(const std::string& tempName, const std::string& name,
                          std::string_view bytes, const struct stat* like, const SavePlace& place) {
    if (linkNoFollow(tempName, name, place) == 0) {
        unlink(tempName.c_str());
        return IoResult::success();
    }
    if (errno == EEXIST || !linksUnsupported(errno)) return IoResult::fromErrno();
    if (renameNoReplace(tempName, name, place) == 0) return IoResult::success();
    if (errno == EEXIST || !renameNoReplaceUnsupported(errno)) return IoResult::fromErrno();
    const int fd =
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return IoResult::fromErrno();
    takeOverIdentity(fd, like, modeOf(like));
    const IoResult written = writeSyncClose(fd, bytes);
    if (!written) return discard(name, written);
    unlink(tempName.c_str());
    return IoResult::success();
}

IoResult saveUnderFreeName(const std::string& dir, const std::string& base,
                           const std::string& suffix, std::string_view bytes,
                           const struct stat* like, std::string& savedAs, const SavePlace& place) {
    if (base.empty()) return IoResult::failure(EISDIR);
    std::string tempName;
    if (IoResult written = writeTempFile(dir, base, bytes, like, tempName); !written)
        return written;
    for (int n = 0; n < FREE_NAME_TRIES; ++n) {
        const std::string tail = n == 0 ? suffix : suffix + "." + std::to_string(n);
        const std::string name = joinPath(dir, fitName(base, tail));
        const IoResult published = publishNoReplace(tempName, name, bytes, like, place);
        if (!published && published.error() == EEXIST) continue;
        if (!published) return discard(tempName, published);
        syncDirectory(dir);
        savedAs = name;
        return IoResult::success();
    }
    return discard(tempName, IoResult::failure(EEXIST));
}

// Links the old file under a fresh name, then renames that over the backup, so an
// older backup is replaced whole or stays as it was.
IoResult linkBackup(const std::string& target, const std::string& backup, const SavePlace& place) {
    for (int attempt = 0; attempt < TEMP_NAME_TRIES; ++attempt) {
        const std::string link = freshTempName(directoryOf(target), baseOf(target));
        if (linkNoFollow(target, link, place) != 0) {
            if (errno == EEXIST) continue;
            return IoResult::fromErrno();
        }
        if (rename(link.c_str(), backup.c_str()) != 0) return discard(link, IoResult::fromErrno());
        // When the backup already was another name of the same file, the rename did
        // nothing and the fresh link is still there.
        unlink(link.c_str());
        return IoResult::success();
    }
    return IoResult::failure(EEXIST);
}

// A finished copy of the old bytes renamed over the backup, beside the target.
IoResult copyBackup(const std::string& target, const std::string& backup, const std::string& old,
                    const struct stat& st) {
    std::string tempName;
    if (IoResult written = writeTempFile(directoryOf(target), baseOf(target), old, &st, tempName);
        !written)
        return written;
    if (rename(tempName.c_str(), backup.c_str()) != 0)
        return discard(tempName, IoResult::fromErrno());
    return IoResult::success();
}

struct Backup {
    IoResult result = IoResult::success();
    std::string name;
};

// Keeps the old file at backupPath(target): linked where that works (unless the
// save writes in place, when a link would change with the file), else copied; when
// that directory takes no new file, a copy under a free name in $HOME or the
// temporary directory.
Backup keepOldFile(const std::string& target, const struct stat& st, bool copyOnly,
                   const SavePlace& place) {
    const std::string beside = backupPath(target);
    IoResult failure = IoResult::failure(EPERM);
    if (!copyOnly) {
        failure = linkBackup(target, beside, place);
        if (failure) return Backup{failure, beside};
        if (!linksUnsupported(failure.error()) && !directoryRefusedFile(failure.error()))
            return Backup{failure, {}};
    }
    if (!S_ISREG(st.st_mode)) return Backup{failure, {}};
    std::string old;
    if (IoResult read = readRegularFile(target, old); !read) return Backup{read, {}};
    failure = copyBackup(target, beside, old, st);
    if (failure) return Backup{failure, beside};
    if (!directoryRefusedFile(failure.error())) return Backup{failure, {}};
    for (const std::string& dir : {homeDirectory(), temporaryDirectory()}) {
        std::string savedAs;
        if (!dir.empty() && saveUnderFreeName(dir, baseOf(target), "~", old, &st, savedAs, place))
            return Backup{IoResult::success(), savedAs};
    }
    return Backup{failure, {}};
}

// For a file with more than one name, or in a directory that takes no new file: the
// same file rewritten, so every name of it sees the new drawing.
IoResult writeInPlace(const std::string& target, std::string_view bytes) {
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return IoResult::fromErrno();
    IoResult result = writeAll(fd, bytes);
    if (result && ftruncate(fd, off_t(bytes.size())) != 0) result = IoResult::fromErrno();
    if (result && fsync(fd) != 0) result = IoResult::fromErrno();
    if (close(fd) != 0 && result) result = IoResult::fromErrno();
    return result;
}

bool writable(const std::string& path) {
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

SaveOutcome failed(IoResult failure, bool backupFailed = false) {
    SaveOutcome outcome;
    outcome.result = failure;
    outcome.backupFailed = backupFailed;
    return outcome;
}

SaveOutcome save(const std::string& path, std::string_view bytes, bool keepOld,
                 const SavePlace& place) {
    // "dir/" names a directory, which a file cannot replace.
    if (baseOf(path).empty()) return failed(IoResult::failure(EISDIR));
    const std::string target = resolvedTarget(path);
    removeStaleTemporaries(target, place);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return failed(IoResult::failure(EISDIR));
    const bool regular = exists && S_ISREG(st.st_mode);
    bool inPlace = regular && st.st_nlink > 1;
    std::string tempName;
    if (!inPlace) {
        IoResult written = writeTempFile(directoryOf(target), baseOf(target), bytes,
                                         regular ? &st : nullptr, tempName);
        // No new file may be made there (as opposed to a write that failed), but the
        // file itself may be written.
        const bool noNewFile =
            tempName.empty() && (written.error() == EACCES || written.error() == EPERM);
        if (!written && !(regular && noNewFile && writable(target))) return failed(written);
        inPlace = !written;
    }
    SaveOutcome outcome;
    if (keepOld && exists) {
        const Backup backup = keepOldFile(target, st, inPlace, place);
        if (!backup.result) {
            if (!tempName.empty()) unlink(tempName.c_str());
            return failed(backup.result, true);
        }
        outcome.oldKept = true;
        outcome.backupName = backup.name;
    }
    if (inPlace) {
        outcome.result = writeInPlace(target, bytes);
        return outcome;
    }
    if (rename(tempName.c_str(), target.c_str()) != 0)
        return failed(discard(tempName, IoResult::fromErrno()));
    syncDirectory(directoryOf(target));
    return outcome;
}

} // namespace

std::string fitName(const std::string& base, const std::string& suffix) {
    if (base.size() + suffix.size() <= NAME_MAX_BYTES) return base + suffix;
    constexpr size_t EXTENSION_MAX = 16;
    const size_t dot = base.find_last_of('.');
    std::string extension =
        dot != std::string::npos && dot > 0 && base.size() - dot <= EXTENSION_MAX ? base.substr(dot)
                                                                                  : "";
    const std::string stem = base.substr(0, base.size() - extension.size());
    const size_t room = NAME_MAX_BYTES - suffix.size() - extension.size();
    size_t cut = std::min(room, stem.size());
    // Never inside a UTF-8 character: back up over continuation bytes.
    while (cut > 0 && cut < stem.size() && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
        --cut;
    return stem.substr(0, cut) + extension + suffix;
}

std::string resolvedTarget(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < LINK_HOPS_MAX; ++hop) {
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(at.c_str(), buf.data(), buf.size());
        if (n <= 0 || size_t(n) >= buf.size()) return at;
        const std::string to(buf.data(), size_t(n));
        at = to[0] == '/' ? to : besideOf(at, to);
    }
    return at;
}

std::string backupPath(const std::string& path) {
    return besideOf(path, fitName(baseOf(path), "~"));
}

FileIdentity identityOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FileIdentity{};
    return FileIdentity{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

timespec runStartTime() {
    return RUN_START;
}

IoResult saveFileWhole(const std::string& path, std::string_view bytes, const SavePlace& place) {
    return save(path, bytes, false, place).result;
}

IoResult saveFileUnderFreeName(const std::string& dir, const std::string& base,
                               const std::string& suffix, std::string_view bytes,
                               std::string& savedAs, mode_t mostOpen, const SavePlace& place) {
    // The process's own file, in the mode asked for.
    struct stat like {};
    like.st_uid = geteuid();
    like.st_gid = getegid();
    like.st_mode = S_IFREG | (modeForNewFile() & mostOpen);
    return saveUnderFreeName(dir, base, suffix, bytes, &like, savedAs, place);
}

bool directoryRefusedFile(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EACCES ||
           error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* pw = getpwuid(geteuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

std::string temporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
}

SaveOutcome saveFileKeepingOld(const std::string& path, std::string_view bytes,
                               const SavePlace& place) {
    return save(path, bytes, true, place);
}

void removeStaleTemporaries(const std::string& path, const SavePlace& place) {
    const std::string base = baseOf(path);
    DIR* d = opendir(directoryOf(path).c_str());
    if (d == nullptr) return;
    const int fd = dirfd(d);
    while (const dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (!isTempName(name, base)) continue;
        struct stat st {};
        if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == geteuid() && before(st.st_ctim, place.runStart))
            unlinkat(fd, name.c_str(), 0);
    }
    closedir(d);
}
