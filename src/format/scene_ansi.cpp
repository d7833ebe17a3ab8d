#include "format/scene_ansi.h"

#include <algorithm>
#include <cassert>

#include "format/ansi_codes.h"
#include "format/scene_rendition.h"

namespace {

constexpr uint8_t BLANK = 32;
const CanvasCell DEFAULT_BLANK = {BLANK, {}};

class SceneWriter {
  public:
    explicit SceneWriter(std::string& out) : out_(out) { out_ += "\x1b[0m"; }

    void cell(const CanvasCell& c) {
        setColours(sceneColoursOf(c));
        out_ += char(writtenGlyph(c));
    }

    void lineBreak() {
        if (now_.bg() != 0) reset();
        out_ += "\r\n";
    }

    // The rest of the row, erased in the default background.
    void eraseRest() {
        if (now_.bg() != 0) reset();
        out_ += "\x1b[K";
    }

    void end() {
        if (!(now_ == Style{})) reset();
    }

  private:
    void reset() {
        out_ += "\x1b[0m";
        now_ = {};
    }

    void setColours(const Style& want) {
        const std::string codes = renditionCodes(now_, want);
        if (!codes.empty()) out_ += "\x1b[" + codes + 'm';
    }

    std::string& out_;
    Style now_;
};

bool rowHoldsAnything(const SceneCells& cells, int row) {
    for (int col = 1; col <= SCENE_COLS; ++col) {
        if (holdsAnything(cells.cell(row, col))) return true;
    }
    return false;
}

} // namespace

SceneCells::SceneCells(const CellGrid& grid, int ownRows) : grid_(grid), rows_(grid.rows()) {
    assert(grid.cols() == SCENE_COLS);
    const int own = std::clamp(ownRows, 1, rows_);
    while (rows_ > own && !rowHoldsAnything(*this, rows_)) --rows_;
}

CanvasCell SceneCells::cell(int row, int col) const {
    const CanvasCell& c = grid_.cell(row, col);
    // A cell never typed on shows the background Ctrl+B gave the screen.
    if (!c.written() && c.style.bg() != 0) return {BLANK, {7, c.style.bg(), false}};
    return c;
}

int lastWrittenColumn(const SceneCells& cells, int row) {
    for (int col = SCENE_COLS; col >= 1; --col) {
        if (!isDefaultBlank(cells.cell(row, col))) return col;
    }
    return 0;
}

int controlCodesIn(const SceneCells& cells, int row) {
    int codes = 0;
    for (int col = 1; col <= SCENE_COLS; ++col) {
        const CanvasCell c = cells.cell(row, col);
        if (c.written() && isSceneControlCode(c.glyph)) ++codes;
    }
    return codes;
}

bool isSceneControlCode(uint8_t glyph) {
    return glyph == 9 || glyph == 10 || glyph == 13 || glyph == 26 || glyph == 27;
}

SceneAnsi sceneAnsiBytes(const SceneCells& cells, const Sauce& sauce, bool clearIce) {
    SceneAnsi file;
    SceneWriter writer(file.bytes);
    bool afterFullRow = false;
    for (int row = 1; row <= cells.rows(); ++row) {
        const int last = lastWrittenColumn(cells, row);
        // The row after a full one starts with a glyph, as xterm wraps only when
        // one comes; so does the last row, as a renderer draws a row only once a
        // glyph stands on it.
        if (last == 0 && (afterFullRow || row == cells.rows())) writer.cell(DEFAULT_BLANK);
        for (int col = 1; col <= last; ++col) writer.cell(cells.cell(row, col));
        file.blankedControls += controlCodesIn(cells, row);
        // That wrap scrolls at the foot of the screen while the first cell's
        // background is set, and the terminal fills the new line with it: the rest
        // of a row that ends short is erased again.
        if (afterFullRow && last < SCENE_COLS && sceneColoursOf(cells.cell(row, 1)).bg() != 0)
            writer.eraseRest();
        afterFullRow = last == SCENE_COLS;
        if (!afterFullRow) writer.lineBreak();
    }
    writer.end();
    const uint32_t dataSize = uint32_t(file.bytes.size());
    file.bytes += char(END_MARK);
    file.bytes += sauceBytes(sauce, {dataSize, cells.rows(), clearIce});
    return file;
}
