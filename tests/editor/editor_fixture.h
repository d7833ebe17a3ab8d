// The whole editor on a scripted terminal: type keys, run until the script is used
// up, then look at the screen, the state and the shadow canvas. Each run is the
// editor started on a new context of the test's own, which stays for the test to
// read until the next run. A scenario is one runScript call, so a table of
// scenarios is a table of scripts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/context.h"
#include "startup.h"
#include "support/screen_checks.h"

// The chunks typed, in order: each is released when the editor next waits for input.
using Script = std::vector<std::string>;

inline std::string fkey(int n) {
    return std::string(keys::F(n));
}

class EditorTest : public ::testing::Test {
  protected:
    // Starts the editor and feeds it every chunk typed so far; returns when the
    // editor waits for a key that will not come, or has quit.
    void run() {
        // A key ready at once ends the title's wait, as a user who skips it would.
        if (skipTitle) term.typeNow(" ");
        context_ = std::make_unique<Context>();
        try {
            startEditor(*context_, term, file);
        } catch (const ScriptEnd&) {
        } catch (const ProgramQuit& q) {
            quitStatus = q.status;
        }
    }

    // One scenario from the start: the editor started afresh on a freshly reset
    // terminal, fed the script. Returns the quit status, -1 while the editor still
    // waits for a key; the screen, the state and the shadow canvas are as the script
    // left them.
    int runScript(const Script& chunks) {
        term = HeadlessTerminal{};
        quitStatus = -1;
        for (const std::string& chunk : chunks) type(chunk);
        run();
        return quitStatus;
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

    // The last run's context.
    Context& ctx() { return *context_; }
    EditorState& state() { return context_->session.state; }
    Document& doc() { return context_->document; }
    Canvas& canvas() { return context_->document.canvas; }
    const ShadowCanvas& shadowCanvas() { return context_->document.canvas.shadow(); }

    HeadlessTerminal term;
    std::unique_ptr<Context> context_ = std::make_unique<Context>();
    DrawingFile file; // what the command line named
    int quitStatus = -1;
    bool skipTitle = true;
};
