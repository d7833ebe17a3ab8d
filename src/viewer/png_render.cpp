/*
 * Checks that the input is a regular file, takes width and iCE colours from its SAUCE record, then
 * runs libansilove's load, render and save in turn until one fails. Built without the library, the
 * same two functions only report that it is absent.
 */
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
#include "export/sauce.h"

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

} // namespace

bool pngRenderingBuiltIn() {
    return true;
}

std::string renderPng(const std::string& file, const std::string& out) {
    if (const std::string refusal = refusalOf(file); !refusal.empty())
        return "cannot read " + file + ": " + refusal;
    ansilove_ctx ctx{};
    ansilove_options options{};
    if (ansilove_init(&ctx, &options) != 0) return "libansilove could not start";
    options.columns = 80;
    if (const std::optional<Sauce> sauce = sauceOfFile(file)) {
        // A width of 0 or 300, or another data type, leaves the 80 columns set above; the iCE flag
        // is taken from any record found.
        if (sauce->dataType == 1 && sauce->width() >= 1 && sauce->width() <= 255)
            options.columns = int16_t(sauce->width());
        options.icecolors = sauce->iceColours();
    }
    std::string error;
    if (ansilove_loadfile(&ctx, file.c_str()) != 0) {
        error = "cannot read " + file + ": " + ansilove_error(&ctx);
    } else if (ansilove_ansi(&ctx, &options) != 0) {
        error = "cannot render " + file + ": " + ansilove_error(&ctx);
    } else if (ansilove_savefile(&ctx, out.c_str()) != 0) {
        error = "cannot write " + out + ": " + ansilove_error(&ctx);
    }
    // Reached after success and after each failure above; error already holds its own copy of the
    // library's message.
    ansilove_clean(&ctx);
    return error;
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
