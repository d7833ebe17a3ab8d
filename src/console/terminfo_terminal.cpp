// The terminal backend for real terminals: terminfo, termios and our own writer.
// No curses screen is used: only ncursesw's low-level terminfo calls.
//
// We own the terminal: the tty modes are set with termios, the capability strings
// come from terminfo (terminfo_strings.cpp), and every byte of output is built by
// our TerminalWriter, which keeps what the screen shows and sends only the change.
// Input is read straight from fd 0 and decoded by the console's key parser.
//
// Whenever the screen may hold something we did not put there (start, a resize,
// a stop and continue), the writer forgets its picture and the next frame clears
// the screen and repaints it with an explicit rendition. On the way out the
// rendition is reset and the cursor shown before the tty modes are restored.
//
// The mouse: button-event tracking (presses, releases and moves with a button
// held, mode 1002) in the SGR encoding (1006), which has no limit on the column
// and tells which button was released. terminfo has no capability for either, so
// they are switched on for terminals that both name a mouse (kmous) and belong to
// a family that speaks them: xterm and its kin, screen, tmux, rxvt. The Linux
// console names a mouse but reports it only in the old form, and its selection
// would be lost for nothing: it is left alone.
//
// Bracketed paste: where terminfo names its switches (BE, BD), pasted text comes
// wrapped so that it is read as text, not keys. It is on with the mouse reporting
// and off again at the same times: at exit and around a stop.
//
// Signals: every signal whose default action ends the process is taken. Handlers
// only take note, in a pipe that the input wait watches (and, for a signal that
// ends the program, in g_endingSignal). Stops, continues and resizes are handled by
// the wait itself; an ending signal is acted on by the console at its next wait or
// dispatch point, which runs the editor's clean-up and then endBySignal. Only a
// crash (a crash signal the kernel raised for a fault, or the process sent itself,
// as abort does) restores the terminal inside the handler, with async-signal-safe
// calls (write, poll, tcsetattr) from bytes prepared at start, on a stack of its
// own so that a stack overflow gets there too; a crash signal another process sent
// (kill -SEGV) is an ending like any other.
//
// A terminal that stops reading (a frozen emulator, a stalled ssh) must not keep an
// ending from being acted on: output goes through a non-blocking descriptor of the
// terminal of its own, and a write that has to wait polls the terminal and the
// signal pipe together. On the way out the terminal gets a bounded time to take the
// leave bytes; the tty modes are put back in any case.
//
// Job control: the tty is only touched while the editor's process group is in the
// terminal's foreground. A job killed while stopped (bash's kill sends TERM, then
// CONT) keeps its drawing and ends without a stop for touching the tty from the
// background.

#include "console/terminfo_terminal.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "console/cp437.h"
#include "console/io_result.h"
#include "console/signal_origin.h"
#include "console/terminal_writer.h"
#include "console/terminfo_strings.h"

namespace {

// Read by the signal handlers: plain data, prepared before any handler is set.
volatile sig_atomic_t g_modeActive = 0;
volatile sig_atomic_t g_endingSignal = 0; // the first signal that asked us to end
termios g_savedModes{};
// Mouse off, rendition reset, normal cursor, xterm's Alt setting, cursor shape,
// main screen.
char g_leaveBytes[256] = {};
std::size_t g_leaveLength = 0;
int g_signalPipe[2] = {-1, -1};
// The terminal for output: a descriptor of our own, non-blocking where the terminal
// could be opened again by name, else standard output itself.
int g_outFd = STDOUT_FILENO;

// How long the way out waits for a terminal that takes no output.
constexpr int LEAVE_WAIT_MS = 1000;

int elapsedMs(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Writes what the terminal takes within timeoutMs. Async-signal-safe.
void writeBounded(const char* bytes, std::size_t length, int timeoutMs) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (length > 0) {
        ssize_t n = write(g_outFd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) return;
        const int left = timeoutMs - elapsedMs(start);
        pollfd p{g_outFd, POLLOUT, 0};
        if (left <= 0 || poll(&p, 1, left) == 0) return;
    }
}

// Whether the tty may be touched without a SIGTTOU: our process group is the
// terminal's foreground one, or the terminal has none, or it is not our
// controlling terminal (the kernel's own rule). Async-signal-safe.
bool inForeground() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground <= 0 || foreground == getpgrp();
}

