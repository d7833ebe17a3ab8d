// tesseran-view: plays a screen file on a UTF-8 terminal.
//
// The terminal takes the output more slowly than the file is read, so a thread of
// its own writes it: reading the next part of the file goes on while the last
// part is on its way, and the whole takes about what writing alone takes. A few
// chunks wait at most, so memory stays small whatever the file's size.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/io_result.h"
#include "viewer/terminal_colours.h"
#include "viewer/view_cli.h"

namespace {

class OutputThread {
  public:
    OutputThread() : thread_([this] { run(); }) {}
    ~OutputThread() { finish(); }

    void write(std::string_view bytes) {
        std::unique_lock lock(mutex_);
        roomFreed_.wait(lock, [this] { return chunks_.size() < MAX_WAITING; });
        chunks_.emplace_back(bytes);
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
        }
    }

    std::mutex mutex_;
    std::condition_variable chunkAdded_, roomFreed_;
    std::deque<std::string> chunks_;
    bool done_ = false;
    IoResult result_ = IoResult::success();
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv) {
    OutputThread output;
    const ViewerRun run =
        runViewer(std::vector<std::string>(argv + 1, argv + argc), terminalColours(),
                  [&output](std::string_view bytes) { output.write(bytes); });
    if (!run.out.empty()) output.write(run.out);
    std::string warning;
    const IoResult written =
        run.vgaPalette ? (output.finish(), playInVgaPalette(run.out, warning)) : output.finish();
    writeAll(STDERR_FILENO, run.err);
    if (!warning.empty())
        writeAll(STDERR_FILENO, "tesseran-view: --vga-palette: " + warning + "\n");
    if (!written) {
        writeAll(STDERR_FILENO,
                 "tesseran-view: cannot write to standard output: " + written.message() + "\n");
        return 1;
    }
    return run.status;
}
