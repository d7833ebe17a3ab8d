// Reads screen files, ours and ANSI art from elsewhere, as a stream of cell spans
// for a sink. Bytes come in chunks of any size; the reader keeps no more than its
// cursor, the rendition, the span being printed and the header's text, whatever
// the length of the file; which cells are written is the sink's to know.
//
// Our own files (as exportBytes writes them) are read exactly: the header's reset
// and whole-screen colours become the prefix, and a cell record (a cursor position,
// a rendition of the record's form "4b;3f", "4b;1;3f", either with ";5", one byte,
// ESC[0m) gives its byte as the cell's glyph whatever its value, so the codes 9, 10,
// 13, 26 and 27 of a drawing stay glyphs. Outside that shape only Tab, LF, CR, ESC
// and 26 act; every other byte is drawn as its glyph, as the PC's console does.
// Byte 26 ends the picture; what follows it is counted (AfterEnd), not read.
//
// Everything else is read as the 80-column terminal the art was drawn for: code
// page 437 bytes as glyphs; CR, LF (to column 1 of the next row), Tab (to the next
// multiple of 8); the wrap after column 80 as WrapMode says; cursor position (H,
// f), moves (A-D) and save and restore (s, u), all stopping at column 1 and 80 and
// at row 1; erase display and line (J, K; ESC[2J also homes the cursor, as the
// PC's ANSI driver does); renditions 0, 1, 5, 7, 22, 25, 27, 30-37, 39, 40-47, 49,
// 90-97, 100-107, the 256-colour and 24-bit forms (38;5;N, 48;5;N, 38;2;R;G;B,
// 48;2;R;G;B, ESC[0;R;G;Bt for the background and ESC[1;R;G;Bt for the
// foreground) as the nearest colour the editor has. Rows are those of the file
// (row 40 is the drawing's row 40); what is printed below the row limit, after
// line feeds, the wrap, positions or moves, is counted, not given (unless the
// options say otherwise). What cannot be shown is skipped and counted in LeftOut.
//
// The two readings differ beyond the wrap. The DOS reading is the PC's ANSI
// driver's, as ansilove reads the scene's files: an ESC not followed by [ is
// dropped and the byte after it read as it stands; reverse swaps the colours and
// leaves the intensity with the foreground (bold reversed is dark grey on grey);
// bold after an exact colour makes the foreground a palette colour again. The
// xterm reading skips an ESC form a terminal knows whole (a string up to its
// end) and counts it; reverse swaps the colours as they are; an exact colour
// stays through bold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cell/grid.h"
#include "cell/style.h"

// Where printing column 80 leaves the cursor, and with it the terminal whose
// reading of the rest the reader follows (see above).
enum class WrapMode {
    Dos, // at column 1 of the next row at once, as the PC's console (code page 437 art)
    Vt,  // at column 80 until the next glyph comes, as xterm (UTF-8 art)
};

// "--wrap dos", "--wrap vt" or "--wrap=MODE" on a command line: true when arg is
// one (next is the argument after it, or null; index steps over it when taken).
bool wrapOption(std::string_view arg, const char* next, int& index, WrapMode& mode);

// The tallest drawing; the viewer reads without a limit.
inline constexpr int TALL_ROWS_MAX = 5000;
inline constexpr int UNLIMITED_ROWS = 1 << 24;

struct ReaderOptions {
    int rowLimit = CANVAS_ROWS; // the last row the sink is given
    WrapMode wrap = WrapMode::Dos;
    // The viewer's: rows that line feeds and the wrap reach past the limit are given
    // too, as a terminal scrolls on, and positions and moves stop at the limit, as
    // at a terminal's last row; an erase of the display reaches the last rowLimit
    // rows printed on.
    bool rowsPastLimit = false;
};

// What came after the end mark: a SAUCE record (the last 128 bytes start with
// "SAUCE00"; a COMNT block before it belongs to it) and any other bytes. The
// editor cuts a file's record off before reading it (a record without the end
// mark before it is the record all the same) and sets sauce itself.
struct AfterEnd {
    bool sauce = false;
    uint64_t otherBytes = 0;
    bool operator==(const AfterEnd&) const = default;
};

