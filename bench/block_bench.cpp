// Blocks on a full drawing of 23 rows and on one of 5,000, each key timed through
// the whole editor (key_timing.h): the lift of a whole block (M) and its move
// stamped (the source cut and the cells stamped, one undo step), the flips of the
// whole block, its copy to the clipboard (C, also offered to the terminal's) and
// a paste of it stamped back (Alt+V, Enter). Targets, the editor's own time per key:
// a key that changes the whole drawing (a stamp, a flip) under 16 ms on 23 rows and
// 50 ms on 5,000, any other (the lift, the copy) under 1 ms and 5 ms.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_drawing_file.h"
#include "key_timing.h"

namespace {

// 5,000 rows of digits, each row in a foreground of its own, as ANSI art whose
// rows of 80 cells wrap into the next.
std::string tallArt() {
    std::string art = "\x1b[0m";
    for (int r = 0; r < 5000; ++r) {
        art += "\x1b[0;3" + std::to_string(1 + r % 7) + "m";
        art += repeat("0123456789", 8);
    }
    return art;
}

struct Timed {
    Scenario scenario;
    bool wholeDrawing; // the key changes every cell of the drawing
};

} // namespace

int main() {
    auto dir = std::filesystem::temp_directory_path() /
               ("tesseran-block-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    const std::string altA = "\x1b"
                             "a",
                      altV = "\x1bv", end = "\x1b[F", pgDn = "\x1b[6~", esc = "\x1b",
                      ctrlHome = "\x1b[1;5H", ctrlEnd = "\x1b[1;5F", home = "\x1b[H";
    const DrawingFile tall = drawingFromBytes("tall.ans", tallArt(), DrawingReading{});
    struct Drawing {
        const char* name;
        int rows;
        std::vector<std::string> fill; // typed first
        const DrawingFile* file;
        double keyMs, wholeMs;
    };
    // Every cell written, the editing position back at row 1, column 1.
    const std::vector<Drawing> drawings = {
        {"23 rows", 23, {repeat("0123456789", 8 * 23)}, nullptr, 1, 16},
        {"5,000 rows", 5000, {}, &tall, 5, 50},
    };
    bool allMet = true;
    std::printf("%-46s %10s %10s %8s\n", "key (editor's own time, writer included)", "rows",
                "median ms", "target");
    for (const Drawing& d : drawings) {
        // The block from row 1, column 1 to the last row, column 80.
        std::vector<std::string> markAll = d.fill;
        for (const std::string& k : {ctrlHome, home, altA, ctrlEnd, end}) markAll.push_back(k);
        const std::vector<std::string> again = {ctrlHome, home, altA, ctrlEnd, end};
        std::vector<std::string> lifted = markAll;
        lifted.push_back("m");
        // Copied, then the float of the paste at row 1, column 1.
        std::vector<std::string> pasted = markAll;
        for (const std::string& k : {std::string("c"), ctrlHome, home, altV}) pasted.push_back(k);
        const std::vector<Timed> timed = {
            {{"M: a whole block lifted",
              markAll,
              {esc, ctrlHome, home, altA, ctrlEnd, end},
              "m",
              20,
              d.file},
             false},
            {{"Enter: a whole move stamped (cut and stamp)",
              lifted,
              {esc, ctrlHome, home, altA, ctrlEnd, end, "m"},
              "\r",
              20,
              d.file},
             true},
            {{"H: a whole block flipped left-right", markAll, {}, "h", 20, d.file}, true},
            {{"V: a whole block flipped top-bottom", markAll, {}, "v", 20, d.file}, true},
            {{"C: a whole block copied", markAll, again, "c", 20, d.file}, false},
            {{"Enter: the copy pasted (Alt+V) and stamped", pasted, {}, "\r", 20, d.file}, true},
        };
        for (const Timed& t : timed) {
            const Scenario& s = t.scenario;
            const double ms = runScenario(s);
            const double limit = t.wholeDrawing ? d.wholeMs : d.keyMs;
            const bool met = ms >= 0 && ms < limit;
            allMet = allMet && met;
            std::printf("%-46s %10s %10.3f %5s %.0f %s\n", s.name, d.name, ms, "<", limit,
                        met ? "ok" : "MISSED");
        }
    }
    std::printf("%s\n", allMet ? "all targets met" : "SOME TARGETS MISSED");
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return allMet ? 0 : 1;
}
