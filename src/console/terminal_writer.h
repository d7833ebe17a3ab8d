// The bytes that bring a terminal from what it shows to the next frame.
//
// The writer keeps its own picture of the terminal: every cell's glyph and rendition
// (any code that draws a space as a blank; a cell not known as such), the cursor position
// and the rendition in force (or that they are unknown). A frame writes only the
// cells that look different from that picture, reaches each by the cheapest motion
// the terminal offers, and changes only the parts of the rendition that differ; the
// rendition stays in force between frames. A run of one cell is written by
// whichever costs fewest bytes: the cells themselves, the terminal repeating the
// first (rep), or for blanks an erase (ech, el, el1, ed). When rows 1-23 are rows of
// the last frame shifted (a view moving over a drawing), the terminal scrolls them
// (a scroll region, or deleting and inserting lines) and only the rows that come
// into view are written, unless a plain or a full repaint is shorter: each is made
// and the shortest sent. Large frames go out with the cursor hidden, inside
// synchronized output where the terminal has it. Nothing here does I/O or knows
// terminfo: the backend fills TerminalStrings from the terminal's capabilities and
// writes what take() returns.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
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
    // By the terminal's colour number (red 1, blue 4; ansiColour), 8-15 the bright
    // ones. A drawing in blink mode has eight backgrounds, so 8-15 of background stay
    // unused.
    std::array<std::string, 16> foreground;
    std::array<std::string, 16> background;
    std::string clear;            // erases the screen and homes the cursor
    std::string clearToEnd;       // el: erases from the cursor to the end of the row
    bool backgroundErase = false; // bce: erased cells take the current background
    std::string carriageReturn, lineFeed, left, right, up;
    std::function<std::string(int row, int col)> moveTo; // cup, 1-based; always present
    std::string home;                                    // to row 1, column 1
    // ht, hts, tbc; tabsEvery8: the entry's stops are every 8 columns (it#8), as
    // the writer sets them before it uses ht.
    std::string tab, setTabStop, clearTabStops;
    bool tabsEvery8 = false;
    std::function<std::string(int n)> rightBy; // cuf; may return ""
    bool autoMargins = false;                  // am: writing the last column moves the cursor on
    bool lateWrap = false;                     // xenl: ... only when the next character comes
    std::string cursorHidden, cursorNormal, cursorVeryVisible;
    std::string blockShape, underlineShape; // DECSCUSR-style; "" when not available
    std::string bell;
    std::array<std::string, 256> glyphs; // the bytes that draw each code page 437 code

    // Runs, erases and scrolling; each may be missing (unset, "" or returning "").
    std::function<std::string(int n)> repeatLast; // rep: the glyph just written, n more
    // Whether rep may repeat a glyph of more than one byte (UTF-8). tmux, for one,
    // repeats only ASCII whatever TERM says; allowed where the terminal is known to
    // (xterm) or has shown it does (askAbilities).
    bool repeatsWideGlyphs = false;
    // Whether rep goes on past the row's end, wrapping as written glyphs do (xterm);
    // tmux stops it at the row's end.
    bool repeatsAcrossRows = false;
    std::string askPosition; // u7: the terminal answers with its cursor's position
    std::function<std::string(int n)> eraseChars; // ech: n cells from the cursor on
    std::string clearToStart;                     // el1: the row up to the cursor, inclusive
    std::string clearToBottom;                    // ed: from the cursor to the screen's end
    std::function<std::string(int top, int bottom)> scrollRegion; // csr, 1-based
    std::string scrollUp, scrollDown;                             // ind and ri at the region's edge
    std::function<std::string(int n)> scrollUpBy, scrollDownBy;   // indn, rin
    std::function<std::string(int n)> insertLines, deleteLines;   // il, dl at the cursor row
    // What an earlier program may have left switched: autowrap back on, insert mode
    // off, the ASCII set in G0 where sgr0 does not designate it. Sent with the
    // scroll region's reset before every repaint from scratch.
    std::string resetModes;
    std::string syncBegin, syncEnd; // synchronized output
};

class TerminalWriter {
  public:
    explicit TerminalWriter(TerminalStrings strings);

    // The terminal's screen is no longer known: the next frame clears it and writes
    // every cell with an explicit rendition.
    void forget();
    // Nor is the rest of what the writer set in it (the tab stops): another program
    // has had the terminal.
    void forgetTerminal();

    // Appends what brings the screen to this page and cursor. Cells beyond the
    // terminal's size are clipped.
    void frame(const PageCells& page, const CursorView& cursor, ScreenSize size);

    // Replaces the picture with text wrapped at word boundaries; the screen is
    // forgotten afterwards.
    void message(std::string_view text, ScreenSize size);

    void ringBell();

