// A program run in a pseudo-terminal of 80 x 25 as a user's terminal runs it: keys
// written to it, every byte it writes read back and replayed through the emulator
// (tests/console/vt_screen.h), and the questions it asks the terminal answered as
// the terminal the run stands for would (or left unanswered). Also the program's
// CPU time and peak memory, from /proc.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "console/vt_screen.h"

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// How the terminal answers a cursor-position question (CSI 6 n) and DECRQM
// (CSI ? mode $ p):
// - None: not at all, as some terminals do;
// - Yes: a terminal that repeats UTF-8 glyphs with rep and has synchronized
//   output: its position (the emulator repeats any glyph), and 2026 known and reset;
// - Xterm: as XTerm(379) answers: its position, 2026 unknown, 1016 known and reset.
enum class Answers { None, Yes, Xterm };

inline const char* answersName(Answers a) {
    switch (a) {
    case Answers::None:
        return "no answers";
    case Answers::Yes:
        return "answers yes";
    case Answers::Xterm:
        return "a real xterm";
    }
    return "";
}

struct Burst {
    std::string bytes;
    double lastByteMs = -1;
};

class PtySession {
  public:
    VtScreen screen;
    int answered = 0; // questions answered so far

    // Starts argv in a new pseudo-terminal of 80 x 25, in dir, with TERM=term and
    // LANG=C.UTF-8, outside any multiplexer. XTERM_VERSION is set only for a run
    // that stands for a real xterm.
    void start(const std::vector<std::string>& argv, const std::string& dir,
               const std::string& term, Answers answers, bool bce) {
        answers_ = answers;
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        screen = VtScreen();
        screen.bce = bce;
        parser_ = State::Ground;
        answered = 0;
        child_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (child_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (child_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("TERM", term.c_str(), 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            unsetenv("TMUX");
            unsetenv("STY");
            if (answers == Answers::Xterm)
                setenv("XTERM_VERSION", "XTerm(379)", 1);
            else
                unsetenv("XTERM_VERSION");
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }

    void stop() {
        if (child_ <= 0) return;
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
        close(master_);
        child_ = -1;
    }

    bool running() const { return child_ > 0; }

    // Reads until the program has been quiet for quietMs, replaying what it writes
    // and answering its questions in their place in the stream.
    Burst drain(Clock::time_point since, int quietMs, int limitMs = 20000) {
        Burst b;
        char buf[65536];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, quietMs) <= 0) break;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            b.lastByteMs = msSince(since);
            b.bytes.append(buf, std::size_t(n));
            take(std::string_view(buf, std::size_t(n)));
            if (b.lastByteMs > limitMs) break;
        }
        return b;
    }

    // Reads until the screen shows something (a program may ask the terminal
    // questions first and wait for answers that do not come) and then has been
    // quiet for quietMs; the time is that of the last byte.
    Burst drainUntilShown(Clock::time_point since, int quietMs, int limitMs = 5000) {
        Burst all;
        while (msSince(since) < limitMs) {
            const Burst b = drain(since, quietMs, limitMs);
            all.bytes += b.bytes;
            if (b.lastByteMs >= 0) all.lastByteMs = b.lastByteMs;
            if (showsSomething()) break;
        }
        return all;
    }

    bool showsSomething() const {
        for (int r = 1; r <= screen.rows(); ++r)
            for (int c = 1; c <= screen.cols(); ++c)
                if (screen.at(r, c).text != " " || screen.at(r, c).bg >= 0) return true;
        return false;
    }

    void send(const std::string& keys) {
        std::size_t off = 0;
        while (off < keys.size()) {
            const ssize_t n = write(master_, keys.data() + off, keys.size() - off);
            if (n <= 0) break;
            off += std::size_t(n);
        }
    }

    void resize(int rows, int cols) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &ws);
    }

    // CPU time the program has used, in nanoseconds (scheduler accounting).
    long long cpuNs() const {
        std::ifstream f("/proc/" + std::to_string(child_) + "/schedstat");
        long long ns = 0;
        f >> ns;
        return ns;
    }

    long peakRssKb() const {
        std::ifstream f("/proc/" + std::to_string(child_) + "/status");
        for (std::string line; std::getline(f, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
        return -1;
    }

  private:
    int master_ = -1;
    pid_t child_ = -1;
    Answers answers_ = Answers::None;
    enum class State { Ground, Escape, Csi } parser_ = State::Ground;
    std::string csi_;

    // Replays the bytes; a question is answered once the emulator has all before it.
    void take(std::string_view bytes) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char ch = bytes[i];
            switch (parser_) {
            case State::Ground:
                if (ch == '\x1b') parser_ = State::Escape;
                break;
            case State::Escape:
                parser_ = ch == '[' ? State::Csi : State::Ground;
                csi_.clear();
                break;
            case State::Csi:
                if (ch >= 0x40 && ch <= 0x7e) {
                    parser_ = State::Ground;
                    if (answers_ == Answers::None || !isQuestion(csi_ + ch)) break;
                    screen.feed(bytes.substr(from, i + 1 - from));
                    from = i + 1;
                    send(answerTo(csi_ + ch));
                    ++answered;
                } else {
                    csi_ += ch;
                }
                break;
            }
        }
        screen.feed(bytes.substr(from));
    }

    // A control sequence's body (what follows CSI): the cursor's position asked, or
    // a private mode's state (DECRQM).
    static bool isQuestion(const std::string& body) {
        return body == "6n" ||
               (body.size() > 3 && body[0] == '?' && body.compare(body.size() - 2, 2, "$p") == 0);
    }

    std::string answerTo(const std::string& body) const {
        if (body == "6n")
            return "\x1b[" + std::to_string(screen.row) + ";" + std::to_string(screen.col) + "R";
        const std::string mode = body.substr(1, body.size() - 3);
        int state = 0; // not recognised
        if (answers_ == Answers::Yes && mode == "2026") state = 2;
        if (answers_ == Answers::Xterm && mode == "1016") state = 2;
        return "\x1b[?" + mode + ";" + std::to_string(state) + "$y";
    }
};
