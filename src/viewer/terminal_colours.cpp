#include "viewer/terminal_colours.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "console/terminfo_strings.h"

namespace {

// Reads the terminfo entry only: nothing is written to the terminal.
bool entryLoaded() {
    // The first result is kept, a failure included.
    static const bool loaded = loadTerminfo(STDOUT_FILENO);
    return loaded;
}

// What the terminal is given while the picture plays and what it gets back: made
// ready before any handler is set.
struct HeldTerminal {
    std::string setPalette, ownPalette;
    int keyFd = -1;
    termios keyModes{}, savedModes{};
    volatile sig_atomic_t paletteSet = 0;
};

// The one thing the signal handlers touch: the terminal held while the picture
// plays, or none before and after.
std::atomic<HeldTerminal*> heldTerminal{nullptr};
static_assert(std::atomic<HeldTerminal*>::is_always_lock_free, "read in signal handlers");

void writeOut(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Any other failure ends the write silently, as a signal handler has nobody to report to.
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

// Async-signal-safe, as both below are.
void takeTerminal(HeldTerminal& held) {
    writeOut(held.setPalette);
    held.paletteSet = 1;
    tcsetattr(held.keyFd, TCSANOW, &held.keyModes);
}

void giveTerminalBack(HeldTerminal& held) {
    if (held.paletteSet) writeOut(held.ownPalette);
    held.paletteSet = 0;
    tcsetattr(held.keyFd, TCSANOW, &held.savedModes);
}

extern "C" void onEndingSignal(int sig) {
    if (HeldTerminal* held = heldTerminal.load()) giveTerminalBack(*held);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Stopped with the terminal's own colours; the VGA ones come back on continue.
extern "C" void onStop(int) {
    HeldTerminal* held = heldTerminal.load();
    if (held != nullptr) giveTerminalBack(*held);
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    std::raise(SIGTSTP);
    std::signal(SIGTSTP, onStop);
    if (held != nullptr) takeTerminal(*held);
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction previous {};
    // A signal ignored from the start stays ignored, such as SIGHUP under nohup.
    if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

// Single keys, not echoed; Ctrl+C and Ctrl+Z keep their signals.
termios keyModes(termios t) {
    t.c_lflag &= ~tcflag_t(ICANON | ECHO);
    // A read waits for one byte, with no time limit.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

void waitForKey(int fd) {
    char key;
    while (read(fd, &key, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

TerminalColours terminalColours() {
    if (!entryLoaded()) return TerminalColours::Eight;
    const int colours = terminfoNumber("colors");
    const int pairs = terminfoNumber("pairs");
    // 16 foregrounds on 8 backgrounds need 128 pairs, so an entry with 16 colours but 64 pairs
    // counts as Eight.
    return colours >= 16 && pairs >= 16 * 8 ? TerminalColours::Sixteen : TerminalColours::Eight;
}

IoResult playInVgaPalette(std::string_view picture, std::string& warning) {
    warning.clear();
    HeldTerminal held;
    if (!isatty(STDOUT_FILENO)) {
        warning = "standard output is not a terminal: the colours are left alone";
    } else if (!entryLoaded() || (held.setPalette = vgaPaletteBytes()).empty()) {
        warning = "this terminal type cannot change its colours: they are left alone";
    } else if ((held.keyFd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC)) < 0 ||
               tcgetattr(held.keyFd, &held.savedModes) != 0) {
        warning = "no terminal to read a key from: the colours are left alone";
    }
    if (!warning.empty()) return writeAll(STDOUT_FILENO, picture);
    held.ownPalette = terminalPaletteBytes();
    held.keyModes = keyModes(held.savedModes);
    heldTerminal = &held;
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) handle(sig, onEndingSignal);
    handle(SIGTSTP, onStop);
    takeTerminal(held);
    const IoResult written = writeAll(STDOUT_FILENO, picture);
    if (written) waitForKey(held.keyFd);
    // Given back with the signals held, so that no handler finds it half given back
    // or takes it again once it is; from here on they let the terminal be.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    giveTerminalBack(held);
    heldTerminal = nullptr;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return written;
}
