#include "viewer/png_target.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/io_result.h"
#include "format/save_file.h"

namespace {

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "cannot write " + path + ": " + why;
}

// A regular file's first bytes, as many as there are up to the signature's length.
IoResult readStart(const std::string& path, std::string& start) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return IoResult::fromErrno();
    start.assign(PNG_SIGNATURE.size(), '\0');
    ssize_t n;
    while ((n = pread(fd, start.data(), start.size(), 0)) < 0 && errno == EINTR) {
    }
    const IoResult result = n < 0 ? IoResult::fromErrno() : IoResult::success();
    close(fd);
    start.resize(n < 0 ? 0 : size_t(n));
    return result;
}

// Not a file in a directory: the bytes go straight to it. A pipe waits for its
// reader, as any program writing to one does.
std::string writeStream(const std::string& path, std::string_view png) {
    int fd;
    while ((fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (fd < 0) return cannotWrite(path, IoResult::fromErrno().message());
    if (isatty(fd)) {
        close(fd);
        return "will not write the PNG to " + path + ": it is a terminal";
    }
    IoResult written = writeAll(fd, png);
    if (close(fd) != 0 && written) written = IoResult::fromErrno();
    return written ? "" : cannotWrite(path, written.message());
}

} // namespace

std::string pngTargetRefusal(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return ""; // nothing there yet; the save says why not
    if (S_ISDIR(st.st_mode)) return cannotWrite(path, IoResult::failure(EISDIR).message());
    if (!S_ISREG(st.st_mode) || st.st_size == 0) return "";
    std::string start;
    if (const IoResult read = readStart(path, start); !read)
        return "will not write over " + path + ", which could not be read to see that it is a " +
               "PNG file: " + read.message();
    if (start != PNG_SIGNATURE)
        return "will not write over " + path + ": it is not a PNG file (--png OUT.png FILE)";
    return "";
}

std::string writePng(const std::string& path, std::string_view png) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return writeStream(path, png);
    const IoResult saved = saveFileWhole(path, png);
    return saved ? "" : cannotWrite(path, saved.message());
}
