// A whole screen file read into a plain value: the canvas it draws, its header
// and what was left out. Files are read as a stream, so memory stays that of one
// screen however long the file; reading stops at the end mark.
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

// A sink that keeps the cells in a LoadedScreen.
class LoadedScreenSink : public ScreenSink {
  public:
    explicit LoadedScreenSink(LoadedScreen& screen) : screen_(screen) {}
    void header(const std::string& prefix) override { screen_.prefix = prefix; }
    void writeCell(const CellWrite& c) override;
    void eraseCell(int row, int col) override { screen_.cells[row][col] = ScreenCell{}; }

  private:
    LoadedScreen& screen_;
};

LoadedScreen loadScreen(std::string_view bytes);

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

// Reads a regular file up to its end mark. Anything else (a directory, FIFO or
// device) is refused before a byte is read, so nothing can hang on it; so is a
// file of more than maxBytes.
ScreenFile loadScreenFile(const std::string& path, uint64_t maxBytes);
