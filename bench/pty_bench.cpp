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
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/vt_screen.h"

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
// Worked out from the screens before and after, on xterm's sequences: every cell
// whose look changed (a blank's foreground does not show) is written in row order,
// each reached by the cheapest of the absolute move, CR, LF, BS, cursor-forward
// or rewriting the cells between, in the cheapest SGR from the rendition in force
// (changing only what differs, or resetting first); a row's changed end of blanks
// in one background may be erased with EL instead; finally the cursor goes to its
// place, and a change of its visibility costs its sequence. Greedy, cell by cell.

int digits(int n) {
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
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
    std::size_t vertical = r > r0 ? std::size_t(r - r0) : r < r0 ? std::size_t(3 * (r0 - r)) : 0;
    best = std::min(best, vertical + horizontal(c0));
    best = std::min(best, 1 + vertical + horizontal(1));
    return best;
}

std::size_t minimumBytes(const VtScreen& before, const VtScreen& after) {
    std::size_t total = 0;
    int r0 = before.row, c0 = before.col;
    bool wrap = false;
    VtCell pen = before.pen;
    for (int r = 1; r <= after.rows(); ++r) {
        for (int c = 1; c <= after.cols(); ++c) {
            const VtCell& want = after.at(r, c);
            if (looksSame(before.at(r, c), want)) continue;
            // A changed end of the row in blanks of one background: EL.
            bool blankEnd = isBlank(want);
            int changed = 0;
            for (int k = c; k <= after.cols() && blankEnd; ++k) {
                blankEnd = isBlank(after.at(r, k)) && after.at(r, k).bg == want.bg;
                changed += !looksSame(before.at(r, k), after.at(r, k));
            }
            std::size_t move =
                wrap && r == r0 + 1 && c == 1 ? 0 : moveCost(after, r0, c0, pen, r, c);
            if (blankEnd && changed > 3) {
                VtCell erasePen = pen;
                erasePen.bg = want.bg;
                erasePen.bold = erasePen.blink = erasePen.reverse = false;
                if (wrap) move = moveCost(after, r0, c0, pen, r, c);
                total += move + sgrCost(pen, erasePen) + 3;
                pen = erasePen;
                r0 = r;
                c0 = c;
                wrap = false;
                break;
            }
            // A blank needs only its background.
            VtCell look = want;
            if (isBlank(want)) {
                look = pen;
                look.text = " ";
                look.bg = want.bg;
                look.reverse = false;
            }
            total += move + sgrCost(pen, look) + want.text.size();
            pen = look;
            wrap = c == after.cols();
            r0 = r;
            c0 = wrap ? c : c + 1;
        }
    }
    if (after.cursorVisible && (r0 != after.row || c0 != after.col || wrap))
        total += moveCost(after, r0, c0, pen, after.row, after.col);
    if (after.cursorVisible != before.cursorVisible) total += 6;
    return total;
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

enum class Target { None, TwiceMinimum, FifthOverMinimum, AtMost };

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
    child = forkpty(&masterFd, nullptr, nullptr, &ws);
    if (child < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", terminalType(), 1);
        setenv("LANG", "C.UTF-8", 1);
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

// The window shrunk and back: the editor forgets the screen and redraws it all.
Sample fullRedraw() {
    winsize small{};
    small.ws_row = 25;
    small.ws_col = 60;
    ioctl(masterFd, TIOCSWINSZ, &small);
    kill(child, SIGWINCH);
    drain(Clock::now(), 100);
    winsize full{};
    full.ws_row = 25;
    full.ws_col = 80;
    ioctl(masterFd, TIOCSWINSZ, &full);
    VtScreen blank; // a repaint starts from a cleared screen
    blank.row = screen.row;
    blank.col = screen.col;
    long long cpu0 = cpuNs();
    auto t0 = Clock::now();
    kill(child, SIGWINCH);
    Burst b = drain(t0, 100);
    return Sample{b.bytes, minimumBytes(blank, screen), b.lastByteMs, double(cpuNs() - cpu0) / 1e6};
}

// Whole-screen changes of the drawing now on the canvas: a full redraw, F1 there
// and back, F9 there and back, Ctrl+B as two keys with the menu drawn between.
void wholeScreenFigures(const std::string& what, std::vector<Figure>& out, Target target,
                        const std::vector<std::size_t>& was, int rounds) {
    Figure redraw{what + ": full redraw", {}, target};
    Figure help{what + ": F1 to the help page", {}, target};
    Figure helpBack{what + ": F1 back", {}, target};
    Figure menu{what + ": F9 to the menu", {}, target};
    Figure menuBack{what + ": F9 back", {}, target};
    Figure ctrlB{what + ": Ctrl+B, the menu", {}, target};
    Figure ctrlBBack{what + ": Ctrl+B, then 1-7", {}, target};
    Figure ctrlBBoth{what + ": Ctrl+B as a user types it", {}, target};
    for (int i = 0; i < rounds; ++i) {
        redraw.samples.push_back(fullRedraw());
        help.samples.push_back(measureKey(F1));
        helpBack.samples.push_back(measureKey(F1));
        menu.samples.push_back(measureKey(F9));
        menuBack.samples.push_back(measureKey("7")); // the pen stays white
    }
    for (int i = 0; i < rounds; ++i) {
        Sample a = measureKey(CTRL_B);
        Sample b = measureKey(std::string(1, char('1' + i % 7)));
        ctrlB.samples.push_back(a);
        ctrlBBack.samples.push_back(b);
        ctrlBBoth.samples.push_back(Sample{a.bytes + b.bytes, a.minimum + b.minimum,
                                           a.screenMs + b.screenMs, a.cpuMs + b.cpuMs});
    }
    std::vector<Figure*> all = {&redraw,   &help,  &helpBack,  &menu,
                                &menuBack, &ctrlB, &ctrlBBack, &ctrlBBoth};
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i < was.size() && was[i] > 0) {
            all[i]->target = Target::AtMost;
            all[i]->limit = was[i];
        }
        out.push_back(*all[i]);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pty_bench path/to/tesseran [idle-seconds]\n");
        return 2;
    }
    double idleSeconds = argc > 2 ? std::atof(argv[2]) : 10;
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

    // Today's whole-screen figures on a canvas of one colour, held to what the
    // editor wrote before its own writer (ncurses): no worse.
    settle(CTRL_W, 100);
    send(repeat("#", 80 * 23));
    drain(Clock::now(), 300);
    wholeScreenFigures("one-colour canvas", figures, Target::None, {2122, 1072, 2091}, 5);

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
    wholeScreenFigures("colourful canvas", figures, Target::FifthOverMinimum, {}, 5);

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
