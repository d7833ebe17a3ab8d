/*
 * Plays a terminal from memory: input goes from queued chunks to a ready buffer and is read from
 * there, while output lands in public fields. Only waitInput moves a chunk across, so a program
 * must wait before it can read one. Quitting leaves by exception.
 */
#include "console/headless_terminal.h"

#include <algorithm>
#include <cstring>

void HeadlessTerminal::type(std::string_view bytes) {
    chunks_.emplace_back(bytes);
}

void HeadlessTerminal::typeNow(std::string_view bytes) {
    ready_.append(bytes);
}

std::size_t HeadlessTerminal::readInput(unsigned char* buf, std::size_t cap) {
    std::size_t n = std::min(cap, ready_.size());
    std::memcpy(buf, ready_.data(), n);
    // Bytes beyond cap stay at the front for the next read.
    ready_.erase(0, n);
    return n;
}

bool HeadlessTerminal::waitInput(int timeoutMs) {
    ++waits;
    // Runs before the check below, so bytes or a signal the callback adds end this same wait.
    if (onWait) onWait();
    // A signal noted wakes the wait, as the real terminal's signal pipe does.
    if (!ready_.empty() || endingSignalNoted != 0) return true;
    // A chunk stands for keys typed some time after the program went idle: later
    // than any time limit it waits with.
    if (timeoutMs >= 0) {
        // No real sleep: a 50 ms wait just adds 50.
        clockMs += timeoutMs;
        return false;
    }
    if (!chunks_.empty()) {
        // ready_ is empty here, so the assignment loses no unread bytes.
        ready_ = std::move(chunks_.front());
        chunks_.pop_front();
        ++chunksReleased;
        return true;
    }
    throw ScriptEnd{};
}

void HeadlessTerminal::present(const PageCells& page, const CursorView& view) {
    ++presents;
    frame = page;
    cursor = view;
    message.clear();
}

void HeadlessTerminal::showMessage(std::string_view text) {
    message = text;
}

void HeadlessTerminal::quit(int status) {
    quitCalled = true;
    throw ProgramQuit{status};
}

void HeadlessTerminal::endBySignal(int sig, std::string_view text) {
    quitCalled = true;
    farewell = text;
    // Signal 15 gives status 143.
    throw ProgramQuit{128 + sig};
}

// Rows count from 1, so row 2 starts at cell SCREEN_COLS.
std::string HeadlessTerminal::rowText(int row) const {
    std::string text;
    for (int c = 0; c < SCREEN_COLS; ++c)
        text.push_back(char(frame[(row - 1) * SCREEN_COLS + c].ch));
    return text;
}

std::string_view keys::F(int n) {
    static constexpr std::string_view seq[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                               "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                               "\x1b[20~", "\x1b[21~"};
    // n must be 1-10; F(5) takes seq[4].
    return seq[n - 1];
}
