// The questions asked of the terminal once, at start, where its terminfo entry
// cannot tell: whether rep repeats a UTF-8 glyph and goes on past the row's end, and
// which private modes it has (synchronized output, 2026; pixel mouse positions,
// 1016). The backend writes them (Terminal::askAbilities); here the console waits
// for the answers before the first frame, no longer than PROBE_TIMEOUT_MS, and
// hands what they say back to the terminal.
//
// Keys typed meanwhile are not lost: the wait takes them into the queue, in order,
// and they are read after the probe as if typed after it. No frame is shown and no
// source runs while it waits.
#include <algorithm>
#include <span>
#include <utility>

#include "console/console.h"
#include "console/console_internal.h"
#include "console/terminal_probe.h"

namespace {

constexpr int SYNCHRONIZED_OUTPUT = 2026;
constexpr int PIXEL_POSITIONS = 1016;

bool asked(const AbilityQuestions& q, int mode) {
    return std::find(q.modes.begin(), q.modes.end(), mode) != q.modes.end();
}

void closeProbe() {
    ConsoleCore& c = consoleCore;
    c.probe.open = false;
    c.parser.awaitPositionReports(0);
    removeWaitSource(std::exchange(c.probe.timer, 0));
}

} // namespace

TerminalAbilities abilitiesOf(const AbilityQuestions& q, std::span<const PositionReport> positions,
                              std::span<const ModeReport> modes) {
    TerminalAbilities found;
    if (q.glyphRow != 0 && positions.size() >= 2) {
        // The glyph, then the glyph and one repeat: twice the first move. A terminal
        // without rep that draws the glyph two columns wide moves as far the second
        // time as the first.
        const PositionReport once = positions[0], twice = positions[1];
        const int first = once.col - 1, second = twice.col - once.col;
        found.repeatsWideGlyphs =
            once.row == q.glyphRow && twice.row == q.glyphRow && first >= 1 && second == 2 * first;
    }
    if (q.wrapRow != 0 && int(positions.size()) == q.positions) {
        // From the last column but one, the glyph and two repeats end on the next row.
        found.repeatsAcrossRows = positions.back() == PositionReport{q.wrapRow + 1, 2};
    }
    for (const ModeReport& m : modes)
        if (m.mode == SYNCHRONIZED_OUTPUT && asked(q, SYNCHRONIZED_OUTPUT))
            found.synchronizedOutput = m.value == 1 || m.value == 2;
    return found;
}

void takeProbeReports() {
    ConsoleCore& c = consoleCore;
    while (auto p = c.parser.nextPositionReport())
        if (c.probe.open) c.probe.positions.push_back(*p);
    // The last position is asked after every other question: all have come.
    if (c.probe.open && int(c.probe.positions.size()) >= c.probe.asked.positions) closeProbe();
}

// The bound: a terminal that answers does so within a round trip, which over nearly
// every remote link is shorter; one that never answers holds the first frame this
// long, once. An answer after it counts for nothing.
void probeTerminal() {
    ConsoleCore& c = consoleCore;
    const int modes[] = {SYNCHRONIZED_OUTPUT, PIXEL_POSITIONS};
    AbilityQuestions q = c.terminal->askAbilities(modes);
    if (q.positions == 0) return;
    if (asked(q, PIXEL_POSITIONS)) openPixelQuestion(false);
    c.probe = ProbeState{};
    c.probe.open = true;
    c.probe.asked = q;
    c.parser.awaitPositionReports(q.positions);
    c.probe.timer = addWaitSource(WaitSourceSlot{
        .deadline = c.terminal->nowMs() + PROBE_TIMEOUT_MS,
        .handler = closeProbe,
    });
    while (c.probe.open && c.terminal->endingSignal() == 0) {
        sleepForInput(-1);
        if (timerIsUp(c.probe.timer)) closeProbe();
    }
    if (c.probe.open) closeProbe();
    c.terminal->useAbilities(abilitiesOf(q, c.probe.positions, c.probe.modes));
}
