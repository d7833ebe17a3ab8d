// The console's pages, cursor and text output. Key input lives in console_keys.cpp,
// number input in prompt_number.cpp; both share the record declared in
// console_internal.h.
#include "console/console.h"

#include <cassert>
#include <cstdlib>
#include <utility>

#include "console/console_internal.h"

// The one record all functions here work on; attachConsole rebuilds it in place, so its address
// stays the same.
ConsoleCore consoleCore;

namespace {

// A cell to write: page 0 must be composed again before it is shown or read.
Cell& cellAt(int page, int row, int col) {
    assert(row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS);
    if (page == 0) consoleCore.composed = false;
    return consoleCore.pages[std::size_t(page)][std::size_t((row - 1) * SCREEN_COLS + (col - 1))];
}

// Moves the live cursor and records the spot as the active page's mark. cursorView reads the mark,
// so a page on view shows its own cursor while another is drawn on.
void placeCursor(int row, int col) {
    consoleCore.row = row;
    consoleCore.col = col;
    consoleCore.marks[consoleCore.active] = {row, col};
}

void fillRow(int page, int row, uint8_t attr) {
    for (int c = 1; c <= SCREEN_COLS; ++c) cellAt(page, row, c) = Cell{32, attr};
}

// Rows 1-24 move up one row; row 25 stays where it is.
void scrollUp() {
    // The rows are copied straight through the page array, not through cellAt, so the flag has to
    // be cleared here as well.
    if (consoleCore.active == 0) consoleCore.composed = false;
    auto& page = consoleCore.pages[std::size_t(consoleCore.active)];
    for (int r = 1; r < 24; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            page[(r - 1) * SCREEN_COLS + c] = page[r * SCREEN_COLS + c];
    fillRow(consoleCore.active, 24, consoleCore.attr);
}

// From row 24 or 25 the page scrolls and the cursor lands on row 24, so a break on row 25 also
// leaves that row.
void lineBreak() {
    if (consoleCore.row >= 24) {
        scrollUp();
        placeCursor(24, 1);
    } else {
        placeCursor(consoleCore.row + 1, 1);
    }
}

// The wrap comes right after column 80 is written, not with the next glyph: filling the last cell
// of row 24 scrolls the page at once. Callers that must not scroll have to stop short of it.
void storeCell(uint8_t code) {
    cellAt(consoleCore.active, consoleCore.row, consoleCore.col) = Cell{code, consoleCore.attr};
    if (consoleCore.col == SCREEN_COLS)
        lineBreak();
    else
        placeCursor(consoleCore.row, consoleCore.col + 1);
}

void cursorRightStep() {
    if (consoleCore.col == SCREEN_COLS)
        lineBreak();
    else
        placeCursor(consoleCore.row, consoleCore.col + 1);
}

// Goes back over the row's start to the end of the row above; at row 1, column 1 it stays put.
void cursorLeftStep() {
    if (consoleCore.col > 1)
        placeCursor(consoleCore.row, consoleCore.col - 1);
    else if (consoleCore.row > 1)
        placeCursor(consoleCore.row - 1, SCREEN_COLS);
}

// Writes blanks, overwriting what was there, up to the next of columns 1, 9, 17 and so on. At
// least one is written, so from column 9 it goes to 17; from 75 it fills to 80 and the wrap to
// column 1 ends the loop.
void tabStep() {
    do storeCell(32);
    while ((consoleCore.col - 1) % 8 != 0);
}

// Codes 10 and 13 each break the line, so a text holding both in a row moves down two rows.
void writeCode(uint8_t code) {
    switch (code) {
    case 7:
        consoleCore.terminal->bell();
        break;
    case 10:
    case 13:
        lineBreak();
        break;
    case 12:
        clearScreen();
        break;
    case 28:
        cursorRightStep();
        break;
    case 29:
        cursorLeftStep();
        break;
    case 9:
        tabStep();
        break;
    default:
        storeCell(code);
        break;
    }
}

} // namespace

// Starts over with a fresh record, dropping pages, handlers and composer. The terminal is kept by
// pointer and must outlive its use here; the probe runs last, once the terminal and the key parser
// are in place.
void attachConsole(Terminal& terminal) {
    consoleCore.~ConsoleCore();
    new (&consoleCore) ConsoleCore{};
    consoleCore.terminal = &terminal;
    consoleCore.parser = KeyParser(terminal.inputIsUtf8());
    for (const auto& [bytes, key] : terminal.keySequences())
        consoleCore.parser.addSequence(bytes, key);
    probeTerminal();
}

void offerClipboard(std::string_view utf8) {
    // Before a terminal is attached the text is simply dropped.
    if (consoleCore.terminal != nullptr) consoleCore.terminal->offerClipboard(utf8);
}

void clearScreen() {
    for (int r = 1; r <= SCREEN_ROWS; ++r) fillRow(consoleCore.active, r, consoleCore.attr);
    placeCursor(1, 1);
}

// Unlike clearScreen, leaves the cursor where it is.
void clearRows(int first, int last) {
    assert(first >= 1 && first <= last && last <= SCREEN_ROWS);
    for (int r = first; r <= last; ++r) fillRow(consoleCore.active, r, consoleCore.attr);
}

// A foreground of 16 to 31 means colour minus 16, blinking: 20 on 1 becomes attribute 0x94.
void setColors(int fg, int bg) {
    assert(fg >= 0 && fg <= 31 && bg >= 0 && bg <= 7);
    setStyle(styleOfColours(fg, bg));
}

void setStyle(Style style) {
    assert(style.fg() <= 15 && style.bg() <= 7);
    consoleCore.attr = attributeOf(style);
}

void setAttr(int attr) {
    assert(attr >= 0 && attr <= 255);
    consoleCore.attr = uint8_t(attr);
}

void moveCursor(int row, int col) {
    assert(row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS);
    placeCursor(row, col);
}

// Changes visibility alone; the cursor's first and last line stay as last set.
void setCursorShape(int visible) {
    consoleCore.cursorVisible = visible != 0;
}

void setCursorShape(int visible, int firstLine, int lastLine) {
    consoleCore.cursorVisible = visible != 0;
    consoleCore.firstLine = firstLine;
    consoleCore.lastLine = lastLine;
}

// The fit is judged by byte count, control codes included. At column 78 three cells are left, so a
// text of four starts on the next row; at column 1 no break is made and a longer text wraps as it
// is stored.
void putText(std::string_view text, bool withLineBreak) {
    // A text that does not fit in the rest of the row starts on the next one.
    if (consoleCore.col != 1 && int(text.size()) > SCREEN_COLS + 1 - consoleCore.col) lineBreak();
    for (char ch : text) writeCode(uint8_t(ch));
    if (withLineBreak) lineBreak();
}

// Bypasses writeCode, so codes such as 7 or 13 are drawn as glyphs instead of ringing the bell or
// breaking the line.
void putGlyph(uint8_t code) {
    storeCell(code);
}

// Reads the active page, not the visible one, composing page 0 first if it is out of date.
int readCellChar(int row, int col) {
    assert(row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS);
    return composedPage(consoleCore.active)[std::size_t((row - 1) * SCREEN_COLS + (col - 1))].ch;
}
int readCellAttr(int row, int col) {
    assert(row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS);
    return composedPage(consoleCore.active)[std::size_t((row - 1) * SCREEN_COLS + (col - 1))].attr;
}

// The live cursor keeps its row and column across the switch; the newly active page's mark changes
// only when the cursor is next placed.
void setPages(int active, int visible) {
    assert(active >= 0 && active < PAGE_COUNT && visible >= 0 && visible < PAGE_COUNT);
    consoleCore.active = active;
    consoleCore.visible = visible;
}

int activePage() {
    return consoleCore.active;
}
int visiblePage() {
    return consoleCore.visible;
}
int cursorRow() {
    return consoleCore.row;
}
int cursorCol() {
    return consoleCore.col;
}
int currentAttr() {
    return consoleCore.attr;
}

// Saves the page's mark apart from the live cursor, since after setPages the two can differ.
DrawElsewhere::DrawElsewhere()
    : active_(consoleCore.active), attr_(consoleCore.attr), row_(consoleCore.row),
      col_(consoleCore.col), markRow_(consoleCore.marks[consoleCore.active].first),
      markCol_(consoleCore.marks[consoleCore.active].second) {}

DrawElsewhere::~DrawElsewhere() {
    setPages(active_, consoleCore.visible);
    setAttr(attr_);
    // Set directly, because placeCursor would overwrite the mark with the live position. The
    // visible page is not restored: a change made meanwhile stands.
    consoleCore.row = row_;
    consoleCore.col = col_;
    consoleCore.marks[active_] = {markRow_, markCol_};
}

void setCanvasComposer(CanvasComposer composer) {
    consoleCore.composer = std::move(composer);
    consoleCore.composed = false;
}

void invalidateCanvasPage() {
    consoleCore.composed = false;
}

const PageCells& composedPage(int page) {
    PageCells& cells = consoleCore.pages[std::size_t(page)];
    // Composing waits until the page is needed, so many writes cost one composition. Without a
    // composer page 0 is used as it was written.
    if (page == 0 && consoleCore.composer && !consoleCore.composed) {
        consoleCore.composer(cells);
        consoleCore.composed = true;
    }
    return cells;
}

const PageCells& pageCells(int page) {
    return composedPage(page);
}

CursorView cursorView() {
    auto [row, col] = consoleCore.marks[consoleCore.visible];
    return CursorView{row, col, consoleCore.cursorVisible, consoleCore.firstLine,
                      consoleCore.lastLine};
}

void quitProgram() {
    setCursorShape(1, 6, 7);
    // The last page goes out first: on a terminal without an alternate screen it
    // is what stays there after the program.
    ScreenSize s = consoleCore.terminal->size();
    // A terminal smaller than the full page gets no last picture.
    if (s.rows >= SCREEN_ROWS && s.cols >= SCREEN_COLS)
        consoleCore.terminal->present(composedPage(consoleCore.visible), cursorView());
    consoleCore.terminal->quit(0);
    std::abort(); // quit does not come back
}
