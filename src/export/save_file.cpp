#include "export/save_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The mode an ordinary create would give, or the mode of the regular file being
// replaced. A link or anything else of that name is replaced by a fresh file.
mode_t modeForReplacement(const std::string& name) {
    struct stat st {};
    if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// The rename is already done; syncing the directory only makes it survive a crash,
// so a failure here does not undo a good save.
void syncCurrentDirectory() {
    const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

// Removes the unfinished temporary file and names the failure.
std::string discard(const char* tempName, int err) {
    unlink(tempName);
    return std::strerror(err);
}

} // namespace

std::optional<std::string> saveFileWhole(const std::string& name, std::string_view bytes) {
    const mode_t mode = modeForReplacement(name);
    const std::string pattern = "." + name + ".XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    const int fd = mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return std::string{std::strerror(errno)};
    if (fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || fsync(fd) != 0) {
        const int err = errno;
        close(fd);
        return discard(tempName.data(), err);
    }
    if (close(fd) != 0) return discard(tempName.data(), errno);
    if (rename(tempName.data(), name.c_str()) != 0) return discard(tempName.data(), errno);
    syncCurrentDirectory();
    return std::nullopt;
}
