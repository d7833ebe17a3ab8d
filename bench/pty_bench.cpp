// Drives the real editor in a pseudo-terminal as a user would, one key at a time,
// and measures what the user's terminal gets: for each kind of change the bytes
// written, beside the shortest byte sequence that makes the same change on the
// screen, the bytes the writer spends on things no screen shows (credits, apart),
// the time until the screen is updated and the CPU time the editor spent; also
// start-up, idle CPU during and after the title, export and memory; and a view
// moving over a drawing of 5,000 rows, by a row, a screen and to the end.
//
// Every byte the editor writes is replayed through a small terminal emulator
// (tests/console/vt_screen.h), so the screen before and after each key is known;
// the shortest sequence is searched from those two screens over the forms of the
// TERM's terminfo entry (shortest_sequence.h) and replayed to check it. Each figure
// is the median of repeated samples.
//
// The terminal answers the editor's questions as BENCH_ANSWERS says (pty_session.h):
// none (the default), yes (a terminal that repeats UTF-8 glyphs and has
// synchronized output) or xterm (a real xterm: XTERM_VERSION is set for this run
// alone). The shortest repeats a UTF-8 glyph only where the terminal is known to.
//
// usage: [BENCH_TERM=xterm-256color] [BENCH_ANSWERS=none|yes|xterm]
//        pty_bench path/to/tesseran [idle-seconds]
//        pty_bench --peer NAME path/to/program   (a peer's figures, no targets)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/terminfo_strings.h"
#include "pty_session.h"
#include "screen_forms.h"
#include "shortest_sequence.h"
#include "terminfo_caps.h"

namespace {

PtySession pty;
SearchCaps caps;
TerminalStrings runs; // the resets and synchronized output, for the credits
std::string termName;
Answers answers = Answers::None;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

template <class T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

// --- The shortest sequence, once per pair of screens ------------------------------

std::string screenKey(const VtScreen& s) {
    std::string key;
    for (int r = 1; r <= s.rows(); ++r)
        for (int c = 1; c <= s.cols(); ++c) {
            const VtCell& cell = s.at(r, c);
            key += cell.text;
            key += char(cell.fg + 2), key += char(cell.bg + 2);
            key += char(cell.bold | cell.blink << 1 | cell.reverse << 2);
        }
    key += std::to_string(s.row) + ";" + std::to_string(s.col) + ";" +
           std::to_string(s.cursorVisible) + std::to_string(s.wrapPending()) + ";" +
           std::to_string(s.pen.fg) + "," + std::to_string(s.pen.bg) + std::to_string(s.pen.bold) +
           std::to_string(s.pen.blink) + std::to_string(s.pen.reverse);
    return key;
}

const ShortestSequence& shortest(const VtScreen& before, const VtScreen& after) {
    static std::unordered_map<std::string, ShortestSequence> memo;
    const std::string key = screenKey(before) + "|" + screenKey(after);
    auto it = memo.find(key);
    if (it == memo.end()) it = memo.emplace(key, shortestSequence(before, after, caps)).first;
    return it->second;
}

// --- Credits: bytes that change nothing the screen shows -----------------------------

std::size_t occurrences(const std::string& bytes, const std::string& what) {
    if (what.empty()) return 0;
    std::size_t n = 0;
    for (std::size_t at = bytes.find(what); at != std::string::npos;
         at = bytes.find(what, at + what.size()))
        ++n;
    return n;
}

// The resets of what an earlier program may have left (with the whole scroll region
// after them), synchronized output, the cursor's shape, and the cursor hidden while
// a frame is written and shown again after it.
std::size_t creditOf(const std::string& bytes, const VtScreen& before, const VtScreen& after) {
    std::size_t credit = 0;
    auto count = [&](const std::string& s) { credit += occurrences(bytes, s) * s.size(); };
    count(runs.resetModes + (runs.scrollRegion ? runs.scrollRegion(1, 25) : std::string()));
    for (const std::string& s :
         {runs.syncBegin, runs.syncEnd, std::string("\x1b[?2026h"), std::string("\x1b[?2026l"),
          terminfoString("Ss", 2), terminfoString("Ss", 4)})
        count(s);
    const std::string hide = terminfoString("civis"), show = terminfoString("cnorm"),
                      veryVisible = terminfoString("cvvis");
    if (before.cursorVisible == after.cursorVisible && occurrences(bytes, hide) > 0) {
        credit += hide.size();
        credit += occurrences(bytes, show)          ? show.size()
                  : occurrences(bytes, veryVisible) ? veryVisible.size()
                                                    : 0;
    }
    return std::min(credit, bytes.size());
}

// --- Samples and figures --------------------------------------------------------

struct Sample {
    std::size_t bytes = 0, credit = 0, minimum = 0;
    double screenMs = 0, cpuMs = 0;
    bool replayed = true;
    FormUse writerForms, shortestForms;
    std::string written, shortestBytes; // for BENCH_SHOW
};

Sample sampleOf(const VtScreen& before, const Burst& b, double cpuMs) {
    Sample s;
    const ShortestSequence& best = shortest(before, pty.screen);
    s.bytes = b.bytes.size();
    s.credit = creditOf(b.bytes, before, pty.screen);
    s.minimum = best.bytes.size();
    s.replayed = best.replayed;
    s.screenMs = b.lastByteMs;
    s.cpuMs = cpuMs;
    s.writerForms = formsOf(before, b.bytes);
    s.shortestForms = formsOf(before, best.bytes);
    s.written = b.bytes;
    s.shortestBytes = best.bytes;
    return s;
}

Sample measureKey(const std::string& keys, int quietMs = 60) {
    const VtScreen before = pty.screen;
    const long long cpu0 = pty.cpuNs();
    const auto t0 = Clock::now();
    pty.send(keys);
    const Burst b = pty.drain(t0, quietMs);
    return sampleOf(before, b, double(pty.cpuNs() - cpu0) / 1e6);
}

void settle(const std::string& keys, int quietMs = 60) {
    pty.send(keys);
    pty.drain(Clock::now(), quietMs);
}

Sample both(const Sample& a, const Sample& b) {
    Sample s = a;
    s.bytes += b.bytes, s.credit += b.credit, s.minimum += b.minimum;
    s.screenMs += b.screenMs, s.cpuMs += b.cpuMs;
    s.replayed = a.replayed && b.replayed;
    for (auto [form, n] : b.writerForms.uses) s.writerForms.uses[form] += n;
    for (auto [form, n] : b.shortestForms.uses) s.shortestForms.uses[form] += n;
    s.writerForms.redundantDesignation += b.writerForms.redundantDesignation;
    return s;
}

enum class Target { None, TwiceMinimum, Factor, AtMost };

struct Figure {
    explicit Figure(std::string name_, Target target_ = Target::None, double factor_ = 0,
                    std::size_t limit_ = 0, double cpuLimitMs_ = 1.0)
        : name(std::move(name_)), target(target_), factor(factor_), limit(limit_),
          cpuLimitMs(cpuLimitMs_) {}
    std::string name;
    Target target;
    double factor;     // for Factor
    std::size_t limit; // for AtMost
    double cpuLimitMs; // the editor's CPU per frame; 0 for none
    std::vector<Sample> samples;
};

bool allMet = true;
std::vector<Figure> printed; // every figure, for the forms below

// The bytes with ESC and the other controls made visible.
std::string visible(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        if (ch == '\x1b')
            out += "\\e";
        else if (ch == '\t')
            out += "\\t";
        else if (ch == '\r')
            out += "\\r";
        else if (ch == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(ch) < 32)
            out += "\\x" + std::to_string(int(ch));
        else
            out += ch;
    }
    return out;
}

// BENCH_SHOW=name prints the writer's and the shortest's bytes of that figure's
// first sample, to see where they differ.
void show(const Figure& f) {
    const char* name = std::getenv("BENCH_SHOW");
    if (name == nullptr || f.name != name || f.samples.empty()) return;
    std::printf("  writer:   %s\n  shortest: %s\n", visible(f.samples[0].written).c_str(),
                visible(f.samples[0].shortestBytes).c_str());
}

void print(const Figure& f) {
    std::vector<std::size_t> bytes, credit, minimum;
    std::vector<double> screenMs, cpuMs;
    bool replayed = true;
    for (const Sample& s : f.samples) {
        bytes.push_back(s.bytes);
        credit.push_back(s.credit);
        minimum.push_back(s.minimum);
        screenMs.push_back(s.screenMs);
        cpuMs.push_back(s.cpuMs);
        replayed = replayed && s.replayed;
    }
    const std::size_t b = median(bytes), m = median(minimum);
    const double cpu = median(cpuMs);
    std::string target = "-";
    bool met = true;
    char label[32];
    switch (f.target) {
    case Target::None:
        break;
    case Target::TwiceMinimum:
        target = "2x min";
        met = b <= 2 * std::max<std::size_t>(m, 1);
        break;
    case Target::Factor:
        std::snprintf(label, sizeof label, "%.1fx min", f.factor);
        target = label;
        met = double(b) <= f.factor * double(m);
        break;
    case Target::AtMost:
        target = "<= " + std::to_string(f.limit);
        met = b <= f.limit;
        break;
    }
    if (f.cpuLimitMs > 0) met = met && cpu < f.cpuLimitMs;
    met = met && replayed;
    if (f.target != Target::None) allMet = allMet && met;
    show(f);
    std::printf("%-46s %7zu %6zu %7zu %5.2f %-9s %8.3f %8.3f %s\n", f.name.c_str(), b,
                median(credit), m, m ? double(b) / double(m) : 0.0, target.c_str(),
                median(screenMs), cpu,
                !replayed                  ? "REPLAY FAILED"
                : f.target == Target::None ? ""
                : met                      ? "ok"
                                           : "MISSED");
}

// --- The runs -------------------------------------------------------------------

const std::string F1 = "\x1bOP", F2 = "\x1bOQ", F9 = "\x1b[20~", F10 = "\x1b[21~";
const std::string UP = "\x1b[A", DOWN = "\x1b[B", CTRL_B = "\x02", CTRL_W = "\x17";
const std::string PG_DN = "\x1b[6~", CTRL_HOME = "\x1b[1;5H", CTRL_END = "\x1b[1;5F";
const char* HEX = "0123456789ABCDEF";

std::string penKeys(int fg, int bg) {
    return F9 + HEX[fg] + F10 + HEX[bg];
}

void startProgram(const std::vector<std::string>& argv, const std::string& dir) {
    pty.start(argv, dir, termName, answers, caps.backgroundErase);
}

// Time from the start to the first frame settled (no byte for 50 ms after it).
double startUpMs(const std::string& binary, const std::string& dir) {
    const auto t0 = Clock::now();
    startProgram({binary}, dir);
    const double ms = pty.drainUntilShown(t0, 50).lastByteMs;
    pty.stop();
    return ms;
}

// The editor's CPU per second of wall time, as a percentage of one core.
double idleCpuPercent(double seconds) {
    const long long cpu0 = pty.cpuNs();
    usleep(useconds_t(seconds * 1e6));
    return double(pty.cpuNs() - cpu0) / 1e9 / seconds * 100.0;
}

// A screen whose cells, rendition and cursor shape the terminal shows but the
// program cannot know (after a resize): the shortest must set every cell.
VtScreen unknownScreen(const VtScreen& now) {
    VtScreen s;
    s.bce = now.bce;
    s.feed("\x1b[5;7;35;46m" + repeat("¤", 25 * 80));
    s.feed("\x1b[" + std::to_string(now.row) + ";" + std::to_string(now.col) + "H");
    s.cursorVisible = now.cursorVisible;
    return s;
}

// The window shrunk and back: the editor forgets the screen and redraws it all.
Sample fullRedraw() {
    // The resize itself sends SIGWINCH to the editor (a second one could come after
    // the repaint and cause another).
    pty.resize(25, 60);
    pty.drain(Clock::now(), 100);
    const VtScreen before = unknownScreen(pty.screen);
    const long long cpu0 = pty.cpuNs();
    const auto t0 = Clock::now();
    pty.resize(25, 80);
    const Burst b = pty.drain(t0, 100);
    return sampleOf(before, b, double(pty.cpuNs() - cpu0) / 1e6);
}

// Whether the shortest may repeat this glyph: the entry has rep and, for a glyph of
// more than one byte, the terminal is known to repeat it.
bool repeats(const std::string& glyph) {
    return present(caps.rep) && (glyph.size() == 1 || caps.repeatsWideGlyphs);
}

// Whole-screen changes of the drawing now on the canvas: a full redraw, F1 there
// and back, F9 there and back, Ctrl+B as two keys with the menu drawn between. The
// help page and the menus are held to 1.1x the shortest; the changes of the whole
// canvas to 1.2x where the shortest may repeat the canvas's glyph and to 1.1x
// elsewhere; help and back on a canvas of a UTF-8 glyph to 1.2x wherever the
// terminal answered yes.
void wholeScreenFigures(const std::string& what, const std::string& glyph, std::vector<Figure>& out,
                        int rounds) {
    const double whole = repeats(glyph) ? 1.2 : 1.1;
    const double helpAndBack = glyph.size() > 1 && answers != Answers::None ? 1.2 : whole;
    Figure redraw{what + ": full redraw", Target::Factor, whole};
    Figure help{what + ": F1 to the help page", Target::Factor, 1.1};
    Figure helpBack{what + ": F1 back", Target::Factor, whole};
    Figure helpBoth{what + ": F1 there and back", Target::Factor, helpAndBack, 0, 0}; // 2 frames
    Figure menu{what + ": F9 to the menu", Target::Factor, 1.1};
    Figure menuBack{what + ": F9 back", Target::Factor, whole};
    Figure ctrlB{what + ": Ctrl+B, the menu", Target::Factor, 1.1};
    Figure ctrlBBack{what + ": Ctrl+B, then 1-7", Target::Factor, whole};
    Figure ctrlBBoth{what + ": Ctrl+B as a user types it", Target::Factor, whole, 0, 0};
    for (int i = 0; i < rounds; ++i) {
        redraw.samples.push_back(fullRedraw());
        const Sample there = measureKey(F1), back = measureKey(F1);
        help.samples.push_back(there);
        helpBack.samples.push_back(back);
        helpBoth.samples.push_back(both(there, back));
        menu.samples.push_back(measureKey(F9));
        menuBack.samples.push_back(measureKey("7")); // the pen stays white
    }
    for (int i = 0; i < rounds; ++i) {
        const Sample a = measureKey(CTRL_B);
        const Sample b = measureKey(std::string(1, char('1' + i % 7)));
        ctrlB.samples.push_back(a);
        ctrlBBack.samples.push_back(b);
        ctrlBBoth.samples.push_back(both(a, b));
    }
    for (Figure* f :
         {&redraw, &help, &helpBack, &helpBoth, &menu, &menuBack, &ctrlB, &ctrlBBack, &ctrlBBoth})
        out.push_back(*f);
}

// A drawing of 5,000 rows as ANSI art of the scene: every row a background of its
// own, every cell a foreground other than its neighbours' (bold for the bright
// ones), every seventh a blank; written row after row, each row's 80 cells wrapping
// into the next.
std::string tallDrawing() {
    std::string art = "\x1b[0m";
    for (int r = 0; r < 5000; ++r)
        for (int c = 0; c < 80; ++c) {
            const int fg = (c + 3 * r) % 16, bg = r % 8;
            art += "\x1b[" + std::string(fg >= 8 ? "0;1;" : "0;") + std::to_string(30 + fg % 8) +
                   ";" + std::to_string(40 + bg) + "m";
            art += c % 7 == 0 ? ' ' : char('A' + (r + c) % 26);
        }
    return art;
}

// The view of the 5,000-row drawing moving: a row down (Down on the view's last
// row) and up, a screen down (PgDn), and to the end (Ctrl+End from the first row).
// Each frame is held to under 5 ms of the editor's CPU (a tall drawing's figure); a
// row to twice the shortest, a screen and the end as a full repaint.
void tallFigures(const std::string& binary, const std::string& dir, std::vector<Figure>& out) {
    const std::string file = dir + "/tall.ans";
    {
        std::ofstream f(file, std::ios::binary);
        f << tallDrawing();
    }
    startProgram({binary, file}, dir);
    pty.drainUntilShown(Clock::now(), 100);
    settle(" ", 500); // ends the title
    const double whole = repeats("A") ? 1.2 : 1.1;
    Figure down{"5,000 rows: a row down (Down at the foot)", Target::TwiceMinimum, 0, 0, 5};
    Figure up{"5,000 rows: a row up (Up at the top)", Target::TwiceMinimum, 0, 0, 5};
    Figure page{"5,000 rows: a screen down (PgDn)", Target::Factor, whole, 0, 5};
    Figure end{"5,000 rows: to the end (Ctrl+End)", Target::Factor, whole, 0, 5};
    settle(repeat(DOWN, 22), 200);
    for (int i = 0; i < 20; ++i) down.samples.push_back(measureKey(DOWN));
    settle(repeat(UP, 22), 200);
    for (int i = 0; i < 20; ++i) up.samples.push_back(measureKey(UP));
    for (int i = 0; i < 5; ++i) page.samples.push_back(measureKey(PG_DN, 100));
    for (int i = 0; i < 5; ++i) {
        settle(CTRL_HOME, 100);
        end.samples.push_back(measureKey(CTRL_END, 100));
    }
    pty.stop();
    std::remove(file.c_str());
    for (Figure* f : {&down, &up, &page, &end}) out.push_back(*f);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Why the writer leaves out a form the shortest uses, where that is known.
const char* whyLeftOut(const std::string& form) {
    static const std::map<std::string, const char*> reasons = {
        {"ht", "tabs are not among the writer's motions"},
        {"cbt", "tabs are not among the writer's motions"},
        {"hpa", "not among the writer's motions (cup, cuf, cub1, cuf1, cuu1, cr, lf)"},
        {"vpa", "not among the writer's motions (cup, cuf, cub1, cuf1, cuu1, cr, lf)"},
        {"cuu, cud, cub", "not among the writer's motions (cup, cuf, cub1, cuf1, cuu1, cr, lf)"},
        {"rep across rows", "the writer's runs end at the end of their row"},
        {"ed", "a screen of blanks is cleared whole (clear), never erased from the cursor"},
        {"il, dl", "the writer scrolls in a region (csr) where the entry has one, dl and il only "
                   "where it has none"},
    };
    auto it = reasons.find(form);
    return it == reasons.end() ? "" : it->second;
}

// The forms the shortest used that the writer never did in this run, in how many
// changes; and the bytes the writer spent designating ASCII where it already was.
void printForms() {
    std::map<std::string, int> shortestUses;
    std::map<std::string, bool> writerUses;
    int designation = 0, changes = 0;
    for (const Figure& f : printed)
        for (const Sample& s : f.samples) {
            ++changes;
            for (auto [form, n] : s.shortestForms.uses) ++shortestUses[form];
            for (auto [form, n] : s.writerForms.uses) writerUses[form] = true;
            designation += s.writerForms.redundantDesignation;
        }
    std::printf("forms the shortest used and the writer never did (in how many of %d changes):\n",
                changes);
    bool any = false;
    for (auto [form, n] : shortestUses) {
        if (writerUses[form]) continue;
        any = true;
        const char* why = whyLeftOut(form);
        std::printf("  %-16s %4d%s%s\n", form.c_str(), n, *why ? "  " : "", why);
    }
    if (!any) std::printf("  none\n");
    if (present(caps.rep) && !caps.repeatsWideGlyphs)
        std::printf("  (rep of a UTF-8 glyph: left out by both, the terminal not known to repeat "
                    "one; tmux 3.3 repeats ASCII only)\n");
    std::printf("ESC ( B sent with ASCII already in G0 (within the entry's sgr0, or a repaint's "
                "resets): %d bytes\n",
                designation);
}

void printRunHeader() {
    std::printf("TERM=%s, the terminal: %s; the entry: rep %s, ech %s, bce %s, ht %s; "
                "the shortest repeats UTF-8 glyphs: %s\n",
                termName.c_str(), answersName(answers), present(caps.rep) ? "yes" : "no",
                present(caps.ech) ? "yes" : "no", caps.backgroundErase ? "yes" : "no",
                caps.ht.empty() ? "no" : "yes", caps.repeatsWideGlyphs ? "yes" : "no");
}

void printTableHead() {
    std::printf("%-46s %7s %6s %7s %5s %-9s %8s %8s\n", "change (median)", "bytes", "credit", "min",
                "x", "target", "screenms", "cpu ms");
}

// A peer program: start-up, a typed letter and a full redraw, no targets.
int peerMain(const std::string& name, const std::string& binary, const std::string& dir) {
    std::vector<double> startUps;
    for (int i = 0; i < 3; ++i) startUps.push_back(startUpMs(binary, dir));
    startProgram({binary}, dir);
    pty.drainUntilShown(Clock::now(), 300);
    Figure typed{name + ": typed letter"}, redraw{name + ": full redraw"};
    typed.cpuLimitMs = redraw.cpuLimitMs = 0;
    for (int i = 0; i < 10; ++i) typed.samples.push_back(measureKey("a", 100));
    for (int i = 0; i < 3; ++i) redraw.samples.push_back(fullRedraw());
    pty.stop();
    printRunHeader();
    std::printf("%s start-up to the settled first frame: %.1f ms (median of %zu)\n", name.c_str(),
                median(startUps), startUps.size());
    printTableHead();
    print(typed);
    print(redraw);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string peer;
    int arg = 1;
    if (argc > 3 && std::strcmp(argv[1], "--peer") == 0) peer = argv[2], arg = 3;
    if (argc <= arg) {
        std::fprintf(stderr, "usage: pty_bench [--peer NAME] path/to/program [idle-seconds]\n");
        return 2;
    }
    const double idleSeconds = argc > arg + 1 ? std::atof(argv[arg + 1]) : 10;
    const char* term = std::getenv("BENCH_TERM");
    termName = term != nullptr && *term != '\0' ? term : "xterm-256color";
    const char* said = std::getenv("BENCH_ANSWERS");
    const std::string answerName = said ? said : "none";
    answers = answerName == "yes"     ? Answers::Yes
              : answerName == "xterm" ? Answers::Xterm
                                      : Answers::None;
    if (!peer.empty()) answers = Answers::None;
    setenv("TERM", termName.c_str(), 1);
    if (!loadTerminfo(STDERR_FILENO)) {
        std::fprintf(stderr, "pty_bench: no terminfo entry for %s\n", termName.c_str());
        return 1;
    }
    caps = searchCapsFromTerminfo();
    caps.repeatsWideGlyphs = answers != Answers::None;
    runs = runAndScrollStrings();

    char tmpl[] = "/tmp/tesseran-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    char resolved[PATH_MAX];
    if (!realpath(argv[arg], resolved)) {
        std::perror(argv[arg]);
        return 1;
    }
    const std::string binary = resolved;
    if (!peer.empty()) {
        const int status = peerMain(peer, binary, dir);
        const std::string cleanup = "rm -rf '" + dir + "'";
        return std::system(cleanup.c_str()) == 0 ? status : 1;
    }

    std::vector<double> startUps;
    for (int i = 0; i < 7; ++i) startUps.push_back(startUpMs(binary, dir));

    startProgram({binary}, dir);
    pty.drainUntilShown(Clock::now(), 50);
    const double titleCpu = idleCpuPercent(2.0); // the title stays 3 s
    settle(" ", 300);                            // a key ends the title; it is not typed

    std::vector<Figure> figures;
    Figure typed{"typed character, default pen", Target::TwiceMinimum};
    for (int i = 0; i < 40; ++i) typed.samples.push_back(measureKey("a"));
    figures.push_back(typed);

    Figure first{"typed character, first after a colour change", Target::AtMost, 0, 12};
    Figure run{"typed character, coloured pen, in a run", Target::AtMost, 0, 2};
    settle("\r");
    for (int i = 0; i < 10; ++i) {
        settle(penKeys(i % 2 ? 12 : 10, i % 2 ? 1 : 4), 100); // light red on blue, ...
        first.samples.push_back(measureKey("b"));
        for (int k = 0; k < 4; ++k) run.samples.push_back(measureKey("b"));
    }
    figures.push_back(first);
    figures.push_back(run);
    settle(penKeys(7, 0) + CTRL_W, 100);

    Figure down{"Down", Target::TwiceMinimum};
    Figure enter{"Enter", Target::TwiceMinimum};
    settle("\x1b[C\x1b[C\x1b[C");
    for (int i = 0; i < 10; ++i) down.samples.push_back(measureKey(DOWN));
    for (int i = 0; i < 10; ++i) {
        settle("\x1b[C\x1b[C"); // Enter from inside the row, not from its start
        enter.samples.push_back(measureKey("\r"));
    }
    figures.push_back(down);
    figures.push_back(enter);

    // Whole-screen figures on a blank canvas, on canvases of one glyph in one
    // colour (the shade ▒, three bytes of UTF-8, and #), and on a colourful one.
    settle(CTRL_W, 100);
    wholeScreenFigures("blank canvas", " ", figures, 5);
    for (const std::string glyph : {"▒", "#"}) {
        settle(CTRL_W, 100);
        pty.send(repeat(glyph, 80 * 23));
        pty.drain(Clock::now(), 300);
        wholeScreenFigures(glyph + " canvas", glyph, figures, 5);
    }

    // A colourful canvas: every cell a foreground other than its neighbours', and
    // each row on a background of its own.
    settle(CTRL_W + penKeys(7, 0), 100);
    for (int r = 0; r < 23; ++r) {
        std::string keys = F10 + HEX[r % 8];
        for (int c = 0; c < 80; ++c) keys += F9 + HEX[(c + 3 * r) % 16] + "#";
        pty.send(keys);
        pty.drain(Clock::now(), 200);
    }
    settle(penKeys(7, 0), 100);
    wholeScreenFigures("colourful canvas", "#", figures, 5);

    const std::string file = dir + "/TESSERAN.SCR";
    const long long cpu0 = pty.cpuNs();
    const auto te = Clock::now();
    pty.send(F2);
    while (!fileExists(file) && msSince(te) < 5000) usleep(100);
    const double exportMs = msSince(te);
    pty.drain(Clock::now(), 150);
    const double exportCpuMs = double(pty.cpuNs() - cpu0) / 1e6;

    const double afterCpu = idleCpuPercent(idleSeconds);
    const long rss = pty.peakRssKb();
    const int unknown = pty.screen.unknown, answered = pty.answered;
    pty.stop();

    tallFigures(binary, dir, figures);

    auto verdict = [](bool met) {
        allMet = allMet && met;
        return met ? "ok" : "MISSED";
    };
    printRunHeader();
    std::printf("start-up to the settled first frame: %.1f ms (median of %zu)\n", median(startUps),
                startUps.size());
    std::printf("idle CPU during the title (2 s): %.4f %% of a core (target < 0.1 %%) %s\n",
                titleCpu, verdict(titleCpu < 0.1));
    std::printf("idle CPU after it (%.0f s): %.4f %% of a core (target < 0.1 %%) %s\n", idleSeconds,
                afterCpu, verdict(afterCpu < 0.1));
    printTableHead();
    for (const Figure& f : figures) {
        print(f);
        printed.push_back(f);
    }
    std::printf(
        "(bytes: what the editor wrote for the change; credit: those of them no screen\n"
        " shows (the resets after an earlier program, synchronized output, the cursor's\n"
        " shape, the cursor hidden while a frame is written), counted in bytes and never\n"
        " taken off; min: the shortest sequence searched for the same change of the\n"
        " screen and replayed; x: bytes / min. Every target also asks for under 1 ms of\n"
        " the editor's own CPU time, 5 ms on 5,000 rows; pairs of frames ask it of each)\n");
    printForms();
    std::printf("export of a full canvas: %.2f ms to the file, %.3f ms cpu\n", exportMs,
                exportCpuMs);
    std::printf("peak memory (VmHWM): %ld kB\n", rss);
    std::printf("questions the terminal answered: %d\n", answered);
    std::printf("replayed output: %d sequences the emulator did not know\n", unknown);
    std::printf("%s\n", allMet ? "all targets met" : "SOME TARGETS MISSED");

    const std::string cleanup = "rm -rf '" + dir + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
    return allMet ? 0 : 1;
}
