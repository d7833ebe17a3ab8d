// What the undo history costs: its bytes and the process's resident memory after
// 100,000 typed keys, and after 1,000 Ctrl+B that each repaint every cell, with the
// time Alt+U takes to walk all of them back.
#include <chrono>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "console/headless_terminal.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "resident_memory.h"
#include "startup.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    std::size_t steps = 0, bytes = 0;
    long residentGrowthKb = 0;
    double undoAllMs = 0;
};

// Runs the editor on the chunks, then measures the history it left; last, the
// undo of every step, timed on the same editor.
Figures measure(const std::string& keys, int chunks) {
    Figures f;
    HeadlessTerminal term;
    term.typeNow(" "); // ends the title screen
    for (int i = 0; i < chunks; ++i) term.type(keys);
    long before = -1;
    Clock::time_point undoStart;
    term.onWait = [&] {
        if (before < 0) before = residentKb(); // the editor up, nothing typed
        if (term.chunksReleased == chunks && f.steps == 0) {
            f.steps = undoableSteps();
            f.bytes = historyBytes();
            f.residentGrowthKb = residentKb() - before;
            undoStart = Clock::now();
            while (undoStep()) {
            }
            f.undoAllMs =
                std::chrono::duration<double, std::milli>(Clock::now() - undoStart).count();
        }
    };
    try {
        startEditor(term);
    } catch (const ScriptEnd&) {
    }
    return f;
}

// In a process of its own, so that one run's freed memory cannot hide the next
// one's growth.
void report(const char* name, const std::string& keys, int chunks) {
    std::fflush(stdout);
    if (pid_t child = fork(); child != 0) {
        waitpid(child, nullptr, 0);
        return;
    }
    const Figures f = measure(keys, chunks);
    std::printf("%-34s %8zu %12zu %10.1f %12ld %10.1f\n", name, f.steps, f.bytes,
                double(f.bytes) / double(f.steps), f.residentGrowthKb, f.undoAllMs);
    std::fflush(stdout);
    _exit(0);
}

} // namespace

int main() {
    std::printf("%-34s %8s %12s %10s %12s %10s\n", "history after", "steps", "bytes", "per step",
                "RSS +kB", "undo ms");
    // Seven letters in turn: the canvas's 1,840 cells are no multiple of seven, so
    // every key changes the cell it lands on, also on the second pass and later.
    std::string typed;
    for (int i = 0; i < 100000; ++i) typed += char('a' + i % 7);
    report("100,000 typed keys", typed, 1);
    // Red and blue in turn, so that each one repaints all 1,840 cells.
    std::string recolours;
    for (int i = 0; i < 500; ++i)
        recolours += "\x02"
                     "4\x02"
                     "1";
    report("1,000 Ctrl+B", recolours, 1);
    std::printf("(a step holds only the cells it changed; the drawing's cells are %zu bytes)\n",
                std::size_t(canvas.rows() * CANVAS_COLS) * sizeof(CanvasCell));
}
