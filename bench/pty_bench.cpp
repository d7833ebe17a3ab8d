// Drives the real editor in a pseudo-terminal and measures what a user's terminal
// gets: idle CPU, start-up time, and for each kind of key the bytes written to the
// terminal, the time until the screen is updated and the CPU time the editor spent.
//
// usage: pty_bench path/to/tesseran [idle-seconds]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int masterFd = -1;
pid_t child = -1;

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
    double firstByteMs = -1;
    double lastByteMs = -1;
    std::string data;
};

// Reads the editor's output until it has been quiet for quietMs.
Burst drain(Clock::time_point since, int quietMs, int limitMs = 10000) {
    Burst b;
    char buf[65536];
    for (;;) {
        pollfd p{masterFd, POLLIN, 0};
        int r = poll(&p, 1, quietMs);
        if (r <= 0) break;
        ssize_t n = read(masterFd, buf, sizeof buf);
        if (n <= 0) break;
        double t = msSince(since);
        if (b.firstByteMs < 0) b.firstByteMs = t;
        b.lastByteMs = t;
        b.bytes += std::size_t(n);
        b.data.append(buf, std::size_t(n));
        if (t > limitMs) break;
    }
    return b;
}

void send(const std::string& keys) {
    ssize_t off = 0;
    while (off < ssize_t(keys.size())) {
        ssize_t n = write(masterFd, keys.data() + off, keys.size() - off);
        if (n <= 0) break;
        off += n;
    }
}

struct Figure {
    std::string name;
    std::size_t bytes;
    double screenMs;
    double cpuMs;
};

Figure measure(const std::string& name, const std::string& keys, int quietMs = 150) {
    long long cpu0 = cpuNs();
    auto t0 = Clock::now();
    send(keys);
    Burst b = drain(t0, quietMs);
    double cpuMs = double(cpuNs() - cpu0) / 1e6;
    if (std::getenv("BENCH_DUMP")) {
        std::fprintf(stderr, "--- %s:", name.c_str());
        for (unsigned char ch : b.data)
            std::fprintf(stderr, ch >= 32 && ch < 127 ? "%c" : "\\x%02x", ch);
        std::fprintf(stderr, "\n");
    }
    return Figure{name, b.bytes, b.lastByteMs, cpuMs};
}

