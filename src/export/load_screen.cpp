#include "export/load_screen.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t CHUNK = 64 * 1024;

std::string tooLarge(uint64_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

// Takes the file's kind and size, first from the name and again from the open
// descriptor (the name may have been replaced in between).
bool accept(const struct stat& st, uint64_t maxBytes, ScreenFile& file) {
    file.type = st.st_mode & S_IFMT;
    if (S_ISDIR(st.st_mode)) {
        file.io = IoResult::failure(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        file.refusal = "not a regular file";
    } else if (uint64_t(st.st_size) > maxBytes) {
        file.refusal = tooLarge(maxBytes);
    }
    return file.ok();
}

// Feeds the reader until the end mark or the end of the file.
void readAll(int fd, uint64_t maxBytes, ScreenFile& file) {
    LoadedScreenSink sink(file.screen);
    ScreenReader reader(sink);
    char buf[CHUNK];
    uint64_t total = 0;
    while (!reader.ended()) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.io = IoResult::fromErrno();
            return;
        }
        if (n == 0) break;
        total += uint64_t(n);
        // A file that grew past the limit while it was read.
        if (total > maxBytes) {
            file.refusal = tooLarge(maxBytes);
            return;
        }
        reader.feed(std::string_view(buf, size_t(n)));
    }
    reader.finish();
    file.screen.leftOut = reader.leftOut();
}

} // namespace

void LoadedScreenSink::writeCell(const CellWrite& c) {
    screen_.cells[c.row][c.col] = {c.glyph, uint8_t(c.fg), uint8_t(c.bg), c.blink};
}

LoadedScreen loadScreen(std::string_view bytes) {
    LoadedScreen screen;
    LoadedScreenSink sink(screen);
    ScreenReader reader(sink);
    reader.feed(bytes);
    reader.finish();
    screen.leftOut = reader.leftOut();
    return screen;
}

ScreenFile loadScreenFile(const std::string& path, uint64_t maxBytes) {
    ScreenFile file;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        file.io = IoResult::fromErrno();
        return file;
    }
    if (!accept(st, maxBytes, file)) return file;
    // O_NONBLOCK: should a FIFO take the name's place now, the open does not wait.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.io = IoResult::fromErrno();
        return file;
    }
    if (fstat(fd, &st) != 0) file.io = IoResult::fromErrno();
    if (file.ok() && accept(st, maxBytes, file)) readAll(fd, maxBytes, file);
    close(fd);
    return file;
}
