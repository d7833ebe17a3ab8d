// The terminal backend on ncursesw.
//
// ncurses gives us terminfo, colour pairs, the cursor and the diff of doupdate, and
// nothing else: input is read straight from fd 0 (getch would buffer bytes behind
// the console's own key decoder), and the signal handlers are ours, installed before
// ncurses starts so that it leaves those signals alone.
//
// The front buffer holds the page as last drawn; present() writes only the cells
// that differ from it into stdscr and ends with one doupdate. It is invalid at
// start, after showMessage() and after a resize, and then the whole page is redrawn.

#include "console/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <array>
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
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/cp437.h"

namespace {

// Set by the signal handlers, read by restoreTerminal(); plain data so that a
// handler may touch it.
volatile sig_atomic_t g_cursesActive = 0;
int g_winchPipe[2] = {-1, -1};
char g_shapeReset[32] = {}; // the terminfo Se string, sent after endwin
std::size_t g_shapeResetLen = 0;

void restoreTerminal() {
    if (!g_cursesActive) return;
    g_cursesActive = 0;
    endwin();
    if (g_shapeResetLen > 0) {
        ssize_t ignored = write(STDOUT_FILENO, g_shapeReset, g_shapeResetLen);
        (void)ignored;
    }
}

extern "C" void onExitSignal(int sig) {
    restoreTerminal();
    _exit(128 + sig);
}

// Leaves the terminal usable, then dies of the same signal (core dump and all):
// the signal is blocked inside its handler and strikes again with the default
// action as soon as the handler returns.
extern "C" void onCrashSignal(int sig) {
    restoreTerminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

extern "C" void onWindowChange(int) {
    int saved = errno;
    ssize_t ignored = write(g_winchPipe[1], "w", 1);
    (void)ignored;
    errno = saved;
}

constexpr int EXIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

void setHandler(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

void installSignalHandlers() {
    for (int sig : EXIT_SIGNALS) setHandler(sig, onExitSignal);
    for (int sig : CRASH_SIGNALS) setHandler(sig, onCrashSignal);
    setHandler(SIGWINCH, onWindowChange);
}

void removeSignalHandlers() {
    for (int sig : EXIT_SIGNALS) setHandler(sig, SIG_DFL);
    for (int sig : CRASH_SIGNALS) setHandler(sig, SIG_DFL);
    setHandler(SIGWINCH, SIG_DFL);
}

// A terminfo string capability, or "" when the terminal lacks it.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return s;
}

// Raw bytes with nothing turned into signals or flow control: Ctrl+C, Ctrl+S,
// Ctrl+Q, Ctrl+Z and Ctrl+\ are keys of the editor.
void disableSignalKeys() {
    termios t{};
    if (tcgetattr(STDIN_FILENO, &t) != 0) return;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
    t.c_lflag &= ~tcflag_t(ISIG | IEXTEN | ICANON | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Curses numbers the colours red=1, blue=4; the PC the other way round.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { Monochrome, Eight, Sixteen };
enum class CursorState { Unknown, Hidden, Underline, Block };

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

class NcursesTerminal final : public Terminal {
  public:
    NcursesTerminal(SCREEN* screen, bool utf8) : screen_(screen), utf8_(utf8) {
        buildGlyphs(utf8);
        setUpColours();
        setUpCursorShapes();
    }

    ~NcursesTerminal() override {
        restoreTerminal();
        removeSignalHandlers();
        delscreen(screen_);
    }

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

    bool waitInput(int timeoutMs) override {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_winchPipe[0], POLLIN, 0}};
            int n = poll(fds, 2, remainingMs(start, timeoutMs));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) return false;
            if (n > 0 && (fds[1].revents & POLLIN)) windowChanged();
            return true;
        }
    }

    ScreenSize size() const override { return {LINES, COLS}; }

    void present(const PageCells& page, const CursorView& cursor) override {
        bool redraw = !frontValid_;
        if (redraw) startRedraw();
        bool cellsChanged = drawChangedCells(page, redraw);
        // Where a hidden cursor is, or what shape it has, shows nowhere.
        CursorView shown = cursor.visible ? cursor : CursorView{};
        if (!redraw && !cellsChanged && shown == frontCursor_) return;
        front_ = page;
        frontValid_ = true;
        frontCursor_ = shown;

        if (!cursor.visible) setCursorState(CursorState::Hidden);
        wmove(stdscr, clampRow(cursor.row), clampCol(cursor.col));
        wnoutrefresh(stdscr);
        doupdate();
        if (cursor.visible)
            setCursorState(cursor.firstLine <= 2 ? CursorState::Block : CursorState::Underline);
    }

