// tesseran-view: plays an exported screen on a UTF-8 terminal.
#include <cerrno>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "viewer/view_cli.h"

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const ViewerRun run = runViewer(std::vector<std::string>(argv + 1, argv + argc));
    const bool written = writeAll(STDOUT_FILENO, run.out);
    writeAll(STDERR_FILENO, run.err);
    if (!written && run.status == 0) return 1;
    return run.status;
}
