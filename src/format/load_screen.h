// A whole screen file read into a plain value: the drawing it draws (as many rows
// as it reaches, up to the tallest drawing), its header and what was left out.
// Files are read as a stream, so memory stays that of one drawing however long the
// file; after the end mark bytes are only counted.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "cell/cell.h"
#include "cell/grid.h"
#include "console/io_result.h"
#include "format/ansi_codes.h"
#include "format/screen_reader.h"

struct LoadedScreen {
    std::string prefix = std::string{ESC} + "[0"; // for ansiResetPrefix
    // CANVAS_COLS wide, CANVAS_ROWS rows at least, more when the file prints or
    // erases lower down.
    CellGrid grid{CANVAS_COLS, CANVAS_ROWS};
    // The drawing's own height: down to the last row the file printed on, 0 when it
    // printed nothing (drawingFromBytes raises it to a record's line count).
    int ownRows = 0;
    LeftOut leftOut;

    int rows() const { return grid.rows(); }
    const CanvasCell& at(int row, int col) const { return grid.cell(row, col); }
    bool operator==(const LoadedScreen&) const = default;
};

// A sink that keeps every row it is given in a LoadedScreen, which grows to hold it.
class LoadedScreenSink : public ScreenSink {
  public:
    // inputBytes: the size of what is to be read, when known, so that room for its
    // rows is taken at once.
    explicit LoadedScreenSink(LoadedScreen& screen, uint64_t inputBytes = 0);
    void header(const std::string& prefix) override { screen_.prefix = prefix; }
    void writeSpan(int row, int col, std::string_view glyphs, Style colour) override;
    void eraseSpan(int row, int fromCol, int toCol) override;

  private:
    CanvasCell* row(int row);
    LoadedScreen& screen_;
    int reservedRows_; // the rows the grid has room for
};

// How the editor reads a file: rows are the file's own up to the tallest drawing
// (a position on row 30 is row 30 of the drawing), and what lies below that is
// left out.
inline ReaderOptions canvasReading(WrapMode wrap = WrapMode::Dos) {
    return {TALL_ROWS_MAX, wrap};
}

// The reader's counts: rows below the tallest drawing among them.
LeftOut canvasLeftOut(const ScreenReader& reader);

LoadedScreen loadScreen(std::string_view bytes, WrapMode wrap = WrapMode::Dos);

// Why a file could not be read: a failed system call (io, with its errno; ENOENT
// for a file that does not exist) or a refusal of the file itself.
struct ScreenFile {
    IoResult io = IoResult::success();
    std::string refusal; // "not a regular file", "larger than N bytes"
    mode_t type = 0;     // the file's type (the S_IFMT bits of its mode) once known
    uint64_t size = 0;   // its size when it was opened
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

// Reads a regular file into a drawing of as many rows as it reaches (23 at least).
ScreenFile loadScreenFile(const std::string& path, uint64_t maxBytes,
                          WrapMode wrap = WrapMode::Dos);
