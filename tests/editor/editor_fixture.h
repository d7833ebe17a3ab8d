// The whole editor on a scripted terminal: type keys, run until the script is used
// up, then look at the screen, the state and the shadow canvas.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/canvas.h"
#include "editor/state.h"
#include "startup.h"
#include "support/screen_checks.h"

class EditorTest : public ::testing::Test {
  protected:
    // Starts the editor and feeds it every chunk typed so far; returns when the
    // editor waits for a key that will not come, or has quit.
    void run() {
        // A key ready at once ends the title's wait, as a user who skips it would.
        if (skipTitle) term.typeNow(" ");
        try {
            startEditor(term, file);
        } catch (const ScriptEnd&) {
        } catch (const ProgramQuit& q) {
            quitStatus = q.status;
        }
    }

    // Each call is one chunk, released when the editor next waits for input.
    void type(std::string_view bytes) { term.type(bytes); }

    // Text of the shown row (1-25), columns col to col+count-1.
    std::string shown(int row, int col = 1, int count = 80) const {
        return textAt(term.frame, row, col, count);
    }
    Cell shownCell(int row, int col) const { return cellAt(term.frame, row, col); }

    static std::string canvasText(int row, int col, int count) {
        return pageText(canvasPage, row, col, count);
    }

    HeadlessTerminal term;
    DrawingFile file; // what the command line named
    int quitStatus = -1;
    bool skipTitle = true;
};
