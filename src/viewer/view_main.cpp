// tesseran-view: plays a screen file on a UTF-8 terminal.
//
// The terminal takes the output more slowly than the file is read, so a thread of
// its own writes it: reading the next part of the file goes on while the last
// part is on its way, and the whole takes about what writing alone takes. A few
// chunks wait at most, so memory stays small whatever the file's size. A paced
// playback (--baud) is written here in its own time instead.
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/io_result.h"
#include "viewer/paced_write.h"
#include "viewer/terminal_colours.h"
#include "viewer/view_cli.h"

namespace {

class OutputThread {
  public:
    OutputThread() : thread_([this] { run(); }) {}
    ~OutputThread() { finish(); }

    void write(std::string_view bytes) {
        std::string chunk = takeSpare();
        chunk.assign(bytes);
        std::unique_lock lock(mutex_);
        roomFreed_.wait(lock, [this] { return chunks_.size() < MAX_WAITING; });
        chunks_.push_back(std::move(chunk));
        chunkAdded_.notify_one();
    }
    // Waits until everything is written; the first failure, if any.
    IoResult finish() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        chunkAdded_.notify_one();
        if (thread_.joinable()) thread_.join();
        return result_;
    }

  private:
    static constexpr size_t MAX_WAITING = 4;

    // A chunk's buffer once written, for the next chunk: memory that is already the
    // process's, where a new buffer of this size would be new pages each time.
    std::string takeSpare() {
        std::lock_guard lock(mutex_);
        if (spare_.empty()) return {};
        std::string chunk = std::move(spare_.back());
        spare_.pop_back();
        return chunk;
    }

    void run() {
        for (;;) {
            std::string chunk;
            {
                std::unique_lock lock(mutex_);
                chunkAdded_.wait(lock, [this] { return !chunks_.empty() || done_; });
                if (chunks_.empty()) return;
                chunk = std::move(chunks_.front());
                chunks_.pop_front();
            }
            roomFreed_.notify_one();
            // After a failure the rest is dropped, not written.
            if (result_) result_ = writeAll(STDOUT_FILENO, chunk);
            chunk.clear();
            std::lock_guard lock(mutex_);
            if (spare_.size() <= MAX_WAITING) spare_.push_back(std::move(chunk));
        }
    }

    std::mutex mutex_;
    std::condition_variable chunkAdded_, roomFreed_;
    std::deque<std::string> chunks_;
    std::vector<std::string> spare_;
    bool done_ = false;
    IoResult result_ = IoResult::success();
    std::thread thread_;
};

volatile std::sig_atomic_t stopRequested = 0;

void noteStop(int) {
    stopRequested = 1;
}

// Ctrl+C (and a hang-up or termination) ends a paced playback between two steps,
// so the playback can reset the attributes before the program ends. No
// SA_RESTART: the wait for the next step ends at once.
void catchStops() {
    struct sigaction sa {};
    sa.sa_handler = noteStop;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr); // keep nohup's
    }
}

PacedOutcome playPaced(const ViewerRun& run, TerminalColours colours) {
    catchStops();
    PacedPlayer player(run.pacedFile, run.baud, run.wrap, colours);
    return writePaced(STDOUT_FILENO, player, run.baud, stopRequested);
}

} // namespace

int main(int argc, char** argv) {
    OutputThread output;
    const TerminalColours colours = terminalColours();
    const ViewerRun run = runViewer(std::vector<std::string>(argv + 1, argv + argc), colours,
                                    [&output](std::string_view bytes) { output.write(bytes); });
    // The VGA palette's picture goes out once, after the palette is changed.
    if (!run.out.empty() && !run.vgaPalette) output.write(run.out);
    std::string warning;
    PacedOutcome paced;
    IoResult written = output.finish();
    if (run.vgaPalette) written = playInVgaPalette(run.out, warning);
    if (run.baud > 0) {
        paced = playPaced(run, colours);
        written = paced.io;
    }
    writeAll(STDERR_FILENO, run.err);
    if (!warning.empty())
        writeAll(STDERR_FILENO, "tesseran-view: --vga-palette: " + warning + "\n");
    if (!written) {
        writeAll(STDERR_FILENO,
                 "tesseran-view: cannot write to standard output: " + written.message() + "\n");
        return 1;
    }
    return paced.stopped ? 130 : run.status;
}
