#include "viewer/paced_play.h"

#include <algorithm>
#include <charconv>

void PlaySink::header(const std::string& prefix) {
    appendPlayHeader(out_, prefix);
    screenBg_ = std::max(0, prefixBackground(prefix));
}

void PlaySink::writeCell(const CellWrite& c) {
    appendPlayCell(out_, c.row, c.col, {c.glyph, uint8_t(c.fg), uint8_t(c.bg), c.blink}, colours_);
}

// An erased cell shows the screen's background again.
void PlaySink::eraseCell(int row, int col) {
    appendPlayCell(out_, row, col, {' ', 7, uint8_t(screenBg_), false}, colours_);
}

std::optional<int> baudNamed(std::string_view text) {
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < MIN_BAUD || value > MAX_BAUD) return std::nullopt;
    return value;
}

PacedPlayer::PacedPlayer(std::string_view file, int baud, TerminalColours colours)
    : file_(file), slice_(std::max<size_t>(1, size_t(baud) / 10 / 100)), sink_(out_, colours),
      reader_(sink_) {}

std::optional<PlayStep> PacedPlayer::next() {
    while (!done_) {
        if (at_ == file_.size() || reader_.ended()) {
            reader_.finish();
            out_ += PLAYBACK_TAIL;
            done_ = true;
        } else {
            // Byte by byte, so that the time ends with the end mark.
            for (const size_t end = std::min(at_ + slice_, file_.size());
                 at_ < end && !reader_.ended();)
                reader_.feed(file_.substr(at_++, 1));
        }
        if (!out_.empty()) {
            PlayStep step{at_, std::move(out_)};
            out_.clear();
            return step;
        }
    }
    return std::nullopt;
}

std::vector<PlayStep> pacedPlay(std::string_view file, int baud, TerminalColours colours) {
    PacedPlayer player(file, baud, colours);
    std::vector<PlayStep> steps;
    while (std::optional<PlayStep> step = player.next()) steps.push_back(std::move(*step));
    return steps;
}
