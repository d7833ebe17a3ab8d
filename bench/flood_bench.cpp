// What a flood fill costs on the tallest drawing: 80 x 5,000 cells, once over an
// empty drawing (one region of every cell) and once over a comb of walls that makes
// the fill turn at every row (the most spans). Time, the bytes its undo step takes
// and the growth of resident memory; the target is under 50 ms and a few MB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/context.h"
#include "editor/screen_view.h"
#include "resident_memory.h"
#include "tools/flood_fill.h"

namespace {

using Clock = std::chrono::steady_clock;

// Walls on every other row, open at alternate ends: one path through all the rows.
void drawComb(Document& doc) {
    Canvas& canvas = doc.canvas;
    HistoryStep step(doc);
    for (int row = 2; row <= canvas.rows(); row += 2) {
        const int gap = (row / 2) % 2 == 0 ? 1 : CANVAS_COLS;
        for (int col = 1; col <= CANVAS_COLS; ++col)
            if (col != gap) canvas.write(row, col, CanvasCell{'#', {7, 0, false}});
    }
}

constexpr double TARGET_MS = 50;
constexpr long TARGET_KB = 8 * 1024;

// The best of three runs, each on a fresh drawing (the machine may be busy): the one
// editor's drawing of the bench, every step of the run before undone, so that a run
// finds the history's memory as the editor's second fill finds it.
bool measure(Context& ctx, const char* name, bool comb) {
    double best = 1e9;
    std::size_t bytes = 0;
    long resident = 0;
    Document& doc = ctx.document;
    for (int run = 0; run < 3; ++run) {
        while (doc.history.undoStep()) {
        }
        doc.canvas.resize(MAX_CANVAS_ROWS);
        if (comb) drawComb(doc);
        const std::size_t bytesBefore = doc.history.bytes();
        const long before = residentKb();
        ctx.session.state.pen.colour = 12;
        const Clock::time_point start = Clock::now();
        floodFill(ctx); // from (1,1)
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms < best) best = ms;
        bytes = doc.history.bytes() - bytesBefore;
        resident = std::max(resident, residentKb() - before);
    }
    const bool ok = best < TARGET_MS && resident < TARGET_KB;
    std::printf("%-30s %10.2f %14zu %14ld  %s\n", name, best, bytes, resident,
                ok ? "ok" : "OVER TARGET");
    return ok;
}

} // namespace

int main() {
    std::printf("%-30s %10s %14s %14s\n", "flood fill of 80 x 5,000", "ms", "undo bytes",
                "resident KB");
    HeadlessTerminal term;
    attachConsole(term);
    Context ctx;
    showDrawingOnCanvasPage(ctx);
    bool ok = measure(ctx, "empty drawing", false);
    ok = measure(ctx, "comb of walls", true) && ok;
    std::printf("(target: under %.0f ms and %ld MB; memory freed by the first case is\n"
                " reused, so the second may show less growth than it needs)\n",
                TARGET_MS, TARGET_KB / 1024);
    return ok ? 0 : 1;
}