// Async-signal-safe: called from the crash handler as well as on the normal path.
// In the background the tty is the shell's: nothing is written and its modes stay.
// The modes go back at once: output processing is done as each byte is written,
// and waiting for a terminal that does not read would never end.
void restoreTerminal() {
    if (!g_modeActive) return;
    g_modeActive = 0;
    if (!inForeground()) return;
    writeBounded(g_leaveBytes, g_leaveLength, LEAVE_WAIT_MS);
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
}

// Wakes the input wait.
void notePipe(char note) {
    int saved = errno;
    ssize_t ignored = write(g_signalPipe[1], &note, 1);
    (void)ignored;
    errno = saved;
}

// Only noted: ending the program (the terminal given back, an unsaved drawing
// kept) is the console's business at its next wait, where nothing is half done.
extern "C" void onEndingSignal(int sig) {
    if (g_endingSignal == 0) g_endingSignal = sig;
    notePipe('e');
}

// A crash: memory may be corrupt, nothing of the program's is trusted (no drawing
// is kept). The terminal is left usable with bytes prepared at start, then the
// process dies of the same signal (core dump and all): the signal is blocked inside
// its handler and strikes again with the default action as soon as the handler
// returns. Sent by another process, the signal is only a request to end.
extern "C" void onCrashSignal(int sig, siginfo_t* info, void* /*context*/) {
    if (info != nullptr && sentByAnotherProcess(info->si_code, info->si_pid, getpid())) {
        onEndingSignal(sig);
        return;
    }
    restoreTerminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Noted for the input wait: 'w' the window changed, 't' stop, 'c' continued.
extern "C" void onNotedSignal(int sig) {
    notePipe(sig == SIGWINCH ? 'w' : sig == SIGTSTP ? 't' : 'c');
}

// The program's own faults, when the kernel raises them: memory may be corrupt,
// nothing of it is trusted.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int NOTED_SIGNALS[] = {SIGWINCH, SIGTSTP, SIGCONT};
// By default these do nothing or stop the process (or cannot be caught): left as
// they are. SIGTTIN and SIGTTOU stop the editor when it is in the background.
constexpr int LEFT_ALONE[] = {SIGCHLD, SIGURG, SIGSTOP, SIGTTIN, SIGTTOU, SIGKILL};

template <std::size_t N> bool isIn(const int (&list)[N], int sig) {
    return std::find(std::begin(list), std::end(list), sig) != std::end(list);
}

// Every other signal ends a process by default (a hang-up, a user's termination, a
// timer, a resource limit, SIGPWR, SIGIO, SIGSTKFLT, the real-time signals...): it
// ends the editor on its own path, the drawing kept. SIGXFSZ is not among them: it
// is ignored, so that a write past the file size limit fails as a save.
bool isEndingSignal(int sig) {
    return !isIn(CRASH_SIGNALS, sig) && !isIn(NOTED_SIGNALS, sig) && !isIn(LEFT_ALONE, sig) &&
           sig != SIGXFSZ;
}

// The actions found at start, put back on the way out; a signal found ignored (as
// nohup leaves SIGHUP) gets no handler and stays ignored.
struct sigaction g_previousActions[NSIG];
bool g_ours[NSIG] = {};

// The handler is either kind: sa_handler, or with SA_SIGINFO sa_sigaction (which
// learns who sent the signal).
void setAction(int sig, struct sigaction sa) {
    sigemptyset(&sa.sa_mask);
    // An ending signal's handler is not interrupted by another one.
    for (int other = 1; other < NSIG; ++other)
        if (isEndingSignal(other)) sigaddset(&sa.sa_mask, other);
    sa.sa_flags |= SA_RESTART | SA_ONSTACK;
    sigaction(sig, &sa, nullptr);
}

void setAction(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    setAction(sig, sa);
}

// The handlers run on a stack of their own: on a stack overflow the thread's own
// stack has no room left for the crash handler that gives the terminal back.
void installSignalStack() {
    const long wanted = sysconf(_SC_SIGSTKSZ);
    const std::size_t size = std::max<std::size_t>(64 * 1024, wanted > 0 ? std::size_t(wanted) : 0);
    static void* memory = std::malloc(size); // for the whole run
    if (memory == nullptr) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    sigaltstack(&stack, nullptr);
}

void takeSignal(int sig, struct sigaction sa) {
    if (sigaction(sig, nullptr, &g_previousActions[sig]) != 0) return;
    if (g_previousActions[sig].sa_handler == SIG_IGN) return;
    g_ours[sig] = true;
    setAction(sig, sa);
}

void takeSignal(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    takeSignal(sig, sa);
}

void takeSignal(int sig, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sa.sa_flags = SA_SIGINFO;
    takeSignal(sig, sa);
}

void installSignalHandlers() {
    installSignalStack();
    // Signals the C library keeps for itself refuse a handler and are skipped.
    for (int sig = 1; sig < NSIG; ++sig)
        if (isEndingSignal(sig)) takeSignal(sig, onEndingSignal);
    for (int sig : CRASH_SIGNALS) takeSignal(sig, onCrashSignal);
    for (int sig : NOTED_SIGNALS) takeSignal(sig, onNotedSignal);
    takeSignal(SIGXFSZ, SIG_IGN);
}

void removeSignalHandlers() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (g_ours[sig]) sigaction(sig, &g_previousActions[sig], nullptr);
        g_ours[sig] = false;
    }
}