    void showMessage(std::string_view text) override {
        startRedraw();
        frontValid_ = false;
        setCursorState(CursorState::Hidden);
        int row = 0;
        std::size_t pos = 0;
        while (pos < text.size() && row < LINES) {
            std::size_t len = wrapLength(text.substr(pos), std::size_t(COLS > 0 ? COLS : 1));
            mvwaddnstr(stdscr, row++, 0, text.data() + pos, int(len));
            pos += len;
            while (pos < text.size() && text[pos] == ' ') ++pos;
        }
        wnoutrefresh(stdscr);
        doupdate();
    }

    void bell() override { beep(); }

    bool inputIsUtf8() const override { return utf8_; }

    std::vector<std::pair<std::string, Key>> keySequences() const override {
        std::vector<std::pair<std::string, Key>> out;
        for (const auto& k : KEY_CAPABILITIES) {
            std::string bytes = capability(k.name);
            if (bytes.size() > 1) out.emplace_back(bytes, Key::extended(k.scan));
        }
        return out;
    }

    [[noreturn]] void quit(int status) override {
        restoreTerminal();
        std::exit(status);
    }

  private:
    SCREEN* screen_;
    bool utf8_;
    std::array<wchar_t, 256> glyphs_{};
    ColourMode colourMode_ = ColourMode::Monochrome;
    std::string blockShape_, underlineShape_; // DECSCUSR strings, "" without Ss
    bool hasVeryVisible_ = false;
    CursorState cursorState_ = CursorState::Unknown;
    PageCells front_{};
    CursorView frontCursor_{};
    bool frontValid_ = false;
    bool clearNext_ = false; // the terminal's picture is unknown: repaint it all

    void buildGlyphs(bool utf8) {
        for (int code = 0; code < 256; ++code) {
            wchar_t ch = L' ';
            if (code != 0 && code != 32 && code != 255) {
                ch = utf8 ? wchar_t(cp437ToUnicode(uint8_t(code)))
                          : wchar_t(asciiStandIn(uint8_t(code)));
                // A glyph the locale thinks wide or unprintable would shift the row.
                if (wcwidth(ch) != 1) ch = wchar_t(asciiStandIn(uint8_t(code)));
            }
            glyphs_[code] = ch;
        }
    }

    void setUpColours() {
        if (!has_colors() || start_color() == ERR) return;
        if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) {
            colourMode_ = ColourMode::Sixteen;
        } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
            colourMode_ = ColourMode::Eight;
        } else {
            return;
        }
        int fgCount = colourMode_ == ColourMode::Sixteen ? 16 : 8;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < fgCount; ++fg) {
                short pair = pairFor(fg, bg);
                if (pair == 0) continue;
                short cfg = short(CURSES_COLOUR[fg & 7] + (fg & 8));
                init_pair(pair, cfg, CURSES_COLOUR[bg]);
            }
        }
    }

    // Pair 0 is light grey on black (ncurses paints it explicitly, as we do not ask
    // for the terminal's default colours); the other combinations take 1 upwards.
    // On an 8-colour terminal that fits the 64 combinations into pairs 0-63.
    short pairFor(int fg, int bg) const {
        int fgCount = colourMode_ == ColourMode::Sixteen ? 16 : 8;
        int n = bg * fgCount + fg;
        constexpr int greyOnBlack = 7;
        if (n == greyOnBlack) return 0;
        return short(n < greyOnBlack ? n + 1 : n);
    }

    void setUpCursorShapes() {
        std::string ss = capability("Ss");
        if (!ss.empty()) {
            blockShape_ = tiparm(ss.c_str(), 2);
            underlineShape_ = tiparm(ss.c_str(), 4);
            std::string se = capability("Se");
            if (se.size() < sizeof g_shapeReset) {
                std::memcpy(g_shapeReset, se.data(), se.size());
                g_shapeResetLen = se.size();
            }
        }
        hasVeryVisible_ = !capability("cvvis").empty();
        setCursorState(CursorState::Hidden);
    }

    // The cell's look: colour pair and attributes for its attribute byte.
    void styleOf(uint8_t attr, attr_t& attrs, short& pair) const {
        int fg = attr & 0x0f;
        int bg = (attr >> 4) & 0x07;
        attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
        pair = 0;
        switch (colourMode_) {
        case ColourMode::Sixteen:
            pair = pairFor(fg, bg);
            break;
        case ColourMode::Eight:
            pair = pairFor(fg & 7, bg);
            if (fg & 8) attrs |= A_BOLD;
            break;
        case ColourMode::Monochrome:
            if (fg & 8) attrs |= A_BOLD;
            if (bg != 0) attrs |= A_REVERSE;
            break;
        }
    }

    void startRedraw() {
        werase(stdscr);
        if (clearNext_) clearok(curscr, TRUE);
        clearNext_ = false;
    }

    // Writes into stdscr the cells that differ from the front buffer (all of them
    // when redraw is set), a run of neighbours at a time. Clipped to the window.
    bool drawChangedCells(const PageCells& page, bool redraw) {
        bool changed = false;
        int rows = std::min(SCREEN_ROWS, LINES);
        int cols = std::min(SCREEN_COLS, COLS);
        std::array<cchar_t, SCREEN_COLS> run{};
        for (int r = 0; r < rows; ++r) {
            int c = 0;
            while (c < cols) {
                auto differs = [&](int col) {
                    std::size_t i = std::size_t(r * SCREEN_COLS + col);
                    return redraw || page[i] != front_[i];
                };
                if (!differs(c)) {
                    ++c;
                    continue;
                }
                int start = c;
                for (; c < cols && differs(c); ++c)
                    toCchar(page[std::size_t(r * SCREEN_COLS + c)], run[std::size_t(c - start)]);
                mvwadd_wchnstr(stdscr, r, start, run.data(), c - start);
                changed = true;
            }
        }
        return changed;
    }

    void toCchar(Cell cell, cchar_t& out) const {
        attr_t attrs;
        short pair;
        styleOf(cell.attr, attrs, pair);
        wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
        setcchar(&out, text, attrs, pair, nullptr);
    }

    // Showing goes through the normal cursor first: on some terminals "very
    // visible" alone does not undo "invisible".
    void setCursorState(CursorState want) {
        if (want == cursorState_) return;
        cursorState_ = want;
        if (want == CursorState::Hidden) {
            curs_set(0);
            return;
        }
        curs_set(1);
        bool block = want == CursorState::Block;
        const std::string& shape = block ? blockShape_ : underlineShape_;
        if (!shape.empty()) {
            ssize_t ignored = write(STDOUT_FILENO, shape.data(), shape.size());
            (void)ignored;
        } else if (block && hasVeryVisible_) {
            curs_set(2);
        }
    }

    void windowChanged() {
        char drain[64];
        while (read(g_winchPipe[0], drain, sizeof drain) > 0) {
        }
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resizeterm(ws.ws_row, ws.ws_col);
        frontValid_ = false;
        clearNext_ = true;
    }

    // The terminal went away (hang-up without SIGHUP): nothing will ever be read
    // again, so end as a hang-up would rather than spin on a dead descriptor.
    [[noreturn]] void lostTerminal() {
        restoreTerminal();
        _exit(128 + SIGHUP);
    }

    static int clampRow(int row) { return std::max(0, std::min(row, LINES) - 1); }
    static int clampCol(int col) { return std::max(0, std::min(col, COLS) - 1); }

    static int remainingMs(const timespec& start, int timeoutMs) {
        if (timeoutMs < 0) return -1;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        return elapsed >= timeoutMs ? 0 : int(timeoutMs - elapsed);
    }

    // How many bytes of text fit on one row: up to the last blank within width,
    // or the width itself when a word is longer than a row.
    static std::size_t wrapLength(std::string_view text, std::size_t width) {
        if (text.size() <= width) return text.size();
        std::size_t cut = text.rfind(' ', width);
        return cut == std::string_view::npos || cut == 0 ? width : cut;
    }
};

bool openWinchPipe() {
    if (g_winchPipe[0] >= 0) return true;
    return pipe2(g_winchPipe, O_NONBLOCK | O_CLOEXEC) == 0;
}

} // namespace

std::unique_ptr<Terminal> openNcursesTerminal() {
    // Only the character encoding: under LC_ALL the C library would read numbers
    // with the locale's decimal comma.
    std::setlocale(LC_CTYPE, "");
    bool utf8 = localeIsUtf8();
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        std::fprintf(stderr, "tesseran: TERM is not set: run it in a terminal window\n");
        return nullptr;
    }
    if (!openWinchPipe()) {
        std::fprintf(stderr, "tesseran: cannot create a pipe: %s\n", std::strerror(errno));
        return nullptr;
    }
    // Before ncurses starts: it installs handlers of its own only where none are.
    installSignalHandlers();
    use_tioctl(TRUE); // the window's real size wins over LINES and COLUMNS
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        removeSignalHandlers();
        std::fprintf(stderr, "tesseran: cannot drive terminal type '%s'\n", term);
        return nullptr;
    }
    set_term(screen);
    if (capability("cup").empty()) {
        endwin();
        delscreen(screen);
        removeSignalHandlers();
        std::fprintf(stderr, "tesseran: terminal type '%s' cannot place the cursor\n", term);
        return nullptr;
    }
    g_cursesActive = 1;
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    typeahead(-1); // draw the whole frame even while keys are waiting
    disableSignalKeys();
    def_prog_mode(); // what ncurses returns to after a suspend
    return std::make_unique<NcursesTerminal>(screen, utf8);
}
