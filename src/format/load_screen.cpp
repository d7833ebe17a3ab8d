#include "format/load_screen.h"

#include <algorithm>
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
    file.size = uint64_t(st.st_size);
    if (S_ISDIR(st.st_mode)) {
        file.io = IoResult::failure(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        file.refusal = "not a regular file";
    } else if (uint64_t(st.st_size) > maxBytes) {
        file.refusal = tooLarge(maxBytes);
    }
    return file.ok();
}

// Reads fd to its end, a chunk at a time, into take; false when a read failed or
// the file grew past maxBytes while it was read (file says which).
template <class Take> bool readChunks(int fd, uint64_t maxBytes, ScreenFile& file, Take take) {
    char buf[CHUNK];
    uint64_t total = 0;
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.io = IoResult::fromErrno();
            return false;
        }
        if (n == 0) return true;
        total += uint64_t(n);
        if (total > maxBytes) {
            file.refusal = tooLarge(maxBytes);
            return false;
        }
        take(std::string_view(buf, size_t(n)));
    }
}

} // namespace

void feedScreenFile(int fd, uint64_t maxBytes, ScreenReader& reader, ScreenFile& file) {
    if (readChunks(fd, maxBytes, file, [&reader](std::string_view chunk) { reader.feed(chunk); }))
        reader.finish();
}

// Art takes some 80 bytes a row and more; room for that many rows is only address
// space until they are written.
LoadedScreenSink::LoadedScreenSink(LoadedScreen& screen, uint64_t inputBytes)
    : screen_(screen),
      reservedRows_(int(std::min<uint64_t>(TALL_ROWS_MAX, CANVAS_ROWS + inputBytes / 80))) {
    screen_.grid.reserve(reservedRows_);
}

CanvasCell* LoadedScreenSink::row(int row) {
    if (row > screen_.rows()) {
        // Rows come one at a time as the file goes on: room for many at once.
        if (row > reservedRows_) {
            reservedRows_ = std::max(row, 4 * reservedRows_);
            screen_.grid.reserve(reservedRows_);
        }
        screen_.grid.resize(row);
    }
    return screen_.grid.rowCells(row);
}

void LoadedScreenSink::writeSpan(int row, int col, std::string_view glyphs, Style colour) {
    CanvasCell* cell = this->row(row) + (col - 1);
    screen_.ownRows = std::max(screen_.ownRows, row);
    for (const char glyph : glyphs) *cell++ = {uint8_t(glyph), colour};
}

void LoadedScreenSink::eraseSpan(int row, int fromCol, int toCol) {
    CanvasCell* cells = this->row(row);
    std::fill(cells + (fromCol - 1), cells + toCol, CanvasCell{});
}

// The reader gives no row below its limit, the tallest drawing, and counts what
// was printed there.
LeftOut canvasLeftOut(const ScreenReader& reader) {
    return reader.leftOut();
}

LoadedScreen loadScreen(std::string_view bytes, WrapMode wrap) {
    LoadedScreen screen;
    LoadedScreenSink sink(screen, bytes.size());
    ScreenReader reader(sink, canvasReading(wrap));
    reader.feed(bytes);
    reader.finish();
    screen.leftOut = canvasLeftOut(reader);
    return screen;
}

int openScreenFile(const std::string& path, uint64_t maxBytes, ScreenFile& file) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        file.io = IoResult::fromErrno();
        return -1;
    }
    if (!accept(st, maxBytes, file)) return -1;
    // O_NONBLOCK: should a FIFO take the name's place now, the open does not wait.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.io = IoResult::fromErrno();
        return -1;
    }
    if (fstat(fd, &st) != 0) file.io = IoResult::fromErrno();
    if (file.ok() && accept(st, maxBytes, file)) return fd;
    close(fd);
    return -1;
}

ScreenFile readWholeScreenFile(const std::string& path, uint64_t maxBytes, std::string& bytes) {
    ScreenFile file;
    const int fd = openScreenFile(path, maxBytes, file);
    if (fd < 0) return file;
    // Room for the whole file at once, so that the bytes are copied only once.
    bytes.reserve(bytes.size() + size_t(std::min(file.size, maxBytes)));
    readChunks(fd, maxBytes, file, [&bytes](std::string_view chunk) { bytes += chunk; });
    close(fd);
    return file;
}

ScreenFile loadScreenFile(const std::string& path, uint64_t maxBytes, WrapMode wrap) {
    ScreenFile file;
    const int fd = openScreenFile(path, maxBytes, file);
    if (fd < 0) return file;
    LoadedScreenSink sink(file.screen, file.size);
    ScreenReader reader(sink, canvasReading(wrap));
    feedScreenFile(fd, maxBytes, reader, file);
    file.screen.leftOut = canvasLeftOut(reader);
    close(fd);
    return file;
}
