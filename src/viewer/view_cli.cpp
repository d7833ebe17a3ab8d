#include "viewer/view_cli.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "viewer/control_check.h"
#include "viewer/screen_player.h"

namespace {

constexpr const char* USAGE = "usage: tesseran-view [--check] FILE";

// A screen file is some tens of kilobytes; reading stops long before a device
// like /dev/zero could fill the memory.
constexpr size_t MAX_FILE_BYTES = 16 << 20;

const char* HELP_TEXT =
    "usage: tesseran-view [--check] FILE\n"
    "Plays a screen exported by tesseran (TESSERAN.SCR) on this terminal, drawing\n"
    "its code page 437 glyphs as Unicode. Only the sequences a screen is made of\n"
    "reach the terminal; anything else in the file is dropped or shown as a glyph.\n"
    "\n"
    "  --check    list the cells whose codes (7-13, 26, 27) other viewers act on\n"
    "             as controls instead of drawing them\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

ViewerRun usageError(const std::string& what) {
    return {2, "", "tesseran-view: " + what + " (" + USAGE + ")\n"};
}

ViewerRun viewFile(const std::string& path, bool check) {
    std::string bytes, error;
    if (!readScreenFile(path, bytes, error))
        return {1, "", "tesseran-view: cannot read " + path + ": " + error + "\n"};
    if (check) return {0, describeControlCells(findControlCells(bytes)), ""};
    return {0, playScreen(bytes), ""};
}

} // namespace

bool readScreenFile(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        error = std::strerror(EISDIR);
        return false;
    }
    bytes.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = std::strerror(errno);
        if (n <= 0) break;
        bytes.append(buf, size_t(n));
        if (bytes.size() > MAX_FILE_BYTES) {
            error = "too large for a screen file";
            break;
        }
    }
    close(fd);
    return error.empty();
}

ViewerRun runViewer(const std::vector<std::string>& args) {
    bool check = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help") {
            return {0, HELP_TEXT, ""};
        } else if (arg == "--version") {
            return {0, std::string{"tesseran-view "} + TESSERAN_VERSION + "\n", ""};
        } else if (arg == "--check") {
            check = true;
        } else {
            return usageError("unknown option " + arg);
        }
    }
    if (files.empty()) return usageError("no file named");
    if (files.size() > 1) return usageError("one file at a time");
    return viewFile(files[0], check);
}
