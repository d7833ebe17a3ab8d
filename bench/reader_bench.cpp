// The loader and the viewer at the speed of reading.
//
// - tesseran-view of a 16 MiB file of ANSI art (colour changes every few cells,
//   code page 437 blocks, moves forward, full rows without CR LF, 24-bit colours;
//   some 57,000 rows, so the viewer's window slides) written into a pseudo-terminal
//   that is read as fast as it can be, against `cat` writing what the viewer wrote
//   to such a pseudo-terminal into the same kind of pseudo-terminal: like for like,
//   the same bytes reach the terminal (the viewer writes otherwise to a pipe).
//   Target: at most 1.2 times cat's time.
// - Opening a 1 MiB file: reading it into the 23-row screen the editor puts on its
//   canvas (loadScreenFile), the work opening adds before the first frame.
//   Target: at most 10 ms.
// On a loaded machine the runs are interleaved (the viewer and cat take turns,
// each going first as often as the other) and each figure is the median of its
// runs; the viewer's ratio is the median of the ratios of runs taken side by side,
// so that load that comes and goes weighs on both alike. Opening is timed both as
// loadScreenFile and as the editor's whole path (readDrawingFile: the whole file
// read, its encoding found, then read), and each must keep within the target.
//
// With the editor's path too, opening is also timed end to end, as a user opens a
// file: the CPU the editor spends from its start until the canvas shows the 1 MiB
// file after the title, less what it spends so on a file of a few bytes (the
// median of paired runs). Target: at most 10 ms.
//
// usage: reader_bench path/to/tesseran-view [path/to/tesseran]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/read_drawing_file.h"
#include "format/load_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Art as the scene draws it, row after row, until the file has `size` bytes.
std::string sceneArt(size_t size) {
    std::mt19937 rng(1996);
    std::string art = "\x1b[0m\x1b[2J";
    while (art.size() < size) {
        const auto kind = rng() % 8;
        int col = 1;
        while (col <= 80) {
            const auto what = rng() % 10;
            if (what < 6) {
                art += "\x1b[" + std::to_string(rng() % 2) + ";3" + std::to_string(rng() % 8) +
                       ";4" + std::to_string(rng() % 8) + "m";
            } else if (what == 6 && col < 70) {
                const int skip = int(1 + rng() % 8);
                art += "\x1b[" + std::to_string(skip) + "C";
                col += skip;
            } else if (what == 7) {
                art += "\x1b[1;" + std::to_string(rng() % 256) + ";" + std::to_string(rng() % 256) +
                       ";" + std::to_string(rng() % 256) + "t";
            }
            const int run = std::min(int(1 + rng() % 6), 81 - col);
            for (int i = 0; i < run; ++i) art += char(176 + rng() % 48);
            col += run;
        }
        // Most rows end with CR LF; full rows as the scene's editors write them
        // run on into the next.
        if (kind != 0) art += "\r\n";
    }
    return art;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Runs argv with its standard output on a new pseudo-terminal, reads everything
// it writes there (kept in `output` where given) and returns the milliseconds until
// it has exited and its output is read.
double runOnPty(const std::vector<std::string>& argv, std::string* output = nullptr) {
    int master = -1, slave = -1;
    winsize size{25, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        std::perror("openpty");
        std::exit(1);
    }
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(slave, STDOUT_FILENO);
        close(master);
        close(slave);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        setenv("TERM", "xterm-256color", 1);
        execv(args[0], args.data());
        _exit(127);
    }
    close(slave);
    static char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break; // EIO once the child has closed the terminal
        if (output) output->append(buf, size_t(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = msSince(start);
    close(master);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    return ms;
}

// Reads what the program on master writes until it has been quiet for quietMs.
void drainPty(int master, int quietMs) {
    char buf[1 << 16];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0 || read(master, buf, sizeof buf) <= 0) return;
    }
}