// Ends the process as sig would have; a signal the program was started with ignored
// (the lost terminal standing for a nohup'd hang-up) ends it with the status a shell
// would report for it instead.
[[noreturn]] void dieOf(int sig) {
    if (g_ours[sig]) {
        std::signal(sig, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        std::raise(sig);
    }
    _exit(128 + sig);
}

// The editor's tty modes, one reason per flag group.
termios editorModes(termios t) {
    // Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z and Ctrl+\ are keys of the editor, and Enter
    // arrives as the 13 it is.
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | PARMRK);
    t.c_lflag &= ~tcflag_t(ISIG | IEXTEN | ICANON | ECHO | ECHONL);
    // A line feed the writer sends moves down one row and nothing else.
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
    return out;
}

// The bytes that draw each code: its Unicode form in a UTF-8 locale, else (and for
// a glyph the locale thinks wide or unprintable, which would shift the row) an
// ASCII stand-in.
std::array<std::string, 256> glyphBytes(bool utf8Locale) {
    std::array<std::string, 256> glyphs;
    for (int code = 0; code < 256; ++code) {
        auto c = uint8_t(code);
        char32_t cp = U' ';
        if (code != 0 && code != 32 && code != 255) {
            cp = utf8Locale ? cp437ToUnicode(c) : char32_t(asciiStandIn(c));
            if (wcwidth(wchar_t(cp)) != 1) cp = char32_t(asciiStandIn(c));
        }
        glyphs[std::size_t(code)] = utf8(cp);
    }
    return glyphs;
}

ColourMode colourModeOf() {
    if (terminfoRaw("setaf").empty() || terminfoRaw("setab").empty()) return ColourMode::Monochrome;
    int colours = terminfoNumber("colors");
    if (colours >= 16) return ColourMode::Sixteen;
    if (colours >= 8) return ColourMode::Eight;
    return ColourMode::Monochrome;
}

