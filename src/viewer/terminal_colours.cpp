/*
 * Works out the terminal's colour count from terminfo, and plays a picture with the palette
 * changed for its duration. playInVgaPalette fills the globals (palette strings, key descriptor,
 * terminal modes) before it sets the signal handlers, which read them. takeTerminal and
 * giveTerminalBack are the two halves used by the normal path and the handlers alike, with
 * g_paletteSet telling whether there is a palette to undo.
 */
#include "viewer/terminal_colours.h"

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

// Read by the signal handlers: prepared before any handler is set.
std::string g_setPalette, g_ownPalette;
volatile sig_atomic_t g_paletteSet = 0;
int g_keyFd = -1;
termios g_keyModes{}, g_savedModes{};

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
void takeTerminal() {
    writeOut(g_setPalette);
    g_paletteSet = 1;
    tcsetattr(g_keyFd, TCSANOW, &g_keyModes);
}

void giveTerminalBack() {
    if (g_paletteSet) writeOut(g_ownPalette);
    // A second call then restores the key modes without sending the palette again.
    g_paletteSet = 0;
    tcsetattr(g_keyFd, TCSANOW, &g_savedModes);
}

extern "C" void onEndingSignal(int sig) {
    giveTerminalBack();
    // With the default action back, the raised signal ends the process as that signal would, which
    // is what its parent sees.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Stopped with the terminal's own colours; the VGA ones come back on continue.
extern "C" void onStop(int) {
    giveTerminalBack();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    // SIGTSTP is blocked while its own handler runs; without this the raise below would stay
    // pending and takeTerminal would run before the stop.
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    std::raise(SIGTSTP);
    // Execution resumes here on continue, so the handler is set again for the next stop.
    std::signal(SIGTSTP, onStop);
    takeTerminal();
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

void waitForKey() {
    char key;
    // Only an interrupted read is repeated; end of input or another error ends the wait like a
    // key.
    while (read(g_keyFd, &key, 1) < 0 && errno == EINTR) {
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
    // The tests also do the preparing: once all have passed, g_setPalette, g_keyFd and
    // g_savedModes are filled.
    if (!isatty(STDOUT_FILENO)) {
        warning = "standard output is not a terminal: the colours are left alone";
    } else if (!entryLoaded() || (g_setPalette = vgaPaletteBytes()).empty()) {
        warning = "this terminal type cannot change its colours: they are left alone";
    } else if ((g_keyFd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC)) < 0 ||
               tcgetattr(g_keyFd, &g_savedModes) != 0) {
        warning = "no terminal to read a key from: the colours are left alone";
    }
    if (!warning.empty()) return writeAll(STDOUT_FILENO, picture);
    g_ownPalette = terminalPaletteBytes();
    g_keyModes = keyModes(g_savedModes);
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) handle(sig, onEndingSignal);
    handle(SIGTSTP, onStop);
    takeTerminal();
    const IoResult written = writeAll(STDOUT_FILENO, picture);
    // After a failed write there is no picture to look at, so the colours go back at once.
    if (written) waitForKey();
    giveTerminalBack();
    return written;
}
