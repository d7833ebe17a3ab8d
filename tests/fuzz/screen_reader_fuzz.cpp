// libFuzzer target for the screen reader the editor opens files with: no input may
// crash it; the header comes once, before any cell; cells stay on the canvas and in
// the editor's colours; and any split into chunks reads the same as the whole, and
// as a byte at a time (where no sequence is ever read in one pass).
// The first byte chooses the chunk size and the reading (its high bit: xterm's),
// the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/load_screen.h"

namespace {

// Checks every call on its own terms, and keeps the cells like loadScreen.
class CheckingSink : public LoadedScreenSink {
  public:
    explicit CheckingSink(LoadedScreen& screen) : LoadedScreenSink(screen) {}
    void header(const std::string& prefix) override {
        if (headerGiven_ || prefix.rfind("\x1b[0", 0) != 0) std::abort();
        headerGiven_ = true;
        LoadedScreenSink::header(prefix);
    }
    void writeSpan(int row, int col, std::string_view glyphs, Style c) override {
        if (!headerGiven_ || glyphs.empty() || !onCanvas(row, col) ||
            !onCanvas(row, col + int(glyphs.size()) - 1) || glyphs.find('\0') != glyphs.npos ||
            c.fg() > 15 || c.bg() > 7)
            std::abort();
        LoadedScreenSink::writeSpan(row, col, glyphs, c);
    }
    void eraseSpan(int row, int fromCol, int toCol) override {
        if (!headerGiven_ || fromCol > toCol || !onCanvas(row, fromCol) || !onCanvas(row, toCol))
            std::abort();
        LoadedScreenSink::eraseSpan(row, fromCol, toCol);
    }
    bool headerGiven_ = false;

  private:
    static bool onCanvas(int row, int col) {
        return row >= 1 && row <= TALL_ROWS_MAX && col >= 1 && col <= CANVAS_COLS;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t chunk = 1 + data[0] % 17;
    const WrapMode wrap = data[0] & 0x80 ? WrapMode::Vt : WrapMode::Dos;
    const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);

    LoadedScreen chunked;
    CheckingSink sink(chunked);
    ScreenReader reader(sink, canvasReading(wrap));
    for (size_t at = 0; at < in.size(); at += chunk) reader.feed(in.substr(at, chunk));
    reader.finish();
    if (!sink.headerGiven_) std::abort();
    chunked.leftOut = canvasLeftOut(reader);

    const LoadedScreen whole = loadScreen(in, wrap);
    if (!(whole == chunked)) std::abort();

    LoadedScreen byByte;
    LoadedScreenSink byteSink(byByte);
    ScreenReader byteReader(byteSink, canvasReading(wrap));
    for (const char byte : in) byteReader.feed(std::string_view(&byte, 1));
    byteReader.finish();
    byByte.leftOut = canvasLeftOut(byteReader);
    if (!(whole == byByte)) std::abort();
    return 0;
}