// The editor's CPU time, in ms, from its start with the file until the canvas has
// been drawn after the title (a key ends it).
double editorOpeningCpuMs(const std::string& editor, const std::string& file) {
    int master = -1;
    winsize size{25, 80, 0, 0};
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(editor.c_str(), editor.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    pollfd p{master, POLLIN, 0};
    poll(&p, 1, 5000);
    drainPty(master, 100); // the title
    if (write(master, " ", 1) != 1) std::exit(1);
    drainPty(master, 200); // the canvas
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    stat >> ns;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(master);
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: reader_bench path/to/tesseran-view [path/to/tesseran]\n");
        return 2;
    }
    const std::string viewer = argv[1];
    char dirTemplate[] = "/tmp/tesseran-reader-bench-XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    const std::string art = dir + "/scene.ans", played = dir + "/played.txt";
    const std::string mebibyte = dir + "/mebibyte.ans";
    const std::string bytes = sceneArt(16u << 20);
    if (!writeFile(art, bytes) || !writeFile(mebibyte, bytes.substr(0, 1u << 20))) return 1;

    // What the viewer writes to a terminal, for cat to write; and, to show the
    // difference, what it writes to a pipe.
    std::string own;
    runOnPty({viewer, art}, &own);
    std::size_t piped = 0;
    {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            execl(viewer.c_str(), viewer.c_str(), art.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[1 << 16];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) piped += size_t(n);
        close(fds[0]);
        waitpid(pid, nullptr, 0);
    }
    if (!writeFile(played, own)) return 1;

    std::vector<double> viewMs, catMs, ratios;
    for (int i = 0; i < 11; ++i) {
        double viewRun = 0, catRun = 0;
        if (i % 2 == 0) {
            viewRun = runOnPty({viewer, art});
            catRun = runOnPty({"/bin/cat", played});
        } else {
            catRun = runOnPty({"/bin/cat", played});
            viewRun = runOnPty({viewer, art});
        }
        viewMs.push_back(viewRun);
        catMs.push_back(catRun);
        ratios.push_back(viewRun / catRun);
    }
    const double view = median(viewMs), cat = median(catMs);
    std::printf("tesseran-view, %zu MiB of art (%zu bytes out), through a pty: %.1f ms\n",
                bytes.size() >> 20, own.size(), view);
    std::printf("cat of what the viewer wrote to a pty, through a pty:      %.1f ms\n", cat);
    std::printf("(the viewer writes %zu bytes of the same art to a pipe)\n", piped);
    const double ratio = median(ratios);
    std::printf("viewer / cat: %.2f (target <= 1.20) %s\n", ratio, ratio <= 1.2 ? "ok" : "MISSED");

    std::vector<double> loadMs, openMs;
    for (int i = 0; i < 31; ++i) {
        auto start = Clock::now();
        const ScreenFile file = loadScreenFile(mebibyte, NO_SIZE_LIMIT);
        loadMs.push_back(msSince(start));
        if (!file.ok()) return 1;
        start = Clock::now();
        const DrawingFileCheck check = readDrawingFile(mebibyte, DrawingReading{});
        openMs.push_back(msSince(start));
        if (!check.refusal.empty() || !check.file.screen) return 1;
    }
    const double load = median(loadMs), opening = median(openMs);
    std::printf("opening a 1 MiB file (loadScreenFile): %.2f ms (target <= 10) %s\n", load,
                load <= 10 ? "ok" : "MISSED");
    std::printf("opening a 1 MiB file (readDrawingFile): %.2f ms (target <= 10) %s\n", opening,
                opening <= 10 ? "ok" : "MISSED");

    bool endToEndMet = true;
    if (argc > 2) {
        const std::string tiny = dir + "/tiny.ans";
        if (!writeFile(tiny, "\x1b[0;31mab")) return 1;
        std::vector<double> tinyMs, largeMs, extra;
        for (int i = 0; i < 9; ++i) {
            const double a = editorOpeningCpuMs(argv[2], tiny);
            const double b = editorOpeningCpuMs(argv[2], mebibyte);
            tinyMs.push_back(a);
            largeMs.push_back(b);
            extra.push_back(b - a);
        }
        const double added = median(extra);
        endToEndMet = added <= 10;
        std::printf("the editor's CPU from its start to the canvas after the title: %.2f ms with "
                    "a file of a few bytes, %.2f ms with 1 MiB\n",
                    median(tinyMs), median(largeMs));
        std::printf("opening a 1 MiB file, end to end (the CPU it adds): %.2f ms (target <= 10) "
                    "%s\n",
                    added, endToEndMet ? "ok" : "MISSED");
        std::remove(tiny.c_str());
    }

    std::remove(art.c_str());
    std::remove(played.c_str());
    std::remove(mebibyte.c_str());
    rmdir(dir.c_str());
    return ratio <= 1.2 && load <= 10 && opening <= 10 && endToEndMet ? 0 : 1;
}