// rep repeats "the preceding graphic character", but not every terminal that
// names an entry with rep holds a UTF-8 glyph as one: tmux (3.3) repeats ASCII
// only, whatever TERM says, and no further than the row's end, and a screen session
// passes it on to whatever lies beneath. xterm, which sets XTERM_VERSION for its
// programs, repeats any glyph, wrapping as written glyphs do; elsewhere the terminal
// is asked at start (TerminalWriter::askAbilities).
bool isXterm() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("XTERM_VERSION") && !set("TMUX") && !set("STY");
}

// u7 asks for the cursor's position, answered in u6's form; only the usual answer,
// CSI row ; col R, is read.
std::string positionQuestion() {
    return terminfoRaw("u6") == "\x1b[%i%d;%dR" ? terminfoString("u7") : std::string{};
}

TerminalStrings terminalStrings(bool utf8Locale) {
    TerminalStrings s;
    s.colours = colourModeOf();
    if (s.colours != ColourMode::Monochrome) {
        int foregrounds = s.colours == ColourMode::Sixteen ? 16 : 8;
        for (int n = 0; n < foregrounds; ++n)
            s.foreground[std::size_t(n)] = terminfoString("setaf", n);
        for (int n = 0; n < 8; ++n) s.background[std::size_t(n)] = terminfoString("setab", n);
    }
    s.resetRendition = terminfoString("sgr0");
    s.bold = terminfoString("bold");
    s.blink = terminfoString("blink");
    s.reverse = terminfoString("rev");
    s.clear = terminfoString("clear");
    s.clearToEnd = terminfoString("el");
    s.backgroundErase = terminfoFlag("bce");
    s.carriageReturn = terminfoString("cr");
    s.lineFeed = terminfoString("cud1");
    s.left = terminfoString("cub1");
    s.right = terminfoString("cuf1");
    s.up = terminfoString("cuu1");
    s.moveTo = [](int row, int col) { return terminfoString("cup", row - 1, col - 1); };
    s.home = terminfoString("home");
    s.tab = terminfoString("ht");
    s.setTabStop = terminfoString("hts");
    s.clearTabStops = terminfoString("tbc");
    s.tabsEvery8 = terminfoNumber("it") == 8;
    if (!terminfoRaw("cuf").empty()) s.rightBy = [](int n) { return terminfoString("cuf", n); };
    s.autoMargins = terminfoFlag("am");
    s.lateWrap = terminfoFlag("xenl");
    s.cursorHidden = terminfoString("civis");
    s.cursorNormal = terminfoString("cnorm");
    s.cursorVeryVisible = terminfoString("cvvis");
    if (!terminfoRaw("Ss").empty()) {
        s.blockShape = terminfoString("Ss", 2);
        s.underlineShape = terminfoString("Ss", 4);
    }
    s.bell = terminfoString("bel");
    s.glyphs = glyphBytes(utf8Locale);
    readRunAndScrollStrings(s);
    s.repeatsWideGlyphs = s.repeatsAcrossRows = isXterm();
    s.askPosition = positionQuestion();
    return s;
}

constexpr std::string_view MOUSE_ON = "\x1b[?1002h\x1b[?1006h";
// Pixel positions (1016) go off with the rest, whether or not they were on.
constexpr std::string_view MOUSE_OFF = "\x1b[?1016l\x1b[?1006l\x1b[?1002l";
constexpr std::string_view PIXEL_MOUSE_ON = "\x1b[?1016h";
constexpr int PIXEL_MOUSE_MODE = 1016;
// xterm keeps one encoding of the reports: 1016 took the place of SGR (1006), and
// its reset leaves the old form (ESC [ M b x y), which we do not read. So SGR goes
// on again with it, or the mouse would be dead for the rest of the run.
constexpr std::string_view PIXEL_MOUSE_OFF = "\x1b[?1016l\x1b[?1006h";

// BE and BD, or "" for both when the terminal lacks either.
std::string bracketedPasteOn() {
    return terminfoRaw("BD").empty() ? std::string{} : terminfoRaw("BE");
}

std::string bracketedPasteOff() {
    return bracketedPasteOn().empty() ? std::string{} : terminfoRaw("BD");
}

std::string base64(std::string_view bytes) {
    static constexpr char DIGITS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? uint8_t(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? DIGITS[group >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

bool reportsMouseInSgrForm(const char* term) {
    if (terminfoRaw("kmous").empty()) return false;
    const std::string_view name = term;
    for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"})
        if (name.starts_with(family)) return true;
    return false;
}

// A stock xterm sends Alt+key as the key with its eighth bit set (Alt+1 types "±"),
// unless told to send Esc first (metaSendsEscape, 1036; altSendsEscape, 1039, where
// Alt is not Meta). Terminals whose terminfo switches xterm's eight-bit input (smm,
// mode 1034) have those modes; others may not know them, so they get nothing. The
// terminal's own setting is saved (XTSAVE) on the way in and put back (XTRESTORE) on
// every way out, a stop included.
bool hasXtermMetaModes() {
    return terminfoRaw("smm") == "\x1b[?1034h";
}

std::string metaKeysEnter() {
    return hasXtermMetaModes() ? "\x1b[?1036;1039s\x1b[?1036;1039h" : "";
}

std::string metaKeysLeave() {
    return hasXtermMetaModes() ? "\x1b[?1036;1039r" : "";
}

// What restoreTerminal writes: a failure to fit leaves the shape reset out first.
// synchronized: frames are sent inside synchronized output (syncEnd), which a frame
// cut short by a signal would leave begun.
void prepareLeaveBytes(bool mouse, bool palette, const std::string& syncEnd = {}) {
    std::string leave = syncEnd;
    if (mouse) leave += MOUSE_OFF;
    leave += bracketedPasteOff();
    leave += terminfoString("sgr0") + terminfoString("cnorm") + metaKeysLeave();
    if (palette) leave += terminalPaletteBytes();
    std::string shape = terminfoString("Se");
    std::string screen = terminfoString("rmcup");
    if (leave.size() + shape.size() + screen.size() < sizeof g_leaveBytes) leave += shape;
    leave += screen;
    // A crash handler may read them at any moment: no signal is taken while they
    // change.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    g_leaveLength = std::min(leave.size(), sizeof g_leaveBytes);
    std::memcpy(g_leaveBytes, leave.data(), g_leaveLength);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

struct KeyCapability {
    const char* name;
    uint8_t scan;
};

constexpr KeyCapability KEY_CAPABILITIES[] = {
    {"kf1", 59},
    {"kf2", 60},
    {"kf3", 61},
    {"kf4", 62},
    {"kf5", 63},
    {"kf6", 64},
    {"kf7", 65},
    {"kf8", 66},
    {"kf9", 67},
    {"kf10", 68},
    {"kcuu1", scan::UP},
    {"kcud1", scan::DOWN},
    {"kcub1", scan::LEFT},
    {"kcuf1", scan::RIGHT},
    {"khome", scan::HOME},
    {"kend", scan::END},
    {"kpp", scan::PGUP},
    {"knp", scan::PGDN},
    {"kich1", scan::INSERT},
    {"kdch1", scan::DELETE},
};

ScreenSize windowSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        return {ws.ws_row, ws.ws_col};
    int rows = terminfoNumber("lines"), cols = terminfoNumber("cols");
    return {rows > 0 ? rows : SCREEN_ROWS, cols > 0 ? cols : SCREEN_COLS};
}

// What the window's size in pixels makes of one cell; 0 by 0 when it is not told.
ScreenSize cellSizeInPixels() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return {0, 0};
    return {ws.ws_ypixel / ws.ws_row, ws.ws_xpixel / ws.ws_col};
}

class TerminfoTerminal final : public Terminal {
  public:
    TerminfoTerminal(bool utf8Locale, bool mouse, std::string palette)
        : utf8_(utf8Locale), writer_(terminalStrings(utf8Locale)),
          enterScreen_(terminfoString("smcup")), enterMetaKeys_(metaKeysEnter()),
          palette_(std::move(palette)), pasteOn_(bracketedPasteOn()), mouse_(mouse) {
        if (!writer_.strings().syncEnd.empty())
            prepareLeaveBytes(mouse_, !palette_.empty(), writer_.strings().syncEnd);
        enterMode();
    }

    ~TerminfoTerminal() override {
        flush();
        restoreTerminal();
        removeSignalHandlers();
    }

    TerminfoTerminal(const TerminfoTerminal&) = delete;
    TerminfoTerminal& operator=(const TerminfoTerminal&) = delete;

    std::size_t readInput(unsigned char* buf, std::size_t cap) override {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return 0;
        if (!(p.revents & POLLIN)) {
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) lostTerminal();
            return 0;
        }
        ssize_t n = read(STDIN_FILENO, buf, cap);
        if (n > 0) return std::size_t(n);
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) lostTerminal();
        return 0;
    }

    // Polls the terminal's input, the signal pipe and, after them, what is watched.
    bool waitInput(int timeoutMs, std::span<WatchedDescriptor> watched) override {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        if (!notes_.empty()) handleNotedSignals(); // noted while a write waited
        std::vector<pollfd> fds = {{STDIN_FILENO, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        for (const WatchedDescriptor& w : watched) fds.push_back({w.fd, POLLIN, 0});
        for (;;) {
            if (g_endingSignal != 0) return true;
            int n = poll(fds.data(), nfds_t(fds.size()), remainingMs(start, timeoutMs));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) return false;
            if (n > 0 && (fds[1].revents & POLLIN)) handleNotedSignals();
            if (n > 0)
                for (std::size_t i = 0; i < watched.size(); ++i)
                    watched[i].ready = fds[i + 2].revents != 0;
            return true;
        }
    }

    long long nowMs() const override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    ScreenSize size() const override { return size_; }

    void present(const PageCells& page, const CursorView& cursor) override {
        writer_.frame(page, cursor, size_);
        flush();
    }

    void showMessage(std::string_view text) override {
        writer_.message(text, size_);
        flush();
    }

    void bell() override { writer_.ringBell(); }

    // Ms takes the selection ("c", the clipboard) and the text in base64.
    void offerClipboard(std::string_view utf8) override {
        const std::string request = terminfoStrings("Ms", "c", base64(utf8));
        if (request.empty()) return;
        flush();
        send(request);
    }

    bool inputIsUtf8() const override { return utf8_; }

    void askPrivateMode(int mode) override {
        if (mouse_) send("\x1b[?" + std::to_string(mode) + "$p");
    }

    AbilityQuestions askAbilities(std::span<const int> modes) override {
        if (!g_modeActive) return {};
        // Pixel positions are asked about only where the mouse is reported at all.
        std::vector<int> asked;
        for (int mode : modes)
            if (mode != PIXEL_MOUSE_MODE || mouse_) asked.push_back(mode);
        AbilityQuestions q = writer_.askAbilities(size_, asked);
        flush();
        return q;
    }

    void useAbilities(const TerminalAbilities& found) override {
        writer_.useAbilities(found);
        if (found.synchronizedOutput)
            prepareLeaveBytes(mouse_, !palette_.empty(), writer_.strings().syncEnd);
    }

    void setPixelMouse(bool on) override {
        pixelMouse_ = on && mouse_;
        if (mouse_) send(on ? PIXEL_MOUSE_ON : PIXEL_MOUSE_OFF);
    }

    ScreenSize cellPixels() const override { return cellSizeInPixels(); }

    std::vector<std::pair<std::string, Key>> keySequences() const override {
        std::vector<std::pair<std::string, Key>> out;
        for (const auto& k : KEY_CAPABILITIES) {
            std::string bytes = terminfoRaw(k.name);
            if (bytes.size() > 1) out.emplace_back(bytes, Key::extended(k.scan));
        }
        return out;
    }

    [[noreturn]] void quit(int status) override {
        flush();
        restoreTerminal();
        std::exit(status);
    }

    int endingSignal() const override { return g_endingSignal; }

    // The drawing has been kept by now; a frame not sent is dropped, and the
    // terminal gets back what it takes in a bounded time.
    [[noreturn]] void endBySignal(int sig, std::string_view farewell) override {
        (void)writer_.take();
        restoreTerminal();
        if (!farewell.empty()) sayOnStderr(std::string(farewell) + "\n");
        dieOf(sig);
    }

  private:
    bool utf8_;
    TerminalWriter writer_;
    std::string enterScreen_; // smcup: "" on terminals without an alternate screen
    std::string enterMetaKeys_;
    std::string palette_;     // sets the terminal's colours; "" leaves them alone
    std::string pasteOn_;     // switches bracketed paste on; "" where it is unknown
    bool mouse_;              // reporting switched on while the editor has the terminal
    bool pixelMouse_ = false; // positions in pixels asked for (setPixelMouse)
    ScreenSize size_ = windowSize();
    std::string notes_; // signal notes read while a write waited, for the next wait

    // Output only while the editor has the terminal: in the background it is the
    // shell's, and what we believed it shows is void.
    void flush() {
        if (!writer_.hasOutput()) return;
        std::string bytes = writer_.take();
        if (!g_modeActive) {
            writer_.forget();
            return;
        }
        send(bytes);
    }

    // Waits for the terminal as long as it takes, unless an ending or a stop is
    // asked meanwhile: the rest of the bytes is then dropped and the picture
    // forgotten, and the signal pipe's notes wait for the input wait.
    void send(std::string_view bytes) {
        while (!bytes.empty()) {
            if (g_endingSignal != 0 || notes_.find('t') != std::string::npos) {
                writer_.forget();
                return;
            }
            ssize_t n = write(g_outFd, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(std::size_t(n));
            } else if (n < 0 && errno == EAGAIN) {
                waitForTerminal();
            } else if (n == 0 || errno != EINTR) {
                return; // the terminal is gone: the input wait finds out
            }
        }
    }

    void waitForTerminal() {
        pollfd fds[2] = {{g_outFd, POLLOUT, 0}, {g_signalPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) > 0 && (fds[1].revents & POLLIN)) readNotes();
    }

    void readNotes() {
        char notes[64];
        ssize_t n;
        while ((n = read(g_signalPipe[0], notes, sizeof notes)) > 0)
            notes_.append(notes, std::size_t(n));
    }

    // The farewell goes to our own descriptor when standard error is the terminal,
    // so that a terminal that does not read cannot hold the ending up, and with
    // SIGTTOU blocked, so that a job in the background is not stopped for it.
    static void sayOnStderr(const std::string& text) {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, nullptr);
        struct stat err {
        }, out{};
        if (fstat(STDERR_FILENO, &err) == 0 && fstat(g_outFd, &out) == 0 && S_ISCHR(err.st_mode) &&
            err.st_rdev == out.st_rdev)
            writeBounded(text.data(), text.size(), LEAVE_WAIT_MS);
        else
            (void)writeAll(STDERR_FILENO, text);
    }

    static void applyEditorModes() {
        termios modes = editorModes(g_savedModes);
        tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    }

    // The editor's tty modes and screen; the picture starts unknown.
    void enterMode() {
        applyEditorModes();
        g_modeActive = 1;
        send(enterScreen_ + enterMetaKeys_ + palette_);
        inputModesOn();
        size_ = windowSize();
        writer_.forgetTerminal();
    }

    void handleNotedSignals() {
        readNotes();
        std::string notes;
        notes.swap(notes_);
        for (char note : notes) {
            if (note == 't') stop();
            if (note == 'c') continued();
        }
        size_ = windowSize();
        writer_.forget();
    }

    // A stop asked from outside (Ctrl+Z is a key): the shell gets its terminal
    // back, and the editor's comes back on continue, unless the editor is to end
    // or was continued in the background (the terminal is taken back once a
    // continue finds it in the foreground).
    void stop() {
        flush();
        restoreTerminal();
        setAction(SIGTSTP, SIG_DFL);
        std::raise(SIGTSTP);
        setAction(SIGTSTP, onNotedSignal);
        if (g_endingSignal == 0 && inForeground()) enterMode();
    }

    // Mouse reporting and bracketed paste.
    void inputModesOn() {
        if (mouse_) send(MOUSE_ON);
        if (pixelMouse_) send(PIXEL_MOUSE_ON);
        send(pasteOn_);
    }

    // After a stop we could not see (SIGSTOP), the shell may have changed the tty
    // modes, the screen, the mouse reporting and bracketed paste.
    void continued() {
        if (g_endingSignal != 0 || !inForeground()) return;
        if (g_modeActive) {
            applyEditorModes();
            inputModesOn();
            writer_.forgetTerminal(); // what ran meanwhile may have set it otherwise
        } else {
            enterMode();
        }
    }

    // The terminal went away (its input ended or failed, with or without a SIGHUP):
    // nothing will ever be read again, so the program ends as on a hang-up.
    static void lostTerminal() {
        if (g_endingSignal == 0) g_endingSignal = SIGHUP;
    }

    static int remainingMs(const timespec& start, int timeoutMs) {
        if (timeoutMs < 0) return -1;
        return std::max(0, timeoutMs - elapsedMs(start));
    }
};

