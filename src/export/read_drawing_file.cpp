#include "export/read_drawing_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file of this type is refused, or nothing for a regular file.
std::optional<std::string> typeRefusal(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

const char* const TOO_LARGE = "it is larger than 1 MiB, too large for a screen file";

DrawingFileCheck refused(const std::string& name, std::string why) {
    return DrawingFileCheck{DrawingFile{name, std::nullopt}, std::move(why)};
}

std::string directoryOf(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Nothing of that name: a new drawing, if F2 will find its directory.
DrawingFileCheck newDrawing(const std::string& name) {
    const std::string dir = directoryOf(name);
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return refused(name, "the directory " + dir + " does not exist");
        return refused(name, std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) return refused(name, dir + " is not a directory");
    return DrawingFileCheck{DrawingFile{name, std::nullopt}, ""};
}

// Reads at most one byte more than the limit, so a file that grew since it was
// looked at is still caught.
DrawingFileCheck readOpened(const std::string& name, int fd) {
    std::string bytes;
    char buf[65536];
    while (bytes.size() <= DRAWING_FILE_MAX) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(name, std::strerror(errno));
        if (n == 0) return DrawingFileCheck{DrawingFile{name, std::move(bytes)}, ""};
        bytes.append(buf, static_cast<size_t>(n));
    }
    return refused(name, TOO_LARGE);
}

} // namespace

DrawingFileCheck readDrawingFile(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) {
        const int err = errno;
        struct stat link {};
        if (err == ENOENT && lstat(name.c_str(), &link) == 0)
            return DrawingFileCheck{DrawingFile{name, std::nullopt}, ""}; // a link to nothing
        if (err == ENOENT) return newDrawing(name);
        return refused(name, std::strerror(err));
    }
    if (auto why = typeRefusal(st.st_mode)) return refused(name, *why);
    // The file may have been replaced since: O_NONBLOCK keeps a FIFO from holding
    // the open, and the type is checked again on what was opened.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refused(name, std::strerror(errno));
    DrawingFileCheck check;
    if (fstat(fd, &st) != 0)
        check = refused(name, std::strerror(errno));
    else if (auto why = typeRefusal(st.st_mode))
        check = refused(name, *why);
    else if (static_cast<unsigned long long>(st.st_size) > DRAWING_FILE_MAX)
        check = refused(name, TOO_LARGE);
    else
        check = readOpened(name, fd);
    close(fd);
    return check;
}
