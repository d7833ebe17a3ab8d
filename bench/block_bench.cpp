// Blocks on a full drawing of 80 x 23 cells, each key timed through the whole editor
// (key_timing.h): the move's stamp (the source cut and the cells stamped, one undo
// step), the lift before it, and the flips of the whole block, the largest there is.
// Each must take well under a frame (16 ms).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "key_timing.h"

int main() {
    auto dir = std::filesystem::temp_directory_path() /
               ("tesseran-block-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    // Every cell written, the editing position back at row 1, column 1; the block
    // from there to row 23, column 80.
    const std::string fullCanvas = repeat("0123456789", 8 * 23);
    const std::string altA = "\x1b"
                             "a",
                      end = "\x1b[F", pgDn = "\x1b[6~", esc = "\x1b";
    const std::vector<std::string> markAll = {fullCanvas, altA, end, pgDn};
    const std::vector<Scenario> scenarios = {
        {"M: a full block lifted", markAll, {esc, altA, end, pgDn}, "m", 30},
        {"Enter: a full move stamped (cut and stamp)",
         {fullCanvas, altA, end, pgDn, "m"},
         {esc, altA, end, pgDn, "m"},
         "\r",
         30},
        {"H: a full block flipped left-right", markAll, {}, "h", 30},
        {"V: a full block flipped top-bottom", markAll, {}, "v", 30},
    };
    std::printf("%-44s %12s\n", "key (editor's own time, writer included)", "median µs");
    for (const auto& s : scenarios) std::printf("%-44s %12.1f\n", s.name, runScenario(s) * 1000);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
}