bool openSignalPipe() {
    if (g_signalPipe[0] >= 0) return true;
    return pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) == 0;
}

// The terminal opened again by name is a file description of our own, so that
// making it non-blocking leaves the shell's standard output as it was.
void openOutput() {
    if (g_outFd != STDOUT_FILENO) return;
    const char* name = ttyname(STDOUT_FILENO);
    if (name == nullptr) return;
    int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) g_outFd = fd;
}

} // namespace

std::unique_ptr<Terminal> openTerminfoTerminal(bool useMouse, bool vgaPalette) {
    // Only the character encoding: under LC_ALL the C library would read numbers
    // with the locale's decimal comma.
    std::setlocale(LC_CTYPE, "");
    bool utf8Locale = localeIsUtf8();
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        std::fprintf(stderr, "tesseran: TERM is not set: run it in a terminal window\n");
        return nullptr;
    }
    if (!loadTerminfo(STDOUT_FILENO)) {
        std::fprintf(stderr, "tesseran: cannot drive terminal type '%s'\n", term);
        return nullptr;
    }
    if (terminfoRaw("cup").empty()) {
        std::fprintf(stderr, "tesseran: terminal type '%s' cannot place the cursor\n", term);
        return nullptr;
    }
    if (tcgetattr(STDIN_FILENO, &g_savedModes) != 0) {
        std::fprintf(stderr, "tesseran: cannot read the terminal's modes: %s\n",
                     std::strerror(errno));
        return nullptr;
    }
    if (!openSignalPipe()) {
        std::fprintf(stderr, "tesseran: cannot create a pipe: %s\n", std::strerror(errno));
        return nullptr;
    }
    std::string palette = vgaPalette ? vgaPaletteBytes() : std::string{};
    if (vgaPalette && palette.empty())
        std::fprintf(stderr,
                     "tesseran: terminal type '%s' cannot change its colours; the VGA palette "
                     "is not set\n",
                     term);
    const bool mouse = useMouse && reportsMouseInSgrForm(term);
    prepareLeaveBytes(mouse, !palette.empty());
    openOutput();
    installSignalHandlers();
    return std::make_unique<TerminfoTerminal>(utf8Locale, mouse, std::move(palette));
}