// What the file held that the sink was not given as it stands. Every count saturates.
struct LeftOut {
    int rowsBelow = 0;           // rows below the row limit that were printed on
    int unknownSequences = 0;    // escape sequences skipped whole, renditions with a code
                                 // the editor has not (underline) among them
    int brightBackgrounds = 0;   // cells printed on a bright background (100-107), shown
                                 // on the same colour in its normal form (104 as 44)
    int approximatedColours = 0; // cells of a 256-colour or 24-bit colour not among ours
    AfterEnd afterEnd = {};
    bool any() const {
        return rowsBelow || unknownSequences || brightBackgrounds || approximatedColours ||
               afterEnd.otherBytes;
    }
    bool operator==(const LeftOut&) const = default;
};

// Where the cells go: LoadedScreenSink keeps them in a grid that grows with them
// (the editor's loader), the viewer's window plays them. Rows are 1 to the row limit,
// columns 1-80, spans never cross a row.
class ScreenSink {
  public:
    virtual ~ScreenSink() = default;
    // Once, before any cell: the header as the editor keeps it in ansiResetPrefix
    // (ESC "[0" and the whole-screen colour codes, e.g. "\x1b[0;44"), or ESC "[0"
    // for a file without our header.
    virtual void header(const std::string& prefix) = 0;
    // Cells col .. col + glyphs.size() - 1 of a row, in one colour; glyphs 1-255
    // (a NUL byte prints as the blank 32).
    virtual void writeSpan(int row, int col, std::string_view glyphs, Style colour) = 0;
    // An erase took cells fromCol..toCol back to never written: they show the
    // screen's background, as the header's erase left it. Cells never written may
    // be among them.
    virtual void eraseSpan(int row, int fromCol, int toCol) = 0;
};

// The background a prefix gives the whole screen, 0-7, or -1 when it sets none.
int prefixBackground(std::string_view prefix);

// The nearest of the 16 colours (or of the first 8, for a background) to an RGB
// value in the VGA palette (by squared distance), and whether it is that colour.
struct NearColour {
    int colour; // PC order
    bool exact;
};
NearColour nearestColour(int r, int g, int b, int choices);

// The reader's rendition in one word, so that a code applies as a mask and bits
// (one table serves every code the editor shows): colours in PC order, an exact
// colour (from a 256-colour or RGB code) kept one higher, 0 for none.
struct PackedRendition {
    static constexpr int FG = 0, BRIGHT_FG = 3, FG_EXACT = 4, FG_NEAR = 9, BG = 10, BRIGHT_BG = 13,
                         BG_EXACT = 14, BG_NEAR = 18, BOLD = 19, BLINK = 20, REVERSE = 21;
    uint32_t bits = 7u << FG; // foreground 7 on background 0

    int field(int at, int width) const { return int(bits >> at) & ((1 << width) - 1); }
    bool flag(int at) const { return (bits >> at) & 1u; }
    int fg() const { return field(FG, 3); } // 0-7
    int bg() const { return field(BG, 3); } // 0-7
    bool brightFg() const { return flag(BRIGHT_FG); }
    bool brightBg() const { return flag(BRIGHT_BG); }
    bool bold() const { return flag(BOLD); }
    bool blink() const { return flag(BLINK); }
    bool reverse() const { return flag(REVERSE); }
    int fgExact() const { return field(FG_EXACT, 5) - 1; } // 0-15, or -1
    int bgExact() const { return field(BG_EXACT, 4) - 1; } // 0-7, or -1
    bool fgNear() const { return flag(FG_NEAR); }          // ... that was not one of ours
    bool bgNear() const { return flag(BG_NEAR); }
    // An exact colour, and whether it was the nearest to another; an exact
    // background is never bright.
    void setFgExact(int colour, bool near);
    void setBgExact(int colour, bool near);
};

class ScreenReader {
  public:
    explicit ScreenReader(ScreenSink& sink, ReaderOptions options = {});

    // Any split of the bytes into chunks gives the same cells.
    void feed(std::string_view bytes);
    // The end of the input: a sequence cut short is counted as skipped, and the
    // header is given if nothing gave it yet.
    void finish();
    // The end mark was read: further bytes are only counted (afterEnd).
    bool ended() const { return state_ == State::Ended; }
    const LeftOut& leftOut() const { return leftOut_; }
    // The lowest row printed or erased on, past the row limit too; 0 for none.
    int lowestRow() const { return lowestRow_; }

