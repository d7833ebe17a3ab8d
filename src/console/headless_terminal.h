// A scripted terminal for tests and benchmarks: bytes go in as the user would type
// them, frames come out as the user would see them. Time is a counter of its own.
//
// The script is a queue of steps, each released whole at a wait. A step typed with
// type() stands for keys typed some time after the program went idle: later than
// any time limit it waits with, so it is released only by a wait without one (a
// timer still armed runs first). A step with a time (typeAfter, writeAfter) comes
// that many milliseconds after the step before it, and a wait whose limit reaches
// that moment releases it, the clock moved on to it. A wait with a time limit that
// releases nothing moves the clock by its limit. writeTo and writeAfter write to a
// descriptor instead (one end of a pipe the program watches): the wait finds it
// ready as a real one would. typeNow() bytes are there at once, before any wait.
// When the script is used up and the program waits without a time limit,
// waitInput throws ScriptEnd.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

struct ScriptEnd {};
struct ProgramQuit {
    int status;
};

class HeadlessTerminal : public Terminal {
  public:
    // Queues bytes as one step, released once the program is idle.
    void type(std::string_view bytes);
    // Queues bytes that come afterMs after the step before them, or after now when
    // none waits.
    void typeAfter(int afterMs, std::string_view bytes);
    // Queues bytes written to fd once the program is idle, or afterMs after the step
    // before them.
    void writeTo(int fd, std::string_view bytes);
    void writeAfter(int afterMs, int fd, std::string_view bytes);
    // Bytes that are there to read at once, before any wait.
    void typeNow(std::string_view bytes);
    void setSize(int rows, int cols) { size_ = {rows, cols}; }

    std::size_t readInput(unsigned char* buf, std::size_t cap) override;
    bool waitInput(int timeoutMs, std::span<WatchedDescriptor> watched) override;
    long long nowMs() const override { return clockMs; }
    ScreenSize size() const override { return size_; }
    void present(const PageCells& page, const CursorView& cursor) override;
    void showMessage(std::string_view text) override;
    void bell() override { ++bells; }
    void offerClipboard(std::string_view utf8) override { clipboard = utf8; }
    [[noreturn]] void quit(int status) override;
    int endingSignal() const override { return endingSignalNoted; }
    // Throws ProgramQuit with the status a shell reports for that signal.
    [[noreturn]] void endBySignal(int sig, std::string_view farewell) override;
    void askPrivateMode(int mode) override { modesAsked.push_back(mode); }
    // Asks what a test says it asks (abilityQuestions), whatever the modes.
    AbilityQuestions askAbilities(std::span<const int> /*modes*/) override {
        return abilityQuestions;
    }
    void useAbilities(const TerminalAbilities& found) override { abilitiesUsed = found; }
    void setPixelMouse(bool on) override { pixelMouse = on; }
    ScreenSize cellPixels() const override { return cellSize; }

    // What the user sees now.
    PageCells frame{};
    CursorView cursor{};
    std::string message; // the too-small notice while it is shown
    int presents = 0;
    int bells = 0;
    std::string clipboard; // the last text offered to the system clipboard
    int waits = 0;
    int chunksReleased = 0; // steps of the script released so far
    long long clockMs = 0;  // advanced by waits that time out or release a timed step
    bool quitCalled = false;
    int endingSignalNoted = 0;   // what a test sets for a signal that arrived
    std::string farewell;        // what endBySignal was given for standard error
    std::vector<int> modesAsked; // private modes asked about, in order
    bool pixelMouse = false;     // mouse positions in pixels switched on
    ScreenSize cellSize{0, 0};   // what a test says a cell measures in pixels
    // What askAbilities asks (nothing by default; a test scripts the answers) and
    // what the console made of the answers.
    AbilityQuestions abilityQuestions{};
    std::optional<TerminalAbilities> abilitiesUsed;
    // Runs whenever the program is about to sleep for input, after the frame was
    // presented: the moment a user would look at the screen.
    std::function<void()> onWait;

    // The text of a shown row (1-25), code page 437 codes as bytes.
    std::string rowText(int row) const;
    bool scriptDone() const { return ready_.empty() && chunks_.empty(); }

  private:
    struct Step {
        std::string bytes;
        int fd = -1;            // written there instead of typed
        long long afterMs = -1; // after the step before it; -1: once the program is idle
    };

    ScreenSize size_{};
    std::string ready_;
    std::deque<Step> chunks_;
    long long countFromMs_ = 0; // what the next timed step's time counts from

    void queue(Step step);
    void release();
};

// Byte sequences of common keys as an xterm sends them.
namespace keys {
inline constexpr std::string_view ESC = "\x1b";
inline constexpr std::string_view UP = "\x1b[A";
inline constexpr std::string_view DOWN = "\x1b[B";
inline constexpr std::string_view RIGHT = "\x1b[C";
inline constexpr std::string_view LEFT = "\x1b[D";
inline constexpr std::string_view HOME = "\x1b[H";
inline constexpr std::string_view DEL = "\x1b[3~";
inline constexpr std::string_view BACKSPACE = "\x7f";
inline constexpr std::string_view ENTER = "\r";
inline constexpr std::string_view TAB = "\t";
// F1-F10.
std::string_view F(int n);
} // namespace keys