    // Normal rendition and the normal cursor, as the terminal is left at the end.
    void leave();

    // The questions of Terminal::askAbilities this terminal's strings leave open (and
    // of modes, those asked for), written so that nothing of them stays on screen:
    // the glyphs in the page's black on black, erased at once. The screen is
    // forgotten. glyphRow, wrapRow and positions are 0 where nothing is asked.
    AbilityQuestions askAbilities(ScreenSize size, std::span<const int> modes);
    // What the answers showed: rep for UTF-8 glyphs and across rows, synchronized
    // output (mode 2026).
    void useAbilities(const TerminalAbilities& found);
    const TerminalStrings& strings() const { return s_; }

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
    // A cell as the terminal holds it: blank for a space not in reverse video (so
    // that erasing may make it); stale when the terminal's cell is not known.
    struct Look {
        uint8_t ch = 32;
        bool blank = true, stale = true;
        Rendition r{};
    };
    using Looks = std::array<Look, SCREEN_ROWS * SCREEN_COLS>;
    enum class Visibility { Unknown, Hidden, Shown };
    enum class Shape { Unknown, Block, Underline };

    // The picture of the terminal; copied to try another way of making a frame.
    struct Picture {
        Looks shown{};
        bool valid = false;
        // Where the terminal's cursor is; row 0 when unknown. wrapPending: the last
        // column of this row was just written and the cursor has not visibly moved on.
        int row = 0, col = 0;
        bool wrapPending = false;
        Rendition rendition{};
        bool renditionValid = false;
        Visibility visibility = Visibility::Unknown;
        Shape shape = Shape::Unknown;
        int rows = 0, cols = 0; // the size the picture was drawn at
        // A whole sgr0 has gone out since the screen was forgotten: its character
        // set switches (ESC ( B, SI) hold, since nothing of ours changes the set.
        bool charsetKnown = false;
        // Tab stops are every TAB_WIDTH columns across this many; 0: not known.
        int tabsWidth = 0;
    };

    // A capability with a count (or a position), each string made once: the
    // backend's expand terminfo on every call.
    class Memo {
      public:
        const std::string& get(const std::function<std::string(int)>& f, int n) const;

      private:
        mutable std::vector<std::string> values_;
        mutable std::vector<bool> known_;
    };

    TerminalStrings s_;
    std::string plainReset_; // sgr0 without its character set switches
    std::array<bool, 256> blankGlyph_{};
    std::array<Rendition, 256> renditions_{}; // of each attribute byte
    Memo moves_, rightBy_, repeat_, erase_;
    std::string out_;
    Picture p_;
    std::array<uint8_t, SCREEN_ROWS * SCREEN_COLS> attrs_{}; // of the frame being made

    Rendition renditionOf(uint8_t attr) const;
    Look lookOf(Cell cell) const;
    const std::string& moveString(int row, int col) const;
    const std::string& counted(const Memo& memo, const std::function<std::string(int)>& f,
                               int n) const;
    Rendition blankRendition(const Look& blank) const;
    void setRendition(const Rendition& want);
    // glyphNext: a glyph is written right after the move, so a pending wrap may
    // take the cursor to the next row.
    void moveTo(int row, int col, bool glyphNext = false);
    std::string cheapestMove(int row, int col, bool glyphNext) const;
    void advancePast(int row, int col);
    static int nextTabStop(int col);
    bool tabsKnown() const;
    bool tabsSettable() const;
    void setTabStops(int cols);
    void frameCells(const Looks& want, ScreenSize size, bool setTabs);
    bool skipsCell(int row, int col) const;
    bool erasable(const Look& look) const;
    bool changed(const Looks& want, int row, int col) const;
    bool worthClearing(const Looks& want) const;
    // A cell to go on from; its column one past the row's last when the row is done.
    struct Spot {
        int row, col;
    };
    void paintChanges(const Looks& want);
    Spot paintRun(const Looks& want, int row, int col);
    std::optional<Spot> repeatPastRowEnd(const Looks& want, int row, int col, std::size_t rowCost);
    bool eraseToBottom(const Looks& want, int row, int col);
    int shiftOf(const Looks& want) const;
    bool scroll(int shift);
    void setCursor(const CursorView& cursor);
    void hideCursor();
    Rendition clearingRendition(ScreenSize size, const Looks& want) const;
    void repaintStart(ScreenSize size, const Looks& want, bool resetModes);
    bool eraseFromFirstChange(const Looks& want);
};

// Joins the SGR sequences ("ESC [ params m") of several rendition strings into one,
// what comes before and after each one's SGR going before and after the joined one
// (a character set switch such as ESC ( B or SI does not depend on the order).
std::string mergeRenditions(const std::vector<std::string>& pieces);
