// The editor's own time per key, on the scripted terminal: from the moment a key is
// handed over to the moment the editor waits again, the frame for it presented.
// Frames are drawn through the real terminal writer (with xterm-256color's strings
// and ASCII glyphs), so this is the program's share of key-to-screen time short of
// the one write() to the terminal; pty_bench measures the whole way.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/headless_terminal.h"
#include "export/export_bytes.h"
#include "startup.h"
#include "writing_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Scenario {
    const char* name;
    std::vector<std::string> prelude; // chunks once, before the first round
    std::vector<std::string> after;   // chunks after each measured key
    std::string key;                  // the measured chunk
    int rounds;
};

// Runs the editor once: the setup chunks, then for each round the round's setup and
// the measured key. Returns the median time of the measured keys, in ms.
double runScenario(const Scenario& s) {
    const auto& prelude = s.prelude;
    WritingTerminal term;
    term.typeNow(" "); // ends the title screen
    for (const auto& chunk : prelude) term.type(chunk);
    std::vector<int> measured;
    int chunk = int(prelude.size());
    for (int r = 0; r < s.rounds; ++r) {
        term.type(s.key);
        measured.push_back(++chunk);
        for (const auto& c : s.after) term.type(c), ++chunk;
    }
    std::vector<double> times;
    auto previousWait = Clock::now();
    int seen = 0;
    std::size_t next = 0;
    // A chunk is released by one wait; the next wait comes when the editor is done
    // with it and has presented the frame.
    term.onWait = [&] {
        auto now = Clock::now();
        if (term.chunksReleased != seen) {
            seen = term.chunksReleased;
            if (next < measured.size() && seen == measured[next]) {
                times.push_back(
                    std::chrono::duration<double, std::milli>(now - previousWait).count());
                ++next;
            }
        }
        previousWait = now;
    };
    try {
        startEditor(term);
    } catch (const ScriptEnd&) {
    } catch (const ProgramQuit&) {
    }
    if (times.empty()) return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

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

    resetEditorState();
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 80; ++c) canvas.write(r, c, CanvasCell{219, 28, 7, 1});
    auto t0 = Clock::now();
    std::size_t size = 0;
    for (int i = 0; i < 100; ++i) size = exportBytes().size();
    double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 100;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("export bytes of a full canvas: %zu bytes built in %.3f ms\n", size, buildMs);
    std::printf("peak memory of this process: %ld kB\n", usage.ru_maxrss);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
}
