#include "screens/wipe_exit.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "editor/context.h"
#include "editor/page_wait.h"
#include "editor/status_line.h"

namespace {

struct WarningText {
    int row, col, fg;
    std::string_view text;
};

// Drawn in this order on black: "NOT" and "SURE" fill gaps left in the sentence
// and the question.
constexpr WarningText WARNING_TEXTS[] = {
    {5, 21, 12, "* * * * *   W A R N I N G   * * * * *"},
    {8, 9, 7, "The current screen has been modified, but has     been saved!"},
    {8, 55, 18, "NOT"},
    {12, 32, 7, "Are you     ???"},
    {12, 40, 15, "SURE"},
};

constexpr int ANSWER_ROW = 12;
constexpr int ANSWER_COL = 48;

// Drawn out of sight, then brought into view whole.
void showWarning() {
    setPages(warningPage, canvasPage);
    setColors(7, 0);
    clearScreen();
    for (const WarningText& t : WARNING_TEXTS) {
        setColors(t.fg, 0);
        moveCursor(t.row, t.col);
        putText(t.text);
    }
    moveCursor(ANSWER_ROW, ANSWER_COL);
    setPages(warningPage, warningPage);
}

// Brings the drawn warning back into view with the cursor where the answer goes.
void warningBack(EditorState& s) {
    setPages(warningPage, warningPage);
    moveCursor(ANSWER_ROW, ANSWER_COL);
    s.helpShown = 0;
}

// The answer, read only while the warning is on view. A key event (F1-F10, an
// arrow) can run on top of the warning while it waits: one that ends on the
// canvas brings the warning back at once, and the key after the help page only
// brings it back, so a "y" typed onto what looks like the drawing never ends the
// program.
Key readAnswer(EditorState& s) {
    for (;;) {
        const Key key = waitKeyOnPage(warningPage, [&s] { warningBack(s); });
        if (!key.isMouse()) return key; // moving the mouse answers nothing
    }
}

} // namespace

void wipeCanvas(Context& ctx) {
    Document& doc = ctx.document;
    EditorState& s = ctx.session.state;
    HistoryStep step(doc); // with the prefix it resets
    setPages(canvasPage, canvasPage);
    doc.canvas.clear();
    s.cursorCol = 1;
    s.cursorRow = 1;
    // Whole-screen colours chosen for the old drawing must not colour the playback
    // of the empty one.
    doc.ansiResetPrefix = START_RESET_PREFIX;
    drawStatusLine(ctx);
    s.helpShown = 0;
}

void confirmExit(Context& ctx) {
    EditorState& s = ctx.session.state;
    if (ctx.document.modified == 0) leaveEditor(ctx.document);
    showWarning();
    const Key answer = readAnswer(s);
    if (answer.code == 'Y' || answer.code == 'y') leaveEditor(ctx.document);
    setPages(canvasPage, canvasPage);
    s.helpShown = 0;
    setStyle(s.penStyle());
}

void leaveEditor(Document& doc) {
    setColors(7, 0);
    for (int page : {helpPage, menuPage, warningPage}) {
        setPages(page, canvasPage);
        clearScreen();
    }
    setPages(canvasPage, canvasPage);
    doc.canvas.clear();
    // The shell's prompt comes back at the top of the cleared screen.
    moveCursor(1, 1);
    quitProgram();
}
