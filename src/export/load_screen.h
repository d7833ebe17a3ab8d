// A whole screen file read into a plain value: the canvas it draws, its header
// and what was left out. Files are read as a stream, so memory stays that of one
// screen however long the file; after the end mark bytes are only counted.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "console/io_result.h"
#include "export/screen_reader.h"

struct ScreenCell {
    uint8_t glyph = 0; // 0: never written
    uint8_t fg = 7;    // 0-15
    uint8_t bg = 0;    // 0-7
    bool blink = false;
    bool written() const { return glyph != 0; }
    bool operator==(const ScreenCell&) const = default;
};

struct LoadedScreen {
    std::string prefix = std::string{ESC} + "[0";            // for ansiResetPrefix
    ScreenCell cells[CANVAS_ROWS + 1][CANVAS_COLS + 1] = {}; // [row][col], 1-based
    LeftOut leftOut;

    const ScreenCell& at(int row, int col) const { return cells[row][col]; }
    bool operator==(const LoadedScreen&) const = default;
};

// A sink that keeps the cells of rows 1-23 in a LoadedScreen.
class LoadedScreenSink : public ScreenSink {
  public:
    explicit LoadedScreenSink(LoadedScreen& screen) : screen_(screen) {}
    void header(const std::string& prefix) override { screen_.prefix = prefix; }
    void writeSpan(int row, int col, std::string_view glyphs, CellColour colour) override;
    void eraseSpan(int row, int fromCol, int toCol) override;

  private:
    LoadedScreen& screen_;
};

// How the canvas of 23 rows reads a file: rows are the file's own up to the
// tallest drawing (so a position on row 30 stays on row 30, below the canvas,
// rather than stopping at row 23), and what lies below row 23 is left out.
inline ReaderOptions canvasReading(WrapMode wrap = WrapMode::Dos) {
    return {TALL_ROWS_MAX, wrap};
}

// The reader's counts, rows below the canvas among them.
LeftOut canvasLeftOut(const ScreenReader& reader);

LoadedScreen loadScreen(std::string_view bytes, WrapMode wrap = WrapMode::Dos);

// Why a file could not be read: a failed system call (io, with its errno; ENOENT
// for a file that does not exist) or a refusal of the file itself.
struct ScreenFile {
    IoResult io = IoResult::success();
    std::string refusal; // "not a regular file", "larger than N bytes"
    mode_t type = 0;     // the file's type (the S_IFMT bits of its mode) once known
    LoadedScreen screen;

    bool ok() const { return io.ok() && refusal.empty(); }
    // One line's reason, without the file's name.
    std::string message() const { return refusal.empty() ? io.message() : refusal; }
};

inline constexpr uint64_t NO_SIZE_LIMIT = std::numeric_limits<uint64_t>::max();

// Opens a regular file for reading. Anything else (a directory, FIFO or device) is
// refused before a byte is read, so nothing can hang on it; so is a file of more
// than maxBytes. Returns the descriptor, or -1 with file's reason set.
int openScreenFile(const std::string& path, uint64_t maxBytes, ScreenFile& file);

// Feeds the whole of an open file to a reader (whatever sink it has) and finishes
// it; a file that grows past maxBytes while it is read is refused.
void feedScreenFile(int fd, uint64_t maxBytes, ScreenReader& reader, ScreenFile& file);

// The whole of a regular file of at most maxBytes, into bytes.
ScreenFile readWholeScreenFile(const std::string& path, uint64_t maxBytes, std::string& bytes);

// Reads a regular file into a 23-row screen.
ScreenFile loadScreenFile(const std::string& path, uint64_t maxBytes,
                          WrapMode wrap = WrapMode::Dos);
