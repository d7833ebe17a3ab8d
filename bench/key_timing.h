// Timing one key through the whole editor on the scripted terminal: from the moment
// the key is handed over to the moment the editor waits again, the frame for it
// presented through the real terminal writer. Shared by the benchmarks of keys.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "editor/context.h"
#include "startup.h"
#include "writing_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

inline std::string repeat(const std::string& s, int n) {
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
    const DrawingFile* drawing = nullptr; // opened as if named on the command line
};

// Runs the editor once: the setup chunks, then for each round the round's setup and
// the measured key. Returns the median time of the measured keys, in ms.
inline double runScenario(const Scenario& s) {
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
    Context ctx; // the scenario's own drawing, read by nothing once it ends
    try {
        if (s.drawing)
            startEditor(ctx, term, *s.drawing);
        else
            startEditor(ctx, term);
    } catch (const ScriptEnd&) {
    } catch (const ProgramQuit&) {
    }
    if (times.empty()) return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace
