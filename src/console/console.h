// The console: text pages of 80 x 25 cells kept in memory, the cursor, text
// output with its control codes, key polling with the 14 key events, and number
// input. Only the visible page reaches the terminal, when the program is about to
// wait for input.
//
// Rows and columns are 1-based. Every other part of the program reaches the screen
// and keyboard through these operations alone.
//
// There is one cursor position for the whole console, not one per page: every
// write, clear and cursor move works at it on the active page, and setPages leaves
// it where it is. Each page also keeps a cursor mark, where the cursor is drawn
// when that page is shown; the mark follows the position only while its page is
// active. Code that draws on another page and comes back therefore restores the
// position itself (DrawElsewhere below does it).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cell/style.h"
#include "console/terminal.h"

// Number of key events: 1-10 are F1-F10, 11 Up, 12 Left, 13 Right, 14 Down.
inline constexpr int KEY_EVENT_COUNT = 14;

// Pages 0 to PAGE_COUNT - 1, each 80 x 25 and keeping its content while another
// is shown.
inline constexpr int PAGE_COUNT = 8;

// Makes what page 0 shows of something the console does not hold (the editor's
// drawing): it writes the rows it owns into the page and leaves the others alone.
using CanvasComposer = std::function<void(PageCells& page)>;

// Starts (or restarts, in tests) the console on a terminal: all pages blank in 7 on
// 0, page 0 active and visible, cursor hidden at row 1, column 1, no key events.
// Before anything is shown, the terminal is asked what its terminfo entry cannot
// tell (Terminal::askAbilities) and the answers are awaited, PROBE_TIMEOUT_MS at
// most (terminal_probe.h); keys typed meanwhile are kept for the program, in order.
void attachConsole(Terminal& terminal);

void clearScreen();
// Rows first to last (1-25) of the active page blank in the current attribute; the
// cursor stays where it is.
void clearRows(int first, int last);
// The colours the next text is written in: fg 0-31 (16-31 blinking: the colour
// plus 16), bg 0-7; or a style.
void setColors(int fg, int bg);
void setStyle(Style style);
// Sets the current attribute byte itself, in the form readCellAttr and
// currentAttr return (bit 7 blink, bits 6-4 background, bits 3-0 foreground).
void setAttr(int attr);
void moveCursor(int row, int col);
void setCursorShape(int visible);
void setCursorShape(int visible, int firstLine, int lastLine);

// Writes text (character codes 0-255) at the cursor, acting on the control codes
// 7, 9, 10, 12, 13, 28 and 29.
void putText(std::string_view text, bool lineBreak = false);

// Writes one code as its glyph whatever its value (no control meaning) and moves
// the cursor on, as putText does for an ordinary character.
void putGlyph(uint8_t code);

int readCellChar(int row, int col);
int readCellAttr(int row, int col);
void setPages(int active, int visible);

int activePage();
int visiblePage();
int cursorRow();
int cursorCol();
int currentAttr();

// "" when no key is waiting, one character, or code 0 and a scan code. Never waits.
// Delivers key events as it reads them.
std::string pollKey();

// The one wait for a key, for every routine that waits. A dispatch point like
// pollKey: F-keys and arrows run their handlers while it waits and are never
// returned. Between keys it sleeps in the terminal's input wait; whileIdle, when
// given, runs each time no key is ready, just before the sleep.
// Mouse reports come back as keys too (Key::isMouse); pollKey drops them.
Key waitKey(const std::function<void()>& whileIdle = {});

// Sleeps until there is input to read (or a lone Esc or a sequence cut short to
// finish, or a source below to run), showing the visible page first. Loops that
// poll call it when pollKey returned "", and poll again after it.
void waitForInput();

// Waits at most timeoutMs for input; returns at once when some is already there.
// Returns false only when the time ran out with no input at all and nothing for the
// next dispatch point to run (a source below).
bool waitForInputUpTo(int timeoutMs);

// A source the one wait watches besides the terminal: a descriptor to read or a
// timer. Its handler runs at a dispatch point (pollKey, waitKey), on the program's
// own path, never inside the wait: in its place in the key stream, after the keys
// the terminal had sent by the time the source was seen ready (F-keys and arrows
// run their handlers first), before those that came later. Handlers also run
// inside a modal screen's or a line input's wait: one that draws does so with
// DrawElsewhere. With no timer armed the wait has no time limit of its own.
//
// The registration lasts as long as this object (or until remove()); moved, it
// goes with the new owner. A handler may remove its own source or start another.
class WaitSource {
  public:
    WaitSource() = default;
    ~WaitSource() { remove(); }
    WaitSource(WaitSource&& other) noexcept;
    WaitSource& operator=(WaitSource&& other) noexcept;
    WaitSource(const WaitSource&) = delete;
    WaitSource& operator=(const WaitSource&) = delete;

    // Its handler never runs again; harmless when it has gone (a timer that ran).
    void remove();

  private:
    friend WaitSource watchDescriptor(int fd, std::function<void()> onReady);
    friend WaitSource startTimer(int ms, std::function<void()> onTime);
    explicit WaitSource(unsigned long id) : id_(id) {}
    unsigned long id_ = 0;
};

// Runs onReady each time fd can be read without blocking (bytes, its end or an
// error): the handler reads what is there, or removes the source, since a
// descriptor left readable makes the next wait return at once. While the handler
// runs, fd is not watched.
[[nodiscard]] WaitSource watchDescriptor(int fd, std::function<void()> onReady);

// Runs onTime once, at the first dispatch point after ms milliseconds of the
// terminal's clock (Terminal::nowMs). To repeat, start it again from the handler.
[[nodiscard]] WaitSource startTimer(int ms, std::function<void()> onTime);

// Throws away every key typed and not yet taken, a sequence still arriving (or a
// lone Esc waiting for its quiet spell) included. Pending key events stay.
void discardTypeAhead();

// How many keys (F-keys and arrows included) have been taken from the input so far.
unsigned long keysTaken();

void onKeyEvent(int n, std::function<void()> handler);

// Inside a key event's handler: the key that raised the event, with Shift, Alt and
// Ctrl (Shift+Up raises Up's event; here it is told from Up). The innermost
// handler's key while events nest; Key{} outside every handler.
Key eventKey();

// Events whose bit (1 << n) is set are not run when read: they stay pending until
// the set is lifted, then run at the next pollKey. Returns the previous set. The
// primitive under ModalKeys.
unsigned deferKeyEvents(unsigned mask);

// The key events (bit n is event n) of F1-F10 and of the four arrows.
inline constexpr unsigned F_KEY_EVENTS = ((1u << 11) - 1) & ~1u;
inline constexpr unsigned ARROW_EVENTS = ((1u << (KEY_EVENT_COUNT + 1)) - 1) & ~((1u << 11) - 1);

// A screen that waits for an answer (a prompt, a form, a table) owns the keys while
// it lives: the events of held are not run when read but stay pending, in order,
// and run at the first dispatch point after it ends; the keys of taken's events come
// to its own waitKey as keys (an arrow moves within the form, not the editing
// position), and are not run at all. Scopes nest; each ending puts back the sets
// that were in force when it began.
class ModalKeys {
  public:
    explicit ModalKeys(unsigned held, unsigned taken = 0);
    ~ModalKeys();
    ModalKeys(const ModalKeys&) = delete;
    ModalKeys& operator=(const ModalKeys&) = delete;

  private:
    unsigned heldBefore_;
    unsigned takenBefore_;
};
// Forgets every key event read but not yet run (deferred or held): for a question
// whose other keys count for nothing.
void dropPendingKeyEvents();

// A scope that draws away from where the caller stands: while it lives, code may
// change the active page, the colours and the cursor at will; when it ends, on
// every path out, the active page, the current attribute and the cursor position
// (with the active page's cursor mark) are what they were when it began. The
// visible page is not restored: which page is shown is a command's result.
class DrawElsewhere {
  public:
    DrawElsewhere();
    ~DrawElsewhere();
    DrawElsewhere(const DrawElsewhere&) = delete;
    DrawElsewhere& operator=(const DrawElsewhere&) = delete;

  private:
    int active_;
    int attr_;
    int row_;
    int col_;
    int markRow_;
    int markCol_;
};

// Registers the composer of page 0. It runs whenever page 0 is shown (just before
// the terminal gets it) or read (readCellChar, readCellAttr, pageCells), so what it
// composes is what page 0 shows whatever was written or scrolled there meanwhile.
// It runs only when something changed since it last ran: a write, clear or scroll
// on page 0, or a call of invalidateCanvasPage, which whoever changes what it
// composes from makes. attachConsole forgets it.
void setCanvasComposer(CanvasComposer composer);
void invalidateCanvasPage();

// Line input of one number after prompt and "? "; asks again until the line is one.
double promptNumber(std::string_view prompt);
// The same, but a lone Esc leaves the input, and nothing is returned.
std::optional<double> promptNumberOrCancel(std::string_view prompt);

[[noreturn]] void quitProgram();

// Offers UTF-8 text to the system clipboard through the terminal, where it takes it.
void offerClipboard(std::string_view utf8);

// What the program does when a signal or the loss of the terminal ends it
// (Terminal::endingSignal): it runs at the next wait or dispatch point, on the
// program's own path, never inside a signal handler, while the terminal is still in
// the editor's hands; the line it returns (or "") goes to standard error once the
// terminal is given back, and the process then ends as the signal would have. The
// console itself knows nothing of files: the editor registers this at start-up.
void onEnding(std::function<std::string()> keep);

// How long the console waits for the terminal's answer to a question about itself.
// A terminal that has not answered by then never will, as far as the console cares:
// its answer is taken as "no", and one that comes later counts for nothing.
inline constexpr int ANSWER_TIMEOUT_MS = 500;

// Mouse reports at half a cell's height (MouseEvent::half) while wanted, where the
// terminal says it reports pixel positions: it is asked once (DECRQM for SGR pixel
// mode, 1016), and the mode is on only while wanted and answered within
// ANSWER_TIMEOUT_MS. Elsewhere reports stay in cells.
void wantPixelMouse(bool want);

// The page as it would be shown now (page 0 composed): for tests.
const PageCells& pageCells(int page);
CursorView cursorView();
