// What the undo history costs, on drawings of 23 and 5,000 rows: its bytes and the
// process's resident memory after 100,000 typed keys, 1,000 Ctrl+B and 20 Ctrl+B,
// beside the runs of cells the steps replaced; the undo and redo of the largest
// step; and the editor's CPU time per key and per command that changes a whole
// drawing, its frame drawn through the real output writer.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "console/headless_terminal.h"
#include "editor/context.h"
#include "resident_memory.h"
#include "startup.h"
#include "writing_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string CTRL_B = "\x02", CTRL_F = "\x06", CTRL_R = "\x12", ALT_U = "\x1bu",
                  ALT_E = "\x1b"
                          "e",
                  F4 = "\x1bOS";
// The first chunk of every run: the drawing is made once it is done.
const std::string SETTLE = "\x1b[C\x1b[D";

// What the runs a step replaced may take: a cell and a 32-bit length each, and the
// step's fixed part (the editing positions, the colour codes the prefix gained).
constexpr std::size_t RUN_BYTES = sizeof(CanvasCell) + 4;
constexpr std::size_t STEP_BYTES = 32;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The drawings: empty; text in one background (glyphs a-g in turn); colourful (a
// glyph, a foreground and, every three cells, a background of their own).
enum class Fill { empty, text, colourful };

struct Drawing {
    int rows;
    Fill fill;
};

const char* fillName(Fill f) {
    switch (f) {
    case Fill::empty:
        return "empty";
    case Fill::text:
        return "text, one background";
    case Fill::colourful:
        return "colourful";
    }
    return "";
}

// One step of the history, taken as the baseline.
void makeDrawing(Document& doc, Drawing d) {
    Canvas& canvas = doc.canvas;
    HistoryStep step(doc);
    if (canvas.rows() != d.rows) canvas.resize(d.rows);
    if (d.fill == Fill::empty) return;
    for (int i = 0; i < d.rows * CANVAS_COLS; ++i) {
        const auto glyph = uint8_t('a' + i % 7);
        const CanvasCell cell =
            d.fill == Fill::text
                ? CanvasCell{glyph, {7, 1, false}}
                : CanvasCell{glyph, {uint8_t(i % 15 + 1), uint8_t(i / 3 % 8), false}};
        canvas.write(i / CANVAS_COLS + 1, i % CANVAS_COLS + 1, cell);
    }
}

// Runs of equal cells among those that differ between before and after: what a
// step that made the change replaced.
std::size_t replacedRuns(const ShadowCanvas& before, const ShadowCanvas& after) {
    std::size_t runs = 0;
    const CanvasCell* previous = nullptr;
    for (int r = 1; r <= std::max(before.rows(), after.rows()); ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c) {
            if (r > before.rows() || r > after.rows() || before.cell(r, c) == after.cell(r, c)) {
                previous = nullptr;
                continue;
            }
            if (!previous || *previous != before.cell(r, c)) ++runs;
            previous = &before.cell(r, c);
        }
    return runs;
}

// Runs the editor on the drawing and the chunks after SETTLE; atWait runs at every
// wait once the drawing is made, with the editor's document and the number of chunks
// done.
void runEditor(HeadlessTerminal& term, Drawing d, const std::vector<std::string>& chunks,
               const std::function<void(Document&, int)>& atWait) {
    Context ctx;
    term.typeNow(" "); // ends the title screen
    term.type(SETTLE);
    for (const std::string& c : chunks) term.type(c);
    bool made = false;
    term.onWait = [&] {
        if (term.chunksReleased < 1) return;
        if (!made) {
            makeDrawing(ctx.document, d);
            made = true;
        }
        atWait(ctx.document, term.chunksReleased - 1);
    };
    try {
        startEditor(ctx, term);
    } catch (const ScriptEnd&) {
    } catch (const ProgramQuit&) {
    }
}

struct MemoryFigures {
    std::size_t steps = 0, bytes = 0, runs = 0, cells = 0;
    long residentGrowthKb = 0;
    double undoAllMs = 0;
};

MemoryFigures measureMemory(Drawing d, const std::vector<std::string>& chunks) {
    MemoryFigures f;
    HeadlessTerminal term;
    long residentBefore = 0;
    std::size_t stepsBefore = 0, bytesBefore = 0;
    ShadowCanvas previous;
    runEditor(term, d, chunks, [&](Document& doc, int done) {
        const ShadowCanvas& shadow = doc.canvas.shadow();
        if (done == 0) {
            previous = shadow; // before the baseline: the copy is the bench's own
            residentBefore = residentKb();
            stepsBefore = doc.history.undoableSteps();
            bytesBefore = doc.history.bytes();
            f.cells = std::size_t(doc.canvas.rows() * CANVAS_COLS);
            return;
        }
        f.runs += replacedRuns(previous, shadow);
        previous = shadow;
        if (done != int(chunks.size())) return;
        f.steps = doc.history.undoableSteps() - stepsBefore;
        f.bytes = doc.history.bytes() - bytesBefore;
        f.residentGrowthKb = residentKb() - residentBefore;
        const auto start = Clock::now();
        for (std::size_t k = 0; k < f.steps; ++k) doc.history.undoStep();
        f.undoAllMs = msSince(start);
    });
    return f;
}

// In a process of its own, so that one run's freed memory cannot hide the next
// one's growth. limit: the target for the bytes, 0 for none beyond the runs'.
bool reportMemory(const char* name, Drawing d, const std::vector<std::string>& chunks,
                  std::size_t limit) {
    std::fflush(stdout);
    if (pid_t child = fork(); child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const MemoryFigures f = measureMemory(d, chunks);
    const bool ok =
        f.bytes <= f.runs * RUN_BYTES + f.steps * STEP_BYTES && (limit == 0 || f.bytes <= limit);
    char rows[32];
    std::snprintf(rows, sizeof rows, "%d rows", d.rows);
    std::printf("%-22s %-10s %-21s %7zu %10zu %9.1f %9.1f %8ld %9.1f %s\n", name, rows,
                fillName(d.fill), f.steps, f.bytes, double(f.bytes) / double(f.steps),
                double(f.runs) / double(f.steps), f.residentGrowthKb, f.undoAllMs,
                ok ? "ok" : "MISSED");
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
}

// The largest step a command makes: Ctrl+F over a drawing whose every cell has a
// foreground of its own. Its undo and redo, timed alternately.
bool reportLargestStep() {
    HeadlessTerminal term;
    const Drawing d{MAX_CANVAS_ROWS, Fill::colourful};
    std::size_t bytes = 0;
    std::vector<double> undo, redo;
    runEditor(term, d, {CTRL_F, "E"}, [&](Document& doc, int done) {
        if (done == 0) bytes = doc.history.bytes();
        if (done != 2 || !undo.empty()) return;
        bytes = doc.history.bytes() - bytes;
        for (int k = 0; k < 9; ++k) {
            auto start = Clock::now();
            doc.history.undoStep();
            undo.push_back(msSince(start));
            start = Clock::now();
            doc.history.redoStep();
            redo.push_back(msSince(start));
        }
    });
    std::sort(undo.begin(), undo.end());
    std::sort(redo.begin(), redo.end());
    const bool ok = undo.back() < 16 && redo.back() < 16;
    std::printf("largest step (Ctrl+F, %d rows, colourful): %zu bytes; undo %.2f ms, redo %.2f "
                "ms (median of 9; slowest %.2f, %.2f; target < 16) %s\n",
                d.rows, bytes, undo[4], redo[4], undo.back(), redo.back(), ok ? "ok" : "MISSED");
    return ok;
}

// The process's memory through a history that has reached its budget: the whole
// colourful 5,000-row drawing flipped as a block (H) over and over, each step the
// runs of every cell, until the oldest steps have been dropped; then every step
// undone and every one redone. Targets: the history's bytes, undo and redo
// together, within the budget all the way; and the process's growth no more than
// the budget and what the process held apart from the history when it was full.
bool reportWalk() {
    std::fflush(stdout);
    if (pid_t child = fork(); child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    HeadlessTerminal term;
    std::vector<std::string> chunks = {"\x1b"
                                       "a",
                                       "\x1b[1;5F", "\x1b[F"}; // the block
    for (int i = 0; i < 120; ++i) chunks.push_back("h");
    long base = 0, full = 0, undoing = 0, redoing = 0;
    std::size_t steps = 0, bytes = 0, most = 0;
    runEditor(term, {MAX_CANVAS_ROWS, Fill::colourful}, chunks, [&](Document& doc, int done) {
        if (done == 3) base = residentKb();
        if (done != int(chunks.size())) return;
        full = residentKb();
        steps = doc.history.undoableSteps();
        bytes = doc.history.bytes();
        most = bytes;
        undoing = full;
        while (doc.history.undoStep()) {
            undoing = std::max(undoing, residentKb());
            most = std::max(most, doc.history.bytes());
        }
        redoing = residentKb();
        while (doc.history.redoStep()) {
            redoing = std::max(redoing, residentKb());
            most = std::max(most, doc.history.bytes());
        }
    });
    const long budgetKb = long(HISTORY_BUDGET >> 10);
    const long apart = full - base - long(bytes >> 10); // the process beyond the history
    const long allowed = budgetKb + std::max(0L, apart);
    const long grown = std::max({full, undoing, redoing}) - base;
    const bool ok = most <= HISTORY_BUDGET && grown <= allowed;
    std::printf("120 flips of a whole 5000-row block, colourful: %zu steps kept; history bytes "
                "(undo and redo) %zu full, at most %zu through undoing and redoing them all "
                "(target <= %zu)\n",
                steps, bytes, most, HISTORY_BUDGET);
    std::printf("  RSS +kB: %ld with the history full, at most %ld while undoing them all, %ld "
                "while redoing them all (target <= %ld: the budget and the %ld kB apart from the "
                "history when full) %s\n",
                full - base, undoing - base, redoing - base, allowed, apart, ok ? "ok" : "MISSED");
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
}

// A key's CPU: the chunks of a round in turn, the marked one measured from its
// release to the editor's next wait, frame included.
struct CpuScenario {
    const char* name;
    std::vector<std::string> prelude;
    std::vector<std::vector<std::string>> rounds; // taken in turn
    std::size_t measured;                         // the chunk of a round measured
    bool wholeDrawing;
};

struct CpuFigures {
    double median = 0, slowest = 0;
};

CpuFigures measureCpu(const CpuScenario& s, Drawing d, int rounds) {
    // SETTLE again first: the frame that shows the drawing just made is no key's.
    std::vector<std::string> chunks{SETTLE};
    chunks.insert(chunks.end(), s.prelude.begin(), s.prelude.end());
    std::vector<int> measured;
    for (int r = 0; r < rounds; ++r) {
        const std::vector<std::string>& round = s.rounds[std::size_t(r) % s.rounds.size()];
        measured.push_back(int(chunks.size() + s.measured) + 1);
        chunks.insert(chunks.end(), round.begin(), round.end());
    }
    WritingTerminal term;
    std::vector<double> times;
    double previous = 0;
    std::size_t next = 0;
    runEditor(term, d, chunks, [&](Document&, int done) {
        const double now = cpuMs();
        if (next < measured.size() && done == measured[next]) {
            times.push_back(now - previous);
            ++next;
        }
        previous = cpuMs();
    });
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

bool reportCpu(const std::vector<CpuScenario>& scenarios) {
    bool allOk = true;
    std::printf("%-40s %10s %11s %11s %12s\n", "editor's CPU per key (ms)", "rows", "median",
                "slowest", "target");
    for (int rows : {CANVAS_ROWS, MAX_CANVAS_ROWS}) {
        const bool tall = rows == MAX_CANVAS_ROWS;
        for (const CpuScenario& s : scenarios) {
            const CpuFigures f = measureCpu(s, {rows, Fill::colourful}, tall ? 9 : 21);
            const double target = s.wholeDrawing ? (tall ? 50 : 16) : (tall ? 5 : 1);
            const bool ok = f.slowest < target;
            allOk = allOk && ok;
            std::printf("%-40s %10d %11.3f %11.3f %10s %.0f %s\n", s.name, rows, f.median,
                        f.slowest, "<", target, ok ? "ok" : "MISSED");
        }
    }
    return allOk;
}

} // namespace

int main() {
    bool ok = true;
    std::printf("%-22s %-10s %-21s %7s %10s %9s %9s %8s %9s\n", "history after", "drawing", "",
                "steps", "bytes", "per step", "runs", "RSS +kB", "undo ms");
    // Seven letters in turn: the canvas's 1,840 cells are no multiple of seven, so
    // every key changes the cell it lands on, also on the second pass and later.
    std::vector<std::string> typed;
    for (int i = 0; i < 100000; ++i) typed.emplace_back(1, char('a' + i % 7));
    ok &= reportMemory("100,000 typed keys", {CANVAS_ROWS, Fill::empty}, typed, 0);
    // Blue and red in turn, so that each one repaints every cell.
    const auto recolours = [](int n) {
        std::vector<std::string> keys;
        for (int i = 0; i < n; ++i) keys.insert(keys.end(), {CTRL_B, i % 2 ? "1" : "4"});
        return keys;
    };
    constexpr std::size_t MB = 1u << 20, KB64 = 64u << 10;
    ok &= reportMemory("1,000 Ctrl+B", {CANVAS_ROWS, Fill::empty}, recolours(1000), MB);
    ok &= reportMemory("1,000 Ctrl+B", {CANVAS_ROWS, Fill::text}, recolours(1000), MB);
    ok &= reportMemory("1,000 Ctrl+B", {CANVAS_ROWS, Fill::colourful}, recolours(1000), 0);
    ok &= reportMemory("20 Ctrl+B", {MAX_CANVAS_ROWS, Fill::empty}, recolours(20), 20 * KB64);
    ok &= reportMemory("20 Ctrl+B", {MAX_CANVAS_ROWS, Fill::text}, recolours(20), 20 * KB64);
    ok &= reportMemory("20 Ctrl+B", {MAX_CANVAS_ROWS, Fill::colourful}, recolours(20), 0);
    std::printf(
        "(runs: per step, the runs of equal cells it replaced; every figure at most %zu "
        "bytes a run (a cell and a 32-bit length)\n and %zu a step; 1,000 Ctrl+B on 23 rows of one "
        "background at most 1 MB, a Ctrl+B on 5,000 rows of one background 64 KB)\n",
        RUN_BYTES, STEP_BYTES);
    ok &= reportLargestStep();
    ok &= reportWalk();
    std::printf("\n");

    ok &= reportCpu({
        {"typed character", {}, {{"a"}, {"b"}}, 0, false},
        {"Ctrl+B, its colour key", {}, {{CTRL_B, "4"}, {CTRL_B, "1"}}, 1, true},
        {"Ctrl+F, its colour key", {}, {{CTRL_F, "E"}, {CTRL_F, "C"}}, 1, true},
        {"Ctrl+R, the glyph key (1E30 symbols)", {F4}, {{CTRL_R, "1E30\r", "A"}}, 2, true},
        {"Alt+U of a Ctrl+B",
         {},
         {{CTRL_B, "4", ALT_U, ALT_E}, {CTRL_B, "1", ALT_U, ALT_E}},
         2,
         true},
        {"Alt+E of a Ctrl+B",
         {},
         {{CTRL_B, "4", ALT_U, ALT_E}, {CTRL_B, "1", ALT_U, ALT_E}},
         3,
         true},
    });
    std::printf("%s\n", ok ? "all targets met" : "some targets MISSED");
    return ok ? 0 : 1;
}
