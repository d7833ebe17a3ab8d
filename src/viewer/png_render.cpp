#include "viewer/png_render.h"

#ifdef TESSERAN_HAVE_ANSILOVE

#include <algorithm>
#include <ansilove.h>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "console/io_result.h"
#include "format/load_screen.h"
#include "format/sauce.h"
#include "viewer/png_target.h"

namespace {

// The record, read from the file's tail; nothing for a file without one.
std::optional<Sauce> sauceOfFile(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the file type is then
    // tested on the open descriptor.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string tail;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t size = std::min<off_t>(st.st_size, off_t(SAUCE_TAIL_MAX));
        tail.resize(size_t(size));
        // A file shorter than SAUCE_TAIL_MAX is read whole, from offset 0. A short or failed read
        // empties the tail, so a partly filled buffer is never parsed.
        if (pread(fd, tail.data(), tail.size(), st.st_size - size) != ssize_t(size)) tail.clear();
    }
    close(fd);
    return parseSauce(tail);
}

// libansilove maps whatever it is given; it must be a regular file, or a FIFO
// could hang it.
std::string refusalOf(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (stat(path.c_str(), &st) != 0) return IoResult::fromErrno().message();
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? "it is a directory" : "not a regular file";
    return "";
}

// The lowest row the file prints on, read as libansilove reads an 80-column file
// (the DOS console's wrap, positions without a limit): the picture's height in rows.
class LowestRow : public ScreenSink {
  public:
    void header(const std::string&) override {}
    void writeSpan(int row, int, std::string_view, Style) override {
        lowest = std::max(lowest, row);
    }
    void eraseSpan(int, int, int) override {}
    int lowest = 0;
};

// Whether the file is taller than libansilove draws, or why it cannot be read.
std::string heightRefusal(const std::string& file) {
    ScreenFile read;
    const int fd = openScreenFile(file, NO_SIZE_LIMIT, read);
    if (fd < 0) return "cannot read " + file + ": " + read.message();
    LowestRow rows;
    ScreenReader reader(rows, {UNLIMITED_ROWS, WrapMode::Dos});
    feedScreenFile(fd, NO_SIZE_LIMIT, reader, read);
    close(fd);
    if (!read.ok()) return "cannot read " + file + ": " + read.message();
    if (rows.lowest <= PNG_ROWS_MAX) return "";
    return "cannot render " + file + ": it is " + std::to_string(rows.lowest) +
           " rows tall, and libansilove draws at most " + std::to_string(PNG_ROWS_MAX);
}

// The picture, into png; "" or what failed. recordSpan: the bytes of the file's SAUCE
// record and comments, which the library would draw where no byte 26 stands before
// them.
std::string render(const std::string& file, const ansilove_options& chosen, size_t recordSpan,
                   std::string& png) {
    ansilove_ctx ctx{};
    ansilove_options options{};
    if (ansilove_init(&ctx, &options) != 0) return "libansilove could not start";
    options.columns = chosen.columns;
    options.icecolors = chosen.icecolors;
    std::string error;
    if (ansilove_loadfile(&ctx, file.c_str()) != 0) {
        error = "cannot read " + file + ": " + ansilove_error(&ctx);
    } else {
        // The library would draw a record that no byte 26 stands before.
        ctx.length -= std::min(ctx.length, recordSpan);
        if (ansilove_ansi(&ctx, &options) != 0) {
            error = "cannot render " + file + ": " + ansilove_error(&ctx);
        } else if (ctx.png.buffer == nullptr || ctx.png.length <= 0) {
            // libpng gives up on a picture too tall or too wide for it.
            error = "cannot render " + file +
                    ": libansilove made no picture of it (it draws at most " +
                    std::to_string(PNG_ROWS_MAX) + " rows)";
        } else {
            png.assign(reinterpret_cast<const char*>(ctx.png.buffer), size_t(ctx.png.length));
        }
    }
    ansilove_clean(&ctx);
    return error;
}

} // namespace

bool pngRenderingBuiltIn() {
    return true;
}

std::string renderPng(const std::string& file, const std::string& out) {
    if (const std::string refusal = refusalOf(file); !refusal.empty())
        return "cannot read " + file + ": " + refusal;
    if (std::string refusal = pngTargetRefusal(out); !refusal.empty()) return refusal;
    ansilove_options options{};
    options.columns = 80;
    const std::optional<Sauce> sauce = sauceOfFile(file);
    if (sauce) {
        if (sauce->dataType == 1 && sauce->width() >= 1 && sauce->width() <= 255)
            options.columns = int16_t(sauce->width());
        options.icecolors = sauce->iceColours();
    }
    // Our reader knows 80 columns: a file of another width is left to the render.
    if (options.columns == 80)
        if (std::string refusal = heightRefusal(file); !refusal.empty()) return refusal;
    std::string png;
    if (std::string failure = render(file, options, sauce ? sauce->span() : 0, png);
        !failure.empty())
        return failure;
    return writePng(out, png);
}

#else

bool pngRenderingBuiltIn() {
    return false;
}

std::string renderPng(const std::string&, const std::string&) {
    return "--png needs libansilove, and this tesseran-view was built without it "
           "(install libansilove-dev and build again)";
}

#endif
