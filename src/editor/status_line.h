// Row 25 of the canvas page: the pen's colours, blink, insert mode and glyph set,
// each field written in place by the command that changes it. It lives beside the
// editor's records because the commands of every part write a field of it.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int FG_NAME_COL = 9;
inline constexpr int BG_NAME_COL = 35;
inline constexpr int BLINK_COL = 53;
inline constexpr int INSERT_COL = 60;
inline constexpr int SET_DIGIT_COL = 74;
// Where the editing position's row of a drawing taller than the screen is shown:
// "R" and the row, right-aligned, in columns 75-79 ("R  60", "R4812"). Column 80
// stays blank: a write there would scroll the page.
inline constexpr int DRAWING_ROW_COL = 75;
inline constexpr int DRAWING_ROW_WIDTH = 5;

class Context;

// Names padded to 16 cells, so a shorter name covers a longer one.
extern const std::array<std::string_view, 16> COLOUR_NAMES;

// The start-up text of the row, the block cursor at the editing position.
void drawStatusLine(Context& ctx);

// Writes the editing position's row at DRAWING_ROW_COL for a drawing taller than
// the screen, blanks for one that is not; leaves the active page, colours and
// cursor as they were. showDrawingRow writes only when the text changed since
// drawStatusLine or the last write (the session remembers what it wrote).
void writeDrawingRow(Context& ctx);
void showDrawingRow(Context& ctx);

// The text showDrawingRow writes.
std::string drawingRowText(const Context& ctx);

// Writes colour n's name at FG_NAME_COL or BG_NAME_COL.
void showColourName(Context& ctx, int n, int column);

// Writes text in colour fg on black at a column of the canvas page's row 25,
// whichever page is active, and leaves the pen's colours current and the cursor
// at the editing position: a key event can write a field while another page is
// in use (the exit warning waiting for its answer).
void writeStatusField(Context& ctx, int column, int fg, std::string_view text);
