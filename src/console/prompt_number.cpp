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

// The line, or nothing when Esc ended it and escCancels is set; without it Esc is
// dropped like any key that is not part of a number.
std::optional<std::string> readLine(bool escCancels) {
    std::string line;
    consoleCore.lineInput = true;
    setCursorShape(1);
    bool cancelled = false;
    for (;;) {
        // While lineInput is set, key events read meanwhile only become pending.
        const Key key = waitKey();
        if (key.code == 13) break;
        // A lone Esc; one that begins a sequence arrives as the key it encodes.
        if (key.code == 27 && escCancels) {
            cancelled = true;
            break;
        }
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
    if (cancelled) return std::nullopt;
    return line;
}

std::optional<double> askNumber(std::string_view prompt, bool escCancels) {
    for (;;) {
        putText(prompt);
        putText("? ");
        std::optional<std::string> line = readLine(escCancels);
        putText("", true);
        if (!line) return std::nullopt;
        NumberReading reading = readNumber(*line);
        if (reading.status == NumberReading::Ok) return reading.value;
        if (reading.status == NumberReading::Overflow) putText("Overflow");
        putText("?Redo from start", true);
    }
}

} // namespace

double promptNumber(std::string_view prompt) {
    return *askNumber(prompt, false);
}

std::optional<double> promptNumberOrCancel(std::string_view prompt) {
    return askNumber(prompt, true);
}
