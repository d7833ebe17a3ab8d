#include "viewer/paced_play.h"

#include <algorithm>
#include <charconv>

namespace {

// Draws every cell the reader gives at once, in the viewer's own codes.
class PlaySink : public ScreenSink {
  public:
    PlaySink(std::string& out, TerminalColours colours) : out_(out), colours_(colours) {}
    void header(const std::string& prefix) override {
        appendPlayHeader(out_, prefix);
        screenBg_ = std::max(0, prefixBackground(prefix));
    }
    void writeCell(const CellWrite& c) override {
        appendPlayCell(out_, c.row, c.col, {c.glyph, uint8_t(c.fg), uint8_t(c.bg), c.blink},
                       colours_);
    }
    // An erased cell shows the screen's background again.
    void eraseCell(int row, int col) override {
        appendPlayCell(out_, row, col, {' ', 7, uint8_t(screenBg_), false}, colours_);
    }

  private:
    std::string& out_;
    TerminalColours colours_;
    int screenBg_ = 0;
};

} // namespace

std::optional<int> baudNamed(std::string_view text) {
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < MIN_BAUD || value > MAX_BAUD) return std::nullopt;
    return value;
}

std::vector<PlayStep> pacedPlay(std::string_view file, int baud, TerminalColours colours) {
    const size_t slice = std::max<size_t>(1, size_t(baud) / 10 / 100);
    std::vector<PlayStep> steps;
    std::string out;
    PlaySink sink(out, colours);
    ScreenReader reader(sink);
    size_t at = 0;
    while (at < file.size() && !reader.ended()) {
        // Byte by byte, so that the time ends with the end mark.
        for (const size_t end = std::min(at + slice, file.size()); at < end && !reader.ended();)
            reader.feed(file.substr(at++, 1));
        if (!out.empty()) steps.push_back({at, std::move(out)});
        out.clear();
    }
    reader.finish();
    out += PLAYBACK_TAIL;
    steps.push_back({at, std::move(out)});
    return steps;
}
