// Turns a screen file into the bytes that draw it on a UTF-8 terminal, as the
// editor shows the file once it is opened: the header's background and erase, then
// every written cell by position, rendition and the UTF-8 form of its code page 437
// glyph, control codes included. Nothing else reaches the terminal, so a file from
// elsewhere cannot retitle, reprogram or query it: the output holds only ESC[2J,
// ESC[row;colH, renditions of the codes 0, 5, 30-37, 40-47 and either 1 or 90-97,
// and, below row 23 of a tall file, CR, LF and ESC[nC. It ends with the attributes
// reset and the cursor below the drawing.
//
// Rows 1-23 are drawn where they are, as on the editor's canvas. A taller file goes
// on below them a row at a time, each after a line feed, so the terminal scrolls as
// it would for the file itself; the blank lines it scrolls in take the header's
// background (terminals fill them with the current one).
//
// The same cells also go out as lines (the --utf-8 copy): each row from column 1,
// every cell up to the row's last written one (all 80 where the header gives the
// screen a background, which then shows in the cells never written), renditions
// only where they change, and CR LF after it, reset first wherever a rendition
// is on, so that a terminal scrolling at the line feed fills the new line with its
// own background. Such a copy shows the same wherever the terminal's cursor is,
// with cat or in a pager, and holds nothing but renditions (ESC[0;...m), printable
// UTF-8, CR and LF.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "format/load_screen.h"

// How bright foregrounds (colours 8-15) are asked for: as bold plus the colour where
// the terminal has 8 colours, as the bright colour itself (90-97) where it has 16 or
// more, so that no stock terminal draws them in a bold face. The editor's own
// drawing follows the same rule.
enum class TerminalColours { Eight, Sixteen };

// How the rows go out: placed on the screen, or as lines for a file.
enum class PlayLayout { Screen, Lines };

// The reader's sink for the viewer: it holds a window of the rows most recently
// printed on (TALL_ROWS_MAX of them) and plays a row once the file has gone that
// far below it, so a file of any length plays in the memory of one tall drawing.
// A cell printed above the window (after that many rows) is dropped, as a
// terminal's scrolled-off lines are beyond the file's reach.
class ScreenPlayer : public ScreenSink {
  public:
    using Output = std::function<void(std::string_view)>;
    ScreenPlayer(TerminalColours colours, Output output, PlayLayout layout = PlayLayout::Screen);

    void header(const std::string& prefix) override;
    void writeSpan(int row, int col, std::string_view glyphs, Style colour) override;
    void eraseSpan(int row, int fromCol, int toCol) override;
    // Plays the rows still held (on the screen at least to row 23) and the tail.
    void finish();

  private:
    using Row = std::array<CanvasCell, CANVAS_COLS>;
    static size_t slot(int row);
    void playUpTo(int lastRow);
    void playRow(int row, const Row& cells);
    void writeLine(const Row& cells);
    void appendRendition(const CanvasCell& cell);
    void flushOutput();

    TerminalColours colours_;
    Output output_;
    PlayLayout layout_;
    std::string out_;
    std::string screenRendition_ = "\x1b[0m"; // the header's background
    bool screenFilled_ = false;               // ... and it gives one
    std::vector<Row> rows_;                   // a ring of the rows from base_ on
    std::vector<bool> used_;
    int base_ = 1;      // the first row not played yet
    int lowest_ = 0;    // the lowest row written
    int cursorCol_ = 0; // below row 23: where the cursor is on its line, 0 unknown
};

// The rendition the header gives the whole screen (its background, if any), e.g.
// "\x1b[0;44m": what the erase and the scrolled-in lines show.
std::string screenRenditionOf(const std::string& prefix);

// A run of cells in one colour where the cursor stands: the rendition, the UTF-8
// forms of the glyphs, the reset.
void appendCells(std::string& out, std::string_view glyphs, Style colour, TerminalColours colours);

std::string playScreen(const LoadedScreen& screen, TerminalColours colours);
std::string playScreen(std::string_view file, TerminalColours colours = TerminalColours::Eight,
                       WrapMode wrap = WrapMode::Dos);

// The file (code page 437, as the reader takes it) as lines for today's terminals:
// bright colours as 90-97, which they all draw bright.
inline constexpr TerminalColours LINES_COLOURS = TerminalColours::Sixteen;
std::string screenAsLines(std::string_view file, WrapMode wrap = WrapMode::Dos);

// What follows the picture: reset, then a line break from the last drawing row;
// after a tall file, from the last row played (the cursor's).
inline constexpr std::string_view PLAYBACK_TAIL = "\x1b[0m\x1b[23;1H\n";
inline constexpr std::string_view TALL_PLAYBACK_TAIL = "\x1b[0m\r\n";