  private:
    enum class State {
        Text,
        Escape,       // after ESC
        EscapeTail,   // ESC and intermediates: up to a final byte
        Control,      // ESC [ and its parameters
        String,       // ESC ] P X ^ _ : up to BEL or ESC backslash
        StringEscape, // ESC inside a string
        RecordGlyph,  // a record's byte comes next
        RecordTail,   // a record's byte that acts, held until ESC[0m shows it a glyph
        Ended,
    };
    using Rendition = PackedRendition;
    // The parts of 38;5;N / 38;2;R;G;B (and 48) still to come.
    enum class Extended { None, Kind, Index, Red, Green, Blue };

    void take(uint8_t byte);
    void takeText(uint8_t byte);
    void takeEscape(uint8_t byte);
    void takeControl(uint8_t byte);
    void takeString(uint8_t byte);
    void takeRecordTail(uint8_t byte);
    void releaseHeld();
    void takeAfterEnd(std::string_view bytes);
    void startControl();
    void endParameter();
    void noteHeaderCode(int code);
    void applyRenditionCode(int code);
    void applyExtended(int code);
    static void setNearest(Rendition& r, bool background, const int rgb[3]);
    void runControl(uint8_t final);
    void runRendition(bool wasPosition);
    void runTrueColour();
    void runErase(uint8_t final, int mode);
    void skipSequence();
    void print(uint8_t glyph);
    // readable: the bytes that may be read from glyphs on (count of them at least).
    void printRun(const uint8_t* glyphs, size_t count, size_t readable);
    size_t takeParameters(const uint8_t* p, size_t i, size_t n);
    size_t takeWholeSequence(const uint8_t* p, size_t i, size_t n);
    void advanceAfterPrint();
    void flushSpan();
    void eraseRange(int row, int fromCol, int toCol);
    void noteRow(int row);
    // Once: the sink has the header before anything else.
    void giveHeader(const std::string& prefix) {
        if (header_ != Header::Given) giveHeaderNow(prefix);
    }
    void giveHeaderNow(const std::string& prefix);
    void renditionChanged();
    int parameter(int index, int byDefault) const;
    int lowestReach() const;
    int lastScreenRow() const;

    ScreenSink& sink_;
    ReaderOptions options_;
    State state_ = State::Text;
    LeftOut leftOut_;
    int lowestRow_ = 0;

    // The cursor; rows below the limit are tracked, not given.
    int row_ = 1, col_ = 1;
    bool wrapPending_ = false; // Vt: printed in column 80, the next glyph starts a row
    int savedRow_ = 1, savedCol_ = 1;
    Rendition rendition_;
    int screenBg_ = 0; // what the cells an erase leaves unwritten show

    // The cell colour the rendition gives, worked out once per change.
    Style colour_;
    bool colourBright_ = false, colourNear_ = false;

    // The span being printed: consecutive cells of one row in one colour.
    // (Room past the row for a whole block of the copy printRun makes.)
    static constexpr size_t COPY_BLOCK = 16;
    uint8_t span_[CANVAS_COLS + COPY_BLOCK] = {};
    int spanRow_ = 0, spanCol_ = 0, spanLength_ = 0;

    // The control sequence being read.
    static constexpr int KEPT_PARAMETERS = 4;
    int parameters_[KEPT_PARAMETERS] = {};
    int parameterCount_ = 0;
    int current_ = 0;
    bool currentHasDigits_ = false;
    bool unusual_ = false;      // private markers, sub-parameters or intermediates
    bool renditionBad_ = false; // a code the editor cannot show
    Rendition pending_;         // the rendition as the sequence's codes leave it
    Extended extended_ = Extended::None;
    bool extendedBg_ = false;
    int extendedRgb_[3] = {};
    bool afterPosition_ = false; // the last thing read was a cursor position (H)

    // A record's byte that acts, and how much of the ESC[0m after it has come.
    uint8_t heldGlyph_ = 0;
    int tailMatched_ = 0;

    // After the end mark: how many bytes, and the last of them (a SAUCE record
    // and its comments).
    uint64_t afterEndBytes_ = 0;
    std::string afterEndTail_;

    // The header: the first bytes of the file, a rendition of whole-screen colour
    // codes followed at once by ESC[2J.
    enum class Header { Unread, Reading, Read, Given } header_ = Header::Unread;
    bool headerCodesOk_ = true;
    std::string headerText_;
};
