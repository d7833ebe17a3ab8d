// tesseran-view: plays a screen file on a UTF-8 terminal.
#include <string>
#include <unistd.h>
#include <vector>

#include "console/io_result.h"
#include "viewer/terminal_colours.h"
#include "viewer/view_cli.h"

int main(int argc, char** argv) {
    IoResult written = IoResult::success();
    const auto write = [&written](std::string_view bytes) {
        if (written) written = writeAll(STDOUT_FILENO, bytes);
    };
    const ViewerRun run =
        runViewer(std::vector<std::string>(argv + 1, argv + argc), terminalColours(), write);
    if (written) written = writeAll(STDOUT_FILENO, run.out);
    writeAll(STDERR_FILENO, run.err);
    if (!written) {
        writeAll(STDERR_FILENO,
                 "tesseran-view: cannot write to standard output: " + written.message() + "\n");
        return 1;
    }
    return run.status;
}
