// The editor's own time per key, on the scripted terminal (key_timing.h). Frames are drawn through
// the real terminal writer (with xterm-256color's strings and ASCII glyphs), so this is the
// program's share of key-to-screen time short of the one write() to the terminal; pty_bench
// measures the whole way.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "key_timing.h"
#include "startup.h"
#include "writing_terminal.h"

int main() {
    auto dir = std::filesystem::temp_directory_path() /
               ("tesseran-core-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    const std::string fullCanvas = repeat("#", 80 * 23);
    const std::string setTwo = "\x1bOS", ctrlB = "\x02", ctrlR = "\x12", left = "\x1b[D";
    const std::vector<Scenario> scenarios = {
        {"typed character", {}, {}, "a", 200},
        {"cursor move (Right)", {}, {}, "\x1b[C", 200},
        {"insert at column 1 of a full row",
         {repeat("0123456789", 8), "\x1b[A", "\t"},
         {left},
         "y",
         100},
        {"Ctrl+B recolour of a full canvas", {fullCanvas, ctrlB}, {ctrlB}, "4", 30},
        {"F1 flip", {}, {}, "\x1bOP", 200},
        {"F2 export of a full canvas", {fullCanvas}, {}, "\x1bOQ", 30},
        {"Ctrl+R scatter of 1E30 symbols", {setTwo, ctrlR, "1E30\r"}, {ctrlR, "1E30\r"}, "A", 5},
    };
    std::printf("%-44s %12s\n", "key (editor's own time, writer included)", "median µs");
    for (const auto& s : scenarios) {
        std::printf("%-44s %12.1f\n", s.name, runScenario(s) * 1000);
    }

    Document doc;
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 80; ++c) doc.canvas.write(r, c, CanvasCell{219, {12, 7, true}});
    auto t0 = Clock::now();
    std::size_t size = 0;
    for (int i = 0; i < 100; ++i) size = exportBytes(doc).size();
    double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 100;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("export bytes of a full canvas: %zu bytes built in %.3f ms\n", size, buildMs);
    std::printf("peak memory of this process: %ld kB\n", usage.ru_maxrss);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
}