void startEditor(const char* binary, const std::string& dir) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    child = forkpty(&masterFd, nullptr, nullptr, &ws);
    if (child < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pty_bench path/to/tesseran [idle-seconds]\n");
        return 2;
    }
    int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
    char tmpl[] = "/tmp/tesseran-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);

    char binary[PATH_MAX];
    if (!realpath(argv[1], binary)) {
        std::perror(argv[1]);
        return 1;
    }
    auto t0 = Clock::now();
    startEditor(binary, dir);
    pollfd p{masterFd, POLLIN, 0};
    poll(&p, 1, 5000);
    Burst first = drain(t0, 100, 2000);
    double startupMs = first.firstByteMs;
    // A key ends the title; it is not typed.
    send(" ");
    drain(Clock::now(), 300);

    std::vector<Figure> figures;
    figures.push_back(measure("typed character", "a"));
    figures.push_back(measure("cursor move (Right)", "\x1b[C"));
    figures.push_back(measure("cursor move (Down)", "\x1b[B"));

    // A full row 3, then insert at its column 1.
    send("\r");
    drain(Clock::now(), 150);
    send(repeat("0123456789", 8));
    drain(Clock::now(), 300);
    send("\x1b[A\t"); // the position wrapped to row 4, column 1: back up, insert on
    drain(Clock::now(), 150);
    figures.push_back(measure("insert at column 1 of a full row", "y"));
    send("\t");
    drain(Clock::now(), 150);

    // A full canvas for the whole-screen figures.
    send("\x17"); // Ctrl+W
    drain(Clock::now(), 150);
    send(repeat("#", 80 * 23));
    drain(Clock::now(), 500);
    figures.push_back(measure("Ctrl+B recolour of a full canvas",
                              "\x02"
                              "4",
                              300));
    figures.push_back(measure("F1 flip to the help page", "\x1bOP"));
    figures.push_back(measure("F1 flip back to the canvas", "\x1bOP"));

    // The reference for whole-screen changes: one full redraw of that canvas, as
    // the editor makes it after the window was too small.
    winsize small{};
    small.ws_row = 25;
    small.ws_col = 60;
    ioctl(masterFd, TIOCSWINSZ, &small);
    kill(child, SIGWINCH);
    drain(Clock::now(), 300);
    winsize full{};
    full.ws_row = 25;
    full.ws_col = 80;
    long long cpuRedraw = cpuNs();
    auto tr = Clock::now();
    ioctl(masterFd, TIOCSWINSZ, &full);
    kill(child, SIGWINCH);
    Burst redraw = drain(tr, 300);
    figures.push_back(Figure{"full redraw (reference)", redraw.bytes, redraw.lastByteMs,
                             double(cpuNs() - cpuRedraw) / 1e6});

    // Export of the full canvas: time until the file is there.
    std::string file = dir + "/TESSERAN.SCR";
    long long cpu0 = cpuNs();
    auto te = Clock::now();
    send("\x1bOQ"); // F2
    while (!fileExists(file) && msSince(te) < 5000) usleep(100);
    double exportMs = msSince(te);
    drain(Clock::now(), 150);
    double exportCpuMs = double(cpuNs() - cpu0) / 1e6;

    long long idle0 = cpuNs();
    sleep(unsigned(idleSeconds));
    double idleCpuPercent = double(cpuNs() - idle0) / 1e9 / idleSeconds * 100.0;
    long rss = peakRssKb();

    // The shortest sequences that could do the same: a typed ASCII character is its
    // one byte (the terminal's cursor moves on by itself), a one-step cursor move an
    // ANSI cursor-forward/down of three bytes. Whole-screen changes are held to one
    // full redraw of the screen.
    std::size_t fullRedraw = figures.back().bytes;
    auto target = [&](const std::string& name) -> std::size_t {
        if (name == "typed character") return 2 * 1;
        if (name.rfind("cursor move", 0) == 0) return 2 * 3;
        if (name.find("full canvas") != std::string::npos || name.rfind("F1", 0) == 0)
            return fullRedraw;
        return 0;
    };
    bool allMet = true;
    auto verdict = [&](bool met) {
        allMet = allMet && met;
        return met ? "ok" : "MISSED";
    };
    std::printf("start-up to first frame: %.1f ms\n", startupMs);
    std::printf("idle CPU over %d s: %.4f %% of a core (target < 0.1 %%) %s\n", idleSeconds,
                idleCpuPercent, verdict(idleCpuPercent < 0.1));
    std::printf("%-36s %8s %8s %11s %10s\n", "key", "bytes", "target", "screen ms", "cpu ms");
    for (const auto& f : figures) {
        std::size_t t = target(f.name);
        bool met = (t == 0 || f.bytes <= t) && f.cpuMs < 1.0;
        std::printf("%-36s %8zu %8s %11.3f %10.3f %s\n", f.name.c_str(), f.bytes,
                    t ? std::to_string(t).c_str() : "-", f.screenMs, f.cpuMs,
                    f.name.find("reference") != std::string::npos ? "" : verdict(met));
    }
    std::printf("(target: bytes as listed, and under 1 ms of the editor's own CPU time per key)\n");
    std::printf("export of a full canvas: %.2f ms to the file, %.3f ms cpu\n", exportMs,
                exportCpuMs);
    std::printf("peak memory (VmHWM): %ld kB\n", rss);
    std::printf("%s\n", allMet ? "all targets met" : "SOME TARGETS MISSED");

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::string cleanup = "rm -rf '" + dir + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
    return allMet ? 0 : 1;
}
