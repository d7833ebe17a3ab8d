#include "export/scene_ansi.h"

#include <algorithm>

#include "export/ansi_codes.h"

namespace {

constexpr uint8_t BLANK = 32;
const ScreenCell DEFAULT_BLANK = {BLANK, 7, 0, false};

// The colours of a cell as written: the cell's own, for a never-written one the
// defaults.
struct Colours {
    int fg = 7; // 0-15
    int bg = 0; // 0-7
    bool blink = false;
    bool operator==(const Colours&) const = default;
};

Colours coloursOf(const ScreenCell& c) {
    if (!c.written()) return {};
    return {c.fg & 15, c.bg & 7, c.blink};
}

// The glyph a cell is written as: a code every reader acts on is a blank.
uint8_t writtenGlyph(const ScreenCell& c) {
    if (!c.written() || isSceneControlCode(c.glyph)) return BLANK;
    return c.glyph;
}

// A cell the file may leave out: it reads back as what it is written as.
bool isDefaultBlank(const ScreenCell& c) {
    return writtenGlyph(c) == BLANK && coloursOf(c) == coloursOf(DEFAULT_BLANK);
}

// Anything drawn, a code that is written as a blank among it.
bool holdsAnything(const ScreenCell& c) {
    return c.written() && !(c.glyph == BLANK && coloursOf(c) == coloursOf(DEFAULT_BLANK));
}

class SceneWriter {
  public:
    explicit SceneWriter(std::string& out) : out_(out) { out_ += "\x1b[0m"; }

    void cell(const ScreenCell& c) {
        setColours(coloursOf(c));
        out_ += char(writtenGlyph(c));
    }

    void lineBreak() {
        if (now_.bg != 0) reset();
        out_ += "\r\n";
    }

    // The rest of the row, erased in the default background.
    void eraseRest() {
        if (now_.bg != 0) reset();
        out_ += "\x1b[K";
    }

    void end() {
        if (!(now_ == Colours{})) reset();
    }

  private:
    void reset() {
        out_ += "\x1b[0m";
        now_ = {};
    }

    void setColours(const Colours& want) {
        if (want == now_) return;
        std::string codes;
        auto add = [&codes](const std::string& code) {
            codes += (codes.empty() ? "" : ";") + code;
        };
        // Bold and blink go off only with a reset, which takes every code back.
        if ((now_.fg >= 8 && want.fg < 8) || (now_.blink && !want.blink)) {
            add("0");
            now_ = {};
        }
        if (want.fg >= 8 && now_.fg < 8) add("1");
        if (want.blink && !now_.blink) add("5");
        if ((want.fg & 7) != (now_.fg & 7))
            add('3' + std::to_string(ANSI_COLOUR_DIGIT[size_t(want.fg & 7)]));
        if (want.bg != now_.bg) add('4' + std::to_string(ANSI_COLOUR_DIGIT[size_t(want.bg)]));
        out_ += "\x1b[" + codes + 'm';
        now_ = want;
    }

    std::string& out_;
    Colours now_;
};

// The last column of a row that must be written, 0 for a row of default blanks.
int lastWrittenColumn(const SceneCells& cells, int row) {
    for (int col = SCENE_COLS; col >= 1; --col) {
        if (!isDefaultBlank(cells.cell(row, col))) return col;
    }
    return 0;
}

bool rowHoldsAnything(const SceneCells& cells, int row) {
    for (int col = 1; col <= SCENE_COLS; ++col) {
        if (holdsAnything(cells.cell(row, col))) return true;
    }
    return false;
}

int controlCodesIn(const SceneCells& cells, int row) {
    int codes = 0;
    for (int col = 1; col <= SCENE_COLS; ++col) {
        const ScreenCell c = cells.cell(row, col);
        if (c.written() && isSceneControlCode(c.glyph)) ++codes;
    }
    return codes;
}

} // namespace

ShadowSceneCells::ShadowSceneCells(const ShadowCanvas& shadow, int ownRows)
    : shadow_(shadow), rows_(shadow.rows()) {
    const int own = std::clamp(ownRows, 1, rows_);
    while (rows_ > own && !rowHoldsAnything(*this, rows_)) --rows_;
}

ScreenCell ShadowSceneCells::cell(int row, int col) const {
    const CanvasCell& c = shadow_.cell(row, col);
    // A cell never typed on shows the background Ctrl+B gave the screen: here it is
    // a blank of that background, as no file-wide colour exists in this format.
    if (c.glyph == 0 && (c.bg & 7) != 0) return {BLANK, 7, uint8_t(c.bg & 7), false};
    return {c.glyph, uint8_t(c.fg & 15), uint8_t(c.bg & 7), c.blink == 1};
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
        if (afterFullRow && last < SCENE_COLS && coloursOf(cells.cell(row, 1)).bg != 0)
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
