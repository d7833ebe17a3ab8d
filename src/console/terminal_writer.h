// The bytes that bring a terminal from what it shows to the next frame.
//
// The writer keeps its own picture of the terminal: every cell as last written, the
// cursor position (or that it is unknown) and the rendition in force (or that it is
// unknown). A frame writes only the cells that differ from that picture, reaches each
// run by the cheapest motion the terminal offers, and changes only the parts of the
// rendition that differ; the rendition stays in force between frames. Nothing here
// does I/O or knows terminfo: the backend fills TerminalStrings from the terminal's
// capabilities and writes what take() returns.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

enum class ColourMode { Monochrome, Eight, Sixteen };

// Capability strings with their padding already applied. An empty string means the
// terminal lacks that capability.
struct TerminalStrings {
    ColourMode colours = ColourMode::Monochrome;
    std::string resetRendition; // sgr0
    std::string bold, blink, reverse;
    std::array<std::string, 16> foreground; // terminal colour numbers (red 1, blue 4)
    std::array<std::string, 8> background;
    std::string clear;            // erases the screen and homes the cursor
    std::string clearToEnd;       // el: erases from the cursor to the end of the row
    bool backgroundErase = false; // bce: erased cells take the current background
    std::string carriageReturn, lineFeed, left, right, up;
    std::function<std::string(int row, int col)> moveTo; // cup, 1-based; always present
    std::function<std::string(int n)> rightBy;           // cuf; may return ""
    bool autoMargins = false; // am: writing the last column moves the cursor on
    bool lateWrap = false;    // xenl: ... only when the next character comes
    std::string cursorHidden, cursorNormal, cursorVeryVisible;
    std::string blockShape, underlineShape; // DECSCUSR-style; "" when not available
    std::string bell;
    std::array<std::string, 256> glyphs; // the bytes that draw each code page 437 code
};

class TerminalWriter {
  public:
    explicit TerminalWriter(TerminalStrings strings);

    // The terminal's screen is no longer known: the next frame clears it and writes
    // every cell with an explicit rendition.
    void forget();

    // Appends what brings the screen to this page and cursor. Cells beyond the
    // terminal's size are clipped.
    void frame(const PageCells& page, const CursorView& cursor, ScreenSize size);

    // Replaces the picture with text wrapped at word boundaries; the screen is
    // forgotten afterwards.
    void message(std::string_view text, ScreenSize size);

    void ringBell();

    // Normal rendition and the normal cursor, as the terminal is left at the end.
    void leave();

    // The bytes appended since the last take().
    std::string take();
    bool hasOutput() const { return !out_.empty(); }

  private:
    struct Rendition {
        int fg = -1; // terminal colour number; -1 the terminal's default
        int bg = -1;
        bool bold = false, blink = false, reverse = false;
        bool operator==(const Rendition&) const = default;
    };
    enum class CursorState { Unknown, Hidden, Underline, Block };

    TerminalStrings s_;
    std::string out_;
    PageCells shown_{};
    bool shownValid_ = false;
    // Where the terminal's cursor is; row 0 when unknown. wrapPending: the last
    // column of this row was just written and the cursor has not visibly moved on.
    int row_ = 0, col_ = 0;
    bool wrapPending_ = false;
    Rendition rendition_{};
    bool renditionValid_ = false;
    CursorState cursorState_ = CursorState::Unknown;
    int rows_ = 0, cols_ = 0; // the size the picture was drawn at

    Rendition renditionOf(uint8_t attr) const;
    void setRendition(const Rendition& want);
    // glyphNext: a glyph is written right after the move, so a pending wrap may
    // take the cursor to the next row.
    void moveTo(int row, int col, bool glyphNext = false);
    std::string cheapestMove(int row, int col, bool glyphNext) const;
    void writeCell(int row, int col, Cell cell);
    bool skipsCell(int row, int col) const;
    bool clearsRest(const PageCells& page, int row, int col, bool all);
    void setCursor(const CursorView& cursor);
    void repaintStart(ScreenSize size);
};

// Joins the SGR sequences ("ESC [ params m") of several rendition strings into one,
// what comes before and after each one's SGR going before and after the joined one
// (a character set switch such as ESC ( B or SI does not depend on the order).
std::string mergeRenditions(const std::vector<std::string>& pieces);
