// A console on a scripted terminal and a new context of the test's own, the canvas
// page composed from it: the editor as start-up leaves it before it draws anything.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "editor/context.h"
#include "editor/screen_view.h"

class ContextTest : public ::testing::Test {
  protected:
    // A new context on the console, attached afresh to term.
    void SetUp() override {
        attachConsole(term);
        context_ = std::make_unique<Context>();
        showDrawingOnCanvasPage(*context_);
    }

    Context& ctx() { return *context_; }
    EditorState& state() { return context_->session.state; }
    Document& doc() { return context_->document; }
    Canvas& canvas() { return context_->document.canvas; }
    const ShadowCanvas& shadowCanvas() { return context_->document.canvas.shadow(); }

    HeadlessTerminal term;
    std::unique_ptr<Context> context_;
};
