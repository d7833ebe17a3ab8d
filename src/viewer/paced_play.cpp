#include "viewer/paced_play.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

void appendMove(std::string& out, int count, char final) {
    if (count > 0) out += "\x1b[" + std::to_string(count) + final;
}

} // namespace

void PacedScreen::header(const std::string& prefix) {
    screenRendition_ = screenRenditionOf(prefix);
    out_ += screenRendition_ + "\x1b[2J";
}

template <typename Draw> void PacedScreen::drawAt(int row, int col, Draw draw) {
    if (row > lowest_) {
        // Line feeds scroll the screen; the lines they bring in take its background.
        if (!tall()) out_ += "\x1b[23;1H";
        for (; lowest_ < row; ++lowest_) out_ += screenRendition_ + "\r\n";
    }
    if (!tall()) {
        out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
        draw();
        return;
    }
    const int up = lowest_ - row;
    if (up >= CANVAS_ROWS) return;
    out_ += '\r';
    appendMove(out_, up, 'A');
    appendMove(out_, col - 1, 'C');
    draw();
    appendMove(out_, up, 'B');
}

// Fed a byte at a time, the reader gives a cell at a time: the bytes sent do not
// depend on how the file is cut into steps.
void PacedScreen::writeSpan(int row, int col, std::string_view glyphs, Style colour) {
    drawAt(row, col, [&] { appendCells(out_, glyphs, colour, colours_); });
}

// Erased cells show the screen's background again.
void PacedScreen::eraseSpan(int row, int fromCol, int toCol) {
    drawAt(row, fromCol, [&] {
        out_ += screenRendition_;
        out_.append(size_t(toCol - fromCol + 1), ' ');
        out_ += "\x1b[0m";
    });
}

std::optional<int> baudNamed(std::string_view text) {
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < MIN_BAUD || value > MAX_BAUD) return std::nullopt;
    return value;
}

PacedPlayer::PacedPlayer(std::string_view file, int baud, WrapMode wrap, TerminalColours colours)
    : file_(file), slice_(std::max<size_t>(1, size_t(baud) / 10 / 100)), screen_(out_, colours),
      reader_(screen_, {TALL_ROWS_MAX, wrap, true}) {}

std::optional<PlayStep> PacedPlayer::next() {
    while (!done_) {
        if (at_ == file_.size() || reader_.ended()) {
            reader_.finish();
            out_ += screen_.tail();
            done_ = true;
        } else {
            // Byte by byte, so that the time ends with the end mark.
            for (const size_t end = std::min(at_ + slice_, file_.size());
                 at_ < end && !reader_.ended();)
                reader_.feed(file_.substr(at_++, 1));
        }
        if (!out_.empty()) return PlayStep{at_, std::exchange(out_, {})};
    }
    return std::nullopt;
}

std::vector<PlayStep> pacedPlay(std::string_view file, int baud, TerminalColours colours,
                                WrapMode wrap) {
    PacedPlayer player(file, baud, wrap, colours);
    std::vector<PlayStep> steps;
    while (std::optional<PlayStep> step = player.next()) steps.push_back(std::move(*step));
    return steps;
}
