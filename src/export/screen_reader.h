// Reads screen files, ours and ANSI art from elsewhere, as a stream of cell writes
// for the canvas. Bytes come in chunks of any size; the reader keeps no more than
// one screen's worth of state (the rendition, the cursor, which cells are written,
// and the header's text), whatever the length of the file.
//
// Our own files (as exportBytes writes them) are read exactly: the header's reset
// and whole-screen colours become the prefix, and in a cell record (a cursor
// position, then a rendition of the record's form "4b;3f", "4b;1;3f", either with
// ";5") the byte after the rendition is the cell's glyph whatever its value, so the
// codes 7-13, 26 and 27 of a drawing stay glyphs. A byte 26 anywhere else ends the
// picture; what follows it (a SAUCE record) is not read.
//
// Everything else is read as an 80-column ANSI terminal that never scrolls would
// show it: code page 437 bytes as glyphs; CR, LF (to column 1 of the next row), Tab
// (to the next multiple of 8), wrap after column 80; cursor position (H, f), moves
// (A-D), save and restore (s, u), erase display and line (J, K; ESC[2J also homes
// the cursor, as the PC's ANSI driver does); renditions 0, 1, 5, 7, 22, 25, 27,
// 30-37, 39, 40-47, 49, 90-97 and 100-107. What cannot be shown is skipped and
// counted in LeftOut.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/state.h"

// One cell the file prints, in the editor's numbers.
struct CellWrite {
    int row;       // 1-23
    int col;       // 1-80
    uint8_t glyph; // 1-255 (a NUL byte prints as the blank 32)
    int fg;        // 0-15
    int bg;        // 0-7
    bool blink;
    bool operator==(const CellWrite&) const = default;
};

// What the file held that the canvas cannot show. Every count saturates.
struct LeftOut {
    int rowsBelow = 0;         // rows below row 23 that were printed on
    int columnsBeyond = 0;     // columns beyond 80 that were printed on
    int unknownSequences = 0;  // escape sequences skipped whole, renditions with a code
                               // the editor has not (underline, 256 colours) among them
    int brightBackgrounds = 0; // cells printed on a bright background (100-107), shown
                               // on the same colour in its normal form (104 as 44)
    bool any() const { return rowsBelow || columnsBeyond || unknownSequences || brightBackgrounds; }
    bool operator==(const LeftOut&) const = default;
};

// Where the cells go: the editor's loader writes each through the canvas's write
// operation; the viewer and loadScreen keep them in a grid.
class ScreenSink {
  public:
    virtual ~ScreenSink() = default;
    // Once, before any cell: the header as the editor keeps it in ansiResetPrefix
    // (ESC "[0" and the whole-screen colour codes, e.g. "\x1b[0;44"), or ESC "[0"
    // for a file without our header.
    virtual void header(const std::string& prefix) = 0;
    virtual void writeCell(const CellWrite& cell) = 0;
    // An erase took a cell written earlier back to never written: it shows the
    // screen's background, as the header's erase left it.
    virtual void eraseCell(int row, int col) = 0;
};

// The background a prefix gives the whole screen, 0-7, or -1 when it sets none.
int prefixBackground(std::string_view prefix);

class ScreenReader {
  public:
    explicit ScreenReader(ScreenSink& sink) : sink_(sink) {}

    // Any split of the bytes into chunks gives the same cells.
    void feed(std::string_view bytes);
    // The end of the input: a sequence cut short is counted as skipped, and the
    // header is given if nothing gave it yet.
    void finish();
    // The end mark was read: further bytes are ignored, so a caller may stop.
    bool ended() const { return state_ == State::Ended; }
    const LeftOut& leftOut() const { return leftOut_; }

  private:
    enum class State {
        Text,
        Escape,            // after ESC
        EscapeTail,        // ESC and intermediates: up to a final byte
        Control,           // ESC [ and its parameters
        String,            // ESC ] P X ^ _ : up to BEL or ESC backslash
        StringEscape,      // ESC inside a string
        RecordGlyph,       // the next byte is a record's glyph
        RecordGlyphEscape, // the glyph was ESC, unless a sequence follows
        Ended,
    };
    struct Rendition {
        int fg = 7; // 0-7
        int bg = 0; // 0-7
        bool bold = false, brightFg = false, brightBg = false;
        bool blink = false, reverse = false;
    };

    void take(uint8_t byte);
    void takeText(uint8_t byte);
    void takeEscape(uint8_t byte);
    void takeControl(uint8_t byte);
    void takeString(uint8_t byte);
    void startControl();
    void endParameter();
    void applyRenditionCode(int code);
    void runControl(uint8_t final);
    void runRendition();
    void runErase(uint8_t final, int mode);
    void skipSequence();
    void print(uint8_t glyph);
    void putCell(int row, int col, uint8_t glyph);
    void eraseRange(int row, int fromCol, int toCol);
    void giveHeader(const std::string& prefix);
    int parameter(int index, int byDefault) const;

    ScreenSink& sink_;
    State state_ = State::Text;
    LeftOut leftOut_;

    // The cursor; rows below 23 and columns beyond 80 are tracked, not shown.
    int row_ = 1, col_ = 1;
    bool wrapPending_ = false; // printed in column 80: the next glyph starts a row
    int savedRow_ = 1, savedCol_ = 1;
    Rendition rendition_;
    int screenBg_ = 0; // what the cells an erase leaves unwritten show
    std::bitset<CANVAS_ROWS * CANVAS_COLS> written_;

    // The control sequence being read.
    static constexpr int KEPT_PARAMETERS = 4;
    int parameters_[KEPT_PARAMETERS] = {};
    int parameterCount_ = 0;
    int current_ = 0;
    bool currentHasDigits_ = false;
    bool unusual_ = false;       // private markers, sub-parameters or intermediates
    bool renditionBad_ = false;  // a code the editor cannot show
    Rendition pending_;          // the rendition as the sequence's codes leave it
    bool afterPosition_ = false; // the last thing read was a cursor position (H)

    // The header: the first bytes of the file, a rendition of whole-screen colour
    // codes followed at once by ESC[2J.
    enum class Header { Unread, Reading, Read, Given } header_ = Header::Unread;
    bool headerCodesOk_ = true;
    std::string headerText_;
};
