// Line input of one number. The line input is no dispatch point: F-keys and arrows
// pressed meanwhile wait, in order, until the next pollKey.
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/console_internal.h"
#include "console/number_syntax.h"

namespace {

// Enough for any number a user means; longer lines would only scroll the page.
constexpr std::size_t MAX_LINE = 72;

void eraseLastEcho() {
    int row = cursorRow(), col = cursorCol();
    if (col > 1)
        --col;
    else if (row > 1)
        --row, col = SCREEN_COLS;
    moveCursor(row, col);
    putText(" ");
    moveCursor(row, col);
}

std::string readLine() {
    std::string line;
    consoleCore.lineInput = true;
    setCursorShape(1);
    for (;;) {
        // While lineInput is set, key events read meanwhile only become pending.
        const Key key = waitKey();
        if (key.code == 13) break;
        if (key.code == 8) {
            if (!line.empty()) {
                line.pop_back();
                eraseLastEcho();
            }
        } else if (key.code >= 32 && key.code < 127 && line.size() < MAX_LINE) {
            line.push_back(char(key.code));
            putText(std::string(1, char(key.code)));
        }
    }
    setCursorShape(0);
    consoleCore.lineInput = false;
    return line;
}

} // namespace

double promptNumber(std::string_view prompt) {
    for (;;) {
        putText(prompt);
        putText("? ");
        std::string line = readLine();
        putText("", true);
        NumberReading reading = readNumber(line);
        if (reading.status == NumberReading::Ok) return reading.value;
        if (reading.status == NumberReading::Overflow) putText("Overflow");
        putText("?Redo from start", true);
    }
}
