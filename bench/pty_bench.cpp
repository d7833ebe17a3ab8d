// Drives the real editor in a pseudo-terminal as a user would, one key at a time,
// and measures what the user's terminal gets: for each kind of change the bytes
// written, beside the shortest byte sequence that makes the same change on the
// screen, the time until the screen is updated and the CPU time the editor spent;
// also start-up, idle CPU during and after the title, export and memory.
//
// Every byte the editor writes is replayed through a small terminal emulator
// (tests/console/vt_screen.h), so the screen before and after each key is known;
// the shortest sequence is worked out from those two screens (see minimumBytes).
// Each figure is the median of repeated samples.
//
// usage: [BENCH_TERM=xterm] pty_bench path/to/tesseran [idle-seconds]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/terminal_writer.h"
#include "console/vt_screen.h"
#include "console/xterm_strings.h"

namespace {

using Clock = std::chrono::steady_clock;

int masterFd = -1;
pid_t child = -1;
VtScreen screen;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// CPU time the editor has used, in nanoseconds (scheduler accounting).
long long cpuNs() {
    std::ifstream f("/proc/" + std::to_string(child) + "/schedstat");
    long long ns = 0;
    f >> ns;
    return ns;
}

long peakRssKb() {
    std::ifstream f("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

struct Burst {
    std::size_t bytes = 0;
    double lastByteMs = -1;
};

// Reads the editor's output until it has been quiet for quietMs, replaying it.
Burst drain(Clock::time_point since, int quietMs, int limitMs = 20000) {
    Burst b;
    char buf[65536];
    for (;;) {
        pollfd p{masterFd, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0) break;
        ssize_t n = read(masterFd, buf, sizeof buf);
        if (n <= 0) break;
        b.lastByteMs = msSince(since);
        b.bytes += std::size_t(n);
        screen.feed(std::string_view(buf, std::size_t(n)));
        if (b.lastByteMs > limitMs) break;
    }
    return b;
}

void send(const std::string& keys) {
    std::size_t off = 0;
    while (off < keys.size()) {
        ssize_t n = write(masterFd, keys.data() + off, keys.size() - off);
        if (n <= 0) break;
        off += std::size_t(n);
    }
}

// One key (or key sequence) and its settled screen, the output replayed.
void settle(const std::string& keys, int quietMs = 60) {
    send(keys);
    drain(Clock::now(), quietMs);
}

// --- The shortest sequence ----------------------------------------------------
// Worked out from the screens before and after, on the TERM's sequences: every cell
// whose look changed (a blank shows only its background) is written in row order,
// each run of alike cells by the cheapest of writing it, repeating its first cell
// (REP, where the entry has it), or for blanks erasing (ECH where the entry has it,
// EL, EL1, ED; with bce or in the default background), each reached by the cheapest
// of the absolute move, CR, LF, BS, cursor-forward or rewriting the cells between,
// in the cheapest SGR from the rendition in force (changing only what differs, or
// resetting first). Also tried: clearing the screen first in the most common
// background and, where asked, scrolling rows 1-23 in a region (IND or SU, RI or SD)
// first; the shortest counts. Finally the cursor goes to its place, and a change of
// its visibility costs its sequence. Greedy, run by run.

struct Caps {
    bool rep = false, ech = false, bce = false;
};
Caps caps;

Caps capsOf(const std::string& term) {
    if (term.rfind("xterm", 0) == 0) return {true, true, true};
    return {}; // tmux's and screen's entries: none of the three
}

int digits(int n) {
    return n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

bool isBlank(const VtCell& c) {
    return c.text == " " && !c.reverse;
}

bool looksSame(const VtCell& a, const VtCell& b) {
    if (isBlank(a) && isBlank(b)) return a.bg == b.bg;
    return a == b;
}

std::size_t sgrCost(const VtCell& from, const VtCell& to) {
    auto paramsFor = [](const VtCell& a, const VtCell& b) {
        std::size_t chars = 0, count = 0;
        auto add = [&](std::size_t n) { chars += n, ++count; };
        if (a.fg != b.fg) add(2);
        if (a.bg != b.bg) add(b.bg < 0 ? 2 : (b.bg >= 8 ? 3 : 2));
        if (a.bold != b.bold) add(b.bold ? 1 : 2);
        if (a.blink != b.blink) add(b.blink ? 1 : 2);
        if (a.reverse != b.reverse) add(b.reverse ? 1 : 2);
        return count == 0 ? 0 : 2 + chars + count; // ESC [ ... m, separators
    };
    VtCell plain;
    plain.text = to.text;
    VtCell fromText = from;
    fromText.text = to.text;
    if (fromText == to) return 0;
    std::size_t diff = paramsFor(fromText, to);
    std::size_t reset = paramsFor(plain, to);
    reset = reset == 0 ? 3 : reset + 2; // "0;" in front, or ESC [ m alone
    return std::min(diff, reset);
}

std::size_t moveCost(const VtScreen& after, int r0, int c0, const VtCell& pen, int r, int c) {
    if (r0 == r && c0 == c) return 0;
    std::size_t best = r == 1 && c == 1 ? 3 : std::size_t(4 + digits(r) + digits(c));
    auto horizontal = [&](int from) -> std::size_t {
        if (from == c) return 0;
        if (c < from) return std::size_t(from - c);
        std::size_t cuf = c - from == 1 ? 3 : std::size_t(3 + digits(c - from));
        std::size_t gap = 0;
        for (int k = from; k < c; ++k) {
            VtCell cell = after.at(r, k);
            VtCell penWithText = pen;
            penWithText.text = cell.text;
            if (!(cell == penWithText) && !(isBlank(cell) && cell.bg == pen.bg)) return cuf;
            gap += cell.text.size();
        }
        return std::min(cuf, gap);
    };
    std::size_t vertical = r > r0 ? std::size_t(r - r0) : r < r0 ? std::size_t(2 * (r0 - r)) : 0;
    best = std::min(best, vertical + horizontal(c0));
    best = std::min(best, 1 + vertical + horizontal(1));
    return best;
}

// The changes from one screen to another, the cursor and pen of `before` in force.
std::size_t changeBytes(const VtScreen& before, const VtScreen& after) {
    std::size_t total = 0;
    int r0 = before.row, c0 = before.col;
    bool wrap = false;
    VtCell pen = before.pen;
    const int rows = after.rows(), cols = after.cols();
    auto changed = [&](int r, int c) { return !looksSame(before.at(r, c), after.at(r, c)); };
    auto erasable = [&](const VtCell& c) { return isBlank(c) && (caps.bce || c.bg < 0); };
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols;) {
            const VtCell& want = after.at(r, c);
            if (!changed(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && looksSame(after.at(r, end + 1), want)) ++end;
            int last = c;
            for (int k = c + 1; k <= end; ++k)
                if (changed(r, k)) last = k;
            const int n = last - c + 1;
            auto moveTo = [&](int col) {
                return wrap && r == r0 + 1 && col == 1 ? 0 : moveCost(after, r0, c0, pen, r, col);
            };
            VtCell look = want; // a blank needs only its background
            if (isBlank(want)) {
                look = pen;
                look.text = " ";
                look.bg = want.bg;
                look.reverse = false;
            }
            VtCell erasePen = pen;
            erasePen.bg = want.bg;
            erasePen.reverse = false;
            // Cell by cell: the changed stretches, the unchanged ones between stepped
            // over or rewritten.
            std::size_t literal = 0;
            int stretch = 0;
            for (int k = c; k <= last;) {
                int from = k;
                while (k <= last && changed(r, k)) ++k;
                if (from == c) stretch = k - c;
                literal += want.text.size() * std::size_t(k - from);
                from = k;
                while (k <= last && !changed(r, k)) ++k;
                int gap = k - from;
                if (gap > 0)
                    literal += std::min(want.text.size() * std::size_t(gap),
                                        gap == 1 ? std::size_t(3) : std::size_t(3 + digits(gap)));
            }
            enum { Write, Repeat, Ech, El, El1, Ed } way = Write;
            std::size_t best = moveTo(c) + sgrCost(pen, look) + literal;
            auto consider = [&](decltype(way) w, std::size_t cost) {
                if (cost < best) best = cost, way = w;
            };
            if (caps.rep && n > 1)
                consider(Repeat, moveTo(c) + sgrCost(pen, look) + want.text.size() + 3 +
                                     std::size_t(digits(n - 1)));
            if (erasable(want)) {
                std::size_t erase = moveTo(c) + sgrCost(pen, erasePen);
                if (caps.ech) consider(Ech, erase + 3 + std::size_t(digits(n)));
                if (end == cols) consider(El, erase + 3);
                if (c == 1) consider(El1, moveTo(last) + sgrCost(pen, erasePen) + 4);
                bool restBlank = end == cols, below = false;
                for (int rr = r + 1; rr <= rows && restBlank; ++rr)
                    for (int cc = 1; cc <= cols && restBlank; ++cc) {
                        restBlank = looksSame(after.at(rr, cc), want);
                        below = below || changed(rr, cc);
                    }
                if (restBlank && below) consider(Ed, erase + 3);
            }
            total += best;
            r0 = r;
            wrap = false;
            if (way == Write) {
                // Only the first stretch here; what follows is priced on its own.
                total -= literal - want.text.size() * std::size_t(stretch);
                last = c + stretch - 1;
            }
            switch (way) {
            case Write:
            case Repeat:
                pen = look;
                wrap = last == cols;
                c0 = wrap ? last : last + 1;
                c = last + 1;
                break;
            case Ech:
            case El:
            case El1:
                pen = erasePen;
                c0 = way == El1 ? last : c;
                c = way == El ? cols + 1 : last + 1;
                break;
            case Ed:
                pen = erasePen;
                c0 = c;
                r = rows; // nothing below is left to change
                c = cols + 1;
                break;
            }
        }
    }
    if (after.cursorVisible && (r0 != after.row || c0 != after.col || wrap))
        total += moveCost(after, r0, c0, pen, after.row, after.col);
    if (after.cursorVisible != before.cursorVisible) total += 6;
    return total;
}

// The SGR that gives a pen its background alone.
std::string backgroundSgr(int bg) {
    if (bg < 0) return "\x1b[0m";
    return "\x1b[0;" + std::to_string(bg >= 8 ? 100 + bg - 8 : 40 + bg) + "m";
}

std::size_t minimumBytes(const VtScreen& before, const VtScreen& after, bool mayScroll = false) {
    std::size_t best = changeBytes(before, after);
    // The screen cleared first in its most common background.
    std::vector<int> count(18);
    for (int r = 1; r <= after.rows(); ++r)
        for (int c = 1; c <= after.cols(); ++c)
            if (isBlank(after.at(r, c))) ++count[std::size_t(after.at(r, c).bg + 1)];
    int bg = int(std::max_element(count.begin(), count.end()) - count.begin()) - 1;
    if (caps.bce || bg < 0) {
        VtScreen cleared = before;
        VtCell pen;
        pen.bg = bg;
        cleared.feed(backgroundSgr(bg) + "\x1b[2J");
        best = std::min(best, sgrCost(before.pen, pen) + 4 + changeBytes(cleared, after));
    }
    if (!mayScroll) return best;
    // Rows 1-23 scrolled by k first: the region (which homes the cursor), the steps,
    // the region reset.
    for (int k = -22; k <= 22; ++k) {
        if (k == 0) continue;
        int n = std::abs(k);
        std::string steps =
            k > 0    ? "\x1b[23H" + (n == 1 ? std::string("\n") : "\x1b[" + std::to_string(n) + "S")
            : n == 1 ? std::string("\x1bM")
                     : "\x1b[" + std::to_string(n) + "T";
        VtScreen scrolled = before;
        scrolled.feed("\x1b[1;23r" + steps + "\x1b[r");
        best = std::min(best, 7 + steps.size() + 3 + changeBytes(scrolled, after));
    }
    return best;
}

// --- Samples --------------------------------------------------------------------

struct Sample {
    std::size_t bytes, minimum;
    double screenMs, cpuMs;
};

Sample measureKey(const std::string& keys, int quietMs = 60) {
    VtScreen before = screen;
    long long cpu0 = cpuNs();
    auto t0 = Clock::now();
    send(keys);
    Burst b = drain(t0, quietMs);
    return Sample{b.bytes, minimumBytes(before, screen), b.lastByteMs,
                  double(cpuNs() - cpu0) / 1e6};
}

template <class T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

enum class Target { None, TwiceMinimum, FifthOverMinimum, TenthOverMinimum, AtMost };

struct Figure {
    std::string name;
    std::vector<Sample> samples;
    Target target = Target::None;
    std::size_t limit = 0; // for AtMost
    bool cpuBound = true;  // under 1 ms of the editor's CPU
};

bool allMet = true;

void print(const Figure& f) {
    std::vector<std::size_t> bytes, minimum;
    std::vector<double> screenMs, cpuMs;
    for (const auto& s : f.samples) {
        bytes.push_back(s.bytes);
        minimum.push_back(s.minimum);
        screenMs.push_back(s.screenMs);
        cpuMs.push_back(s.cpuMs);
    }
    std::size_t b = median(bytes), m = median(minimum);
    double cpu = median(cpuMs);
    std::string target = "-";
    bool met = true;
    switch (f.target) {
    case Target::None:
        break;
    case Target::TwiceMinimum:
        target = "2x min";
        met = b <= 2 * std::max<std::size_t>(m, 1);
        break;
    case Target::FifthOverMinimum:
        target = "1.2x min";
        met = double(b) <= 1.2 * double(m);
        break;
    case Target::TenthOverMinimum:
        target = "1.1x min";
        met = double(b) <= 1.1 * double(m);
        break;
    case Target::AtMost:
        target = "<= " + std::to_string(f.limit);
        met = b <= f.limit;
        break;
    }
    if (f.cpuBound) met = met && cpu < 1.0;
    if (f.target != Target::None) allMet = allMet && met;
    std::printf("%-44s %7zu %7zu %5.2f %-9s %9.3f %8.3f %s\n", f.name.c_str(), b, m,
                m ? double(b) / double(m) : 0.0, target.c_str(), median(screenMs), cpu,
                f.target == Target::None ? ""
                : met                    ? "ok"
                                         : "MISSED");
}

// The terminal type to run the editor on: $BENCH_TERM, by default xterm-256color.
const char* terminalType() {
    const char* term = std::getenv("BENCH_TERM");
    return term != nullptr && *term != '\0' ? term : "xterm-256color";
}

void startEditor(const char* binary, const std::string& dir) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    screen = VtScreen();
    screen.bce = caps.bce;
    child = forkpty(&masterFd, nullptr, nullptr, &ws);
    if (child < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", terminalType(), 1);
        setenv("LANG", "C.UTF-8", 1);
        // The emulator plays an xterm under the xterm entries, which repeats UTF-8
        // glyphs with rep as xterm itself does; the editor knows xterm by the
        // variable xterm sets, and a multiplexer by its own.
        unsetenv("TMUX");
        unsetenv("STY");
        if (std::strncmp(terminalType(), "xterm", 5) == 0)
            setenv("XTERM_VERSION", "XTerm(379)", 1);
        else
            unsetenv("XTERM_VERSION");
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
}

void stopEditor() {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    close(masterFd);
}

// Time from the start to the first frame settled (no byte for 50 ms after it).
double startUpMs(const char* binary, const std::string& dir) {
    auto t0 = Clock::now();
    startEditor(binary, dir);
    pollfd p{masterFd, POLLIN, 0};
    poll(&p, 1, 5000);
    double ms = drain(t0, 50, 2000).lastByteMs;
    stopEditor();
    return ms;
}

// The editor's CPU per second of wall time, as a percentage of one core.
double idleCpuPercent(double seconds) {
    long long cpu0 = cpuNs();
    usleep(useconds_t(seconds * 1e6));
    return double(cpuNs() - cpu0) / 1e9 / seconds * 100.0;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

const std::string F1 = "\x1bOP", F2 = "\x1bOQ", F9 = "\x1b[20~", F10 = "\x1b[21~";
const std::string UP = "\x1b[A", DOWN = "\x1b[B", CTRL_B = "\x02", CTRL_W = "\x17";
const char* HEX = "0123456789ABCDEF";

std::string penKeys(int fg, int bg) {
    return F9 + HEX[fg] + F10 + HEX[bg];
}

TerminalStrings stringsFor(const std::string& term);

// The window shrunk and back: the editor forgets the screen and redraws it all.
Sample fullRedraw() {
    winsize small{};
    small.ws_row = 25;
    small.ws_col = 60;
    // The resize itself sends SIGWINCH to the editor (a second one could come after
    // the repaint and cause another).
    ioctl(masterFd, TIOCSWINSZ, &small);
    drain(Clock::now(), 100);
    winsize full{};
    full.ws_row = 25;
    full.ws_col = 80;
    VtScreen blank; // a repaint starts from a cleared screen
    blank.bce = caps.bce;
    blank.row = screen.row;
    blank.col = screen.col;
    long long cpu0 = cpuNs();
    auto t0 = Clock::now();
    ioctl(masterFd, TIOCSWINSZ, &full);
    Burst b = drain(t0, 100);
    // A repaint from scratch also resets what an earlier program may have left (the
    // scroll region, autowrap, insert mode, G0) and states the cursor's visibility
    // and shape, which are not known: those bytes count as given.
    TerminalStrings strings = stringsFor(terminalType());
    std::size_t resets = strings.resetModes.size() + strings.scrollRegion(1, 25).size() +
                         strings.cursorNormal.size() + strings.underlineShape.size();
    return Sample{b.bytes, resets + minimumBytes(blank, screen), b.lastByteMs,
                  double(cpuNs() - cpu0) / 1e6};
}

// Whole-screen changes of the drawing now on the canvas: a full redraw, F1 there
// and back, F9 there and back, Ctrl+B as two keys with the menu drawn between. The
// help page and the menus are held to 1.1x the minimum, the changes of the whole
// canvas to 1.2x on a terminal with rep and 1.1x on one without.
void wholeScreenFigures(const std::string& what, std::vector<Figure>& out, int rounds) {
    const Target whole = caps.rep ? Target::FifthOverMinimum : Target::TenthOverMinimum;
    const Target page = Target::TenthOverMinimum;
    Figure redraw{what + ": full redraw", {}, whole};
    Figure help{what + ": F1 to the help page", {}, page};
    Figure helpBack{what + ": F1 back", {}, whole};
    Figure helpBoth{what + ": F1 there and back", {}, whole, 0, false}; // two frames
    Figure menu{what + ": F9 to the menu", {}, page};
    Figure menuBack{what + ": F9 back", {}, whole};
    Figure ctrlB{what + ": Ctrl+B, the menu", {}, page};
    Figure ctrlBBack{what + ": Ctrl+B, then 1-7", {}, whole};
    Figure ctrlBBoth{what + ": Ctrl+B as a user types it", {}, whole, 0, false};
    auto both = [](const Sample& a, const Sample& b) {
        return Sample{a.bytes + b.bytes, a.minimum + b.minimum, a.screenMs + b.screenMs,
                      a.cpuMs + b.cpuMs};
    };
    for (int i = 0; i < rounds; ++i) {
        redraw.samples.push_back(fullRedraw());
        Sample there = measureKey(F1), back = measureKey(F1);
        help.samples.push_back(there);
        helpBack.samples.push_back(back);
        helpBoth.samples.push_back(both(there, back));
        menu.samples.push_back(measureKey(F9));
        menuBack.samples.push_back(measureKey("7")); // the pen stays white
    }
    for (int i = 0; i < rounds; ++i) {
        Sample a = measureKey(CTRL_B);
        Sample b = measureKey(std::string(1, char('1' + i % 7)));
        ctrlB.samples.push_back(a);
        ctrlBBack.samples.push_back(b);
        ctrlBBoth.samples.push_back(both(a, b));
    }
    for (Figure* f :
         {&redraw, &help, &helpBack, &helpBoth, &menu, &menuBack, &ctrlB, &ctrlBBack, &ctrlBBoth})
        out.push_back(*f);
}

// The writer's strings for the TERM the editor runs on here.
TerminalStrings stringsFor(const std::string& term) {
    if (term == "xterm") return xtermStrings(ColourMode::Eight);
    TerminalStrings s = xtermStrings();
    if (term.rfind("xterm", 0) == 0) return s;
    // tmux's and screen's entries: no rep, ech or bce; ri for cuu1.
    s.repeatLast = nullptr;
    s.eraseChars = nullptr;
    s.backgroundErase = false;
    s.resetRendition = "\x1b[m\x0f";
    s.up = "\x1bM";
    s.clear = "\x1b[H\x1b[J";
    s.resetModes = "\x1b[?7h\x1b[4l\x1b(B";
    return s;
}

// A view moving over a tall drawing, rows 24 and 25 staying: frames that shift made
// through the writer on the TERM's strings (the editor's drawings are one screen
// tall), replayed, each beside its minimum with scrolling allowed, and the writer's
// CPU time for the frame.
void scrollFigures(const std::string& term, std::vector<Figure>& out) {
    constexpr int TALL = 400;
    std::vector<Cell> drawing(std::size_t(TALL * SCREEN_COLS));
    for (int r = 0; r < TALL; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            drawing[std::size_t(r * SCREEN_COLS + c)] =
                Cell{uint8_t(c % 7 == 0 ? ' ' : 'A' + (r + c) % 26),
                     uint8_t(((r % 8) << 4) | (c + 3 * r) % 16)};
    auto pageAt = [&](int top) {
        PageCells page;
        for (int r = 0; r < SCREEN_ROWS; ++r)
            for (int c = 0; c < SCREEN_COLS; ++c)
                page[std::size_t(r * SCREEN_COLS + c)] =
                    r < 23
                        ? drawing[std::size_t((top + r) * SCREEN_COLS + c)]
                        : Cell{uint8_t(r == 24 && c < 26 ? "FRGND - WHITE  BKGND - BLU"[c] : ' '),
                               0x07};
        return page;
    };
    TerminalStrings strings = stringsFor(term);
    TerminalWriter writer(strings);
    VtScreen vt;
    vt.bce = strings.backgroundErase;
    const CursorView cursor{12, 40, true, 6, 7};
    int top = 0;
    writer.frame(pageAt(top), cursor, {25, 80});
    vt.feed(writer.take());
    auto step = [&](int by) {
        top += by;
        VtScreen before = vt;
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        writer.frame(pageAt(top), cursor, {25, 80});
        std::string bytes = writer.take();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        vt.feed(bytes);
        double cpu = double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
        return Sample{bytes.size(), minimumBytes(before, vt, true), 0.0, cpu};
    };
    Figure down{"view of a tall drawing: one row down", {}, Target::TwiceMinimum};
    Figure up{"view of a tall drawing: one row up", {}, Target::TwiceMinimum};
    // Shown without a target of its own: every seventh cell of this drawing is a
    // blank in a foreground of its own, which the writer keeps and the minimum
    // counts as free.
    Figure page{"view of a tall drawing: a screen down", {}, Target::None};
    for (int i = 0; i < 20; ++i) down.samples.push_back(step(1));
    for (int i = 0; i < 20; ++i) up.samples.push_back(step(-1));
    for (int i = 0; i < 5; ++i) page.samples.push_back(step(23));
    out.push_back(down);
    out.push_back(up);
    out.push_back(page);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pty_bench path/to/tesseran [idle-seconds]\n");
        return 2;
    }
    double idleSeconds = argc > 2 ? std::atof(argv[2]) : 10;
    caps = capsOf(terminalType());
    char tmpl[] = "/tmp/tesseran-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    char binary[PATH_MAX];
    if (!realpath(argv[1], binary)) {
        std::perror(argv[1]);
        return 1;
    }

    std::vector<double> startUps;
    for (int i = 0; i < 7; ++i) startUps.push_back(startUpMs(binary, dir));

    startEditor(binary, dir);
    pollfd p{masterFd, POLLIN, 0};
    poll(&p, 1, 5000);
    drain(Clock::now(), 50);
    double titleCpu = idleCpuPercent(2.0); // the title stays 3 s
    settle(" ", 300);                      // a key ends the title; it is not typed

    std::vector<Figure> figures;
    Figure typed{"typed character, default pen", {}, Target::TwiceMinimum};
    for (int i = 0; i < 40; ++i) typed.samples.push_back(measureKey("a"));
    figures.push_back(typed);

    Figure first{"typed character, first after a colour change", {}, Target::AtMost, 12};
    Figure run{"typed character, coloured pen, in a run", {}, Target::AtMost, 2};
    settle("\r");
    for (int i = 0; i < 10; ++i) {
        settle(penKeys(i % 2 ? 12 : 10, i % 2 ? 1 : 4), 100); // light red on blue, ...
        first.samples.push_back(measureKey("b"));
        for (int k = 0; k < 4; ++k) run.samples.push_back(measureKey("b"));
    }
    figures.push_back(first);
    figures.push_back(run);
    settle(penKeys(7, 0) + CTRL_W, 100);

    Figure down{"Down", {}, Target::TwiceMinimum};
    Figure enter{"Enter", {}, Target::TwiceMinimum};
    settle("\x1b[C\x1b[C\x1b[C");
    for (int i = 0; i < 10; ++i) down.samples.push_back(measureKey(DOWN));
    for (int i = 0; i < 10; ++i) {
        settle("\x1b[C\x1b[C"); // Enter from inside the row, not from its start
        enter.samples.push_back(measureKey("\r"));
    }
    figures.push_back(down);
    figures.push_back(enter);

    // Whole-screen figures on a blank canvas, on a canvas of one glyph in one colour
    // and on a colourful one.
    settle(CTRL_W, 100);
    wholeScreenFigures("blank canvas", figures, 5);
    settle(CTRL_W, 100);
    send(repeat("#", 80 * 23));
    drain(Clock::now(), 300);
    wholeScreenFigures("one-glyph canvas", figures, 5);

    // A colourful canvas: every cell a foreground other than its neighbours', and
    // each row on a background of its own.
    settle(CTRL_W + penKeys(7, 0), 100);
    for (int r = 0; r < 23; ++r) {
        std::string keys = F10 + HEX[r % 8];
        for (int c = 0; c < 80; ++c) keys += F9 + HEX[(c + 3 * r) % 16] + "#";
        send(keys);
        drain(Clock::now(), 200);
    }
    settle(penKeys(7, 0), 100);
    wholeScreenFigures("colourful canvas", figures, 5);

    scrollFigures(terminalType(), figures);

    std::string file = dir + "/TESSERAN.SCR";
    long long cpu0 = cpuNs();
    auto te = Clock::now();
    send(F2);
    while (!fileExists(file) && msSince(te) < 5000) usleep(100);
    double exportMs = msSince(te);
    drain(Clock::now(), 150);
    double exportCpuMs = double(cpuNs() - cpu0) / 1e6;

    double afterCpu = idleCpuPercent(idleSeconds);
    long rss = peakRssKb();

    auto verdict = [](bool met) {
        allMet = allMet && met;
        return met ? "ok" : "MISSED";
    };
    std::printf("start-up to the settled first frame: %.1f ms (median of %zu)\n", median(startUps),
                startUps.size());
    std::printf("idle CPU during the title (2 s): %.4f %% of a core (target < 0.1 %%) %s\n",
                titleCpu, verdict(titleCpu < 0.1));
    std::printf("idle CPU after it (%.0f s): %.4f %% of a core (target < 0.1 %%) %s\n", idleSeconds,
                afterCpu, verdict(afterCpu < 0.1));
    std::printf("%-44s %7s %7s %5s %-9s %9s %8s\n", "change (median)", "bytes", "min", "x",
                "target", "screen ms", "cpu ms");
    for (const auto& f : figures) print(f);
    std::printf("(min: the shortest sequence for the same change of the screen; every target\n"
                " also asks for under 1 ms of the editor's own CPU time)\n");
    std::printf("export of a full canvas: %.2f ms to the file, %.3f ms cpu\n", exportMs,
                exportCpuMs);
    std::printf("peak memory (VmHWM): %ld kB\n", rss);
    std::printf("replayed output: %d sequences the emulator did not know\n", screen.unknown);
    std::printf("%s\n", allMet ? "all targets met" : "SOME TARGETS MISSED");

    stopEditor();
    std::string cleanup = "rm -rf '" + dir + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
    return allMet ? 0 : 1;
}
