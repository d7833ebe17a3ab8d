#include "screens/title_screen.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "editor/document.h"
#include "editor/state.h"

namespace {

// One line of the title: its colour and its text from column 1, the leading blanks
// bringing the first character to its column. An empty text is an empty row.
struct TitleLine {
    int fg;
    std::string_view text;
};

// Rows 1 to 21, top-down, each ended by a line break.
constexpr TitleLine TITLE_LINES[] = {
    {7, ""},
    {7, ""},
    {10, "                                The Tesseran"},
    {10, ""},
    {9, "                                      ANSI"},
    {9, "                                Screen Generator"},
    {9, ""},
    {9, ""},
    {11, "                Tesseran is free software: share it, copy it, give it away."},
    {11, ""},
    {13, " If Tesseran is useful to you, we would love to hear about it: send us your"},
    {13, "   comments, ideas and bug reports. They are much appreciated, and they shape"},
    {13, "                the new versions of The Tesseran as they come out."},
    {13, ""},
    {13, "            Questions and suggestions of every kind are welcome too."},
    {13, ""},
    {13, "                       You can reach the project here:"},
    {13, ""},
    {14, "                                  The Tesseran project"},
    {14, "                          Bug reports and ideas: the issue tracker"},
    {14, "                            see the README for how to reach us"},
};

// Row 25 from column 8, written without a line break so that nothing scrolls.
constexpr int RIGHTS_COL = 8;
constexpr std::string_view RIGHTS_LINE =
    "Free to use, copy and share. It comes with no warranty of any kind.";

// The title has a page of its own; the drawing starts empty.
void drawTitle(Document& doc) {
    doc.canvas.clear();
    setPages(titlePage, titlePage);
    setColors(7, 0);
    clearScreen();
    setCursorShape(0);
    for (const TitleLine& line : TITLE_LINES) {
        setColors(line.fg, 0);
        putText(line.text, true);
    }
    setColors(7, 0);
    moveCursor(SCREEN_ROWS, RIGHTS_COL);
    putText(RIGHTS_LINE);
    moveCursor(1, 1);
}

} // namespace

int waitOnTitle(const std::function<bool()>& pollFindsKey, const std::function<bool()>& pause) {
    int polls = 0;
    for (int i = 1; i <= TITLE_WAIT_POLLS; ++i) {
        ++polls;
        if (pollFindsKey()) {
            i = TITLE_WAIT_POLLS - 1;
        } else if (i % TITLE_POLLS_PER_PAUSE == 1 && !pause()) {
            const int quiet = std::min(TITLE_POLLS_PER_PAUSE - 1, TITLE_WAIT_POLLS - i);
            i += quiet;
            polls += quiet;
        }
    }
    return polls;
}

void showTitleScreen(Document& doc) {
    drawTitle(doc);
    // No key event is registered yet: F-keys and arrows come through pollKey like
    // any other key, and all of them are dropped.
    waitOnTitle([] { return !pollKey().empty(); }, [] { return waitForInputUpTo(TITLE_PAUSE_MS); });
    // The wait can end with a key still on its way: a lone Esc is only known once
    // the input has been quiet a moment. It was pressed during the title all the same.
    discardTypeAhead();
}
