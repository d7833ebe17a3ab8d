/*
 * Turns a grid of cells into terminal text row by row. The writer remembers the style its output
 * has left the terminal in, so cells, line breaks and the end must reach it in output order. Only
 * the finished bytes can show whether a byte order mark is needed.
 */
#include "format/utf8_text.h"

#include <algorithm>

#include "console/cp437.h"
#include "format/scene_rendition.h"

namespace {

class TextWriter {
  public:
    explicit TextWriter(Utf8Text& out) : out_(out) {}

    void cell(const CanvasCell& c) {
        setColours(sceneColoursOf(c));
        appendUtf8(out_.bytes, cp437ToUnicode(writtenGlyph(c)));
    }

    void lineBreak() {
        if (now_.bg() != 0) reset();
        out_.bytes += "\r\n";
    }

    void end() {
        if (!(now_ == Style{})) reset();
    }

  private:
    void reset() {
        out_.bytes += "\x1b[0m";
        now_ = {};
    }

    // A first code string of "31" goes out as "0;31"; later ones hold only the change from now_.
    void setColours(const Style& want) {
        std::string codes = renditionCodes(now_, want);
        if (codes.empty()) return;
        if (!started_ && codes[0] != '0') codes.insert(0, "0;");
        started_ = true;
        out_.bytes += "\x1b[" + codes + 'm';
    }

    Utf8Text& out_;
    Style now_;
    bool started_ = false; // a rendition was written
};

} // namespace

Utf8Text utf8TextBytes(const SceneCells& cells) {
    Utf8Text text;
    TextWriter writer(text);
    // Stops at 0 for a blank drawing, which then comes out as the byte order mark alone.
    int lastRow = cells.rows();
    while (lastRow >= 1 && lastWrittenColumn(cells, lastRow) == 0) --lastRow;
    for (int row = 1; row <= lastRow; ++row) {
        const int last = lastWrittenColumn(cells, row);
        for (int col = 1; col <= last; ++col) writer.cell(cells.cell(row, col));
        text.blankedControls += controlCodesIn(cells, row);
        writer.lineBreak();
    }
    writer.end();
    const bool asciiAlone = std::none_of(text.bytes.begin(), text.bytes.end(),
                                         [](char ch) { return uint8_t(ch) >= 0x80; });
    if (asciiAlone) text.bytes.insert(0, "\xEF\xBB\xBF");
    return text;
}
