#include <gtest/gtest.h>

#include <string>

#include "console/headless_terminal.h"
#include "editor/context.h"
#include "editor/screen_view.h"
#include "support/screen_checks.h"

namespace {

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        attachConsole(term);
        showDrawingOnCanvasPage(context_);
    }
    Context& ctx() { return context_; }
    EditorState& state() { return context_.session.state; }
    Document& doc() { return context_.document; }
    Canvas& canvas() { return context_.document.canvas; }
    HeadlessTerminal term;
    Context context_;
};

// The exit warning waits on its own page while a key event may change the drawing:
// the canvas page is written, the warning page keeps its colours and cursor.
TEST_F(CanvasTest, WritesTheCanvasPageWhicheverPageIsActive) {
    setPages(warningPage, warningPage);
    setColors(15, 0);
    moveCursor(12, 48);
    CanvasChange change = canvas().write(5, 9, CanvasCell{'Q', {4, 1, true}});
    EXPECT_EQ(pageCell(canvasPage, 5, 9), (Cell{'Q', 0x80 | 1 << 4 | 4}));
    EXPECT_EQ(shadowAt(doc(), 5, 9), (Shadow{20, 1, 'Q', 1}));
    EXPECT_EQ(pageCell(warningPage, 5, 9), (Cell{32, 7}));
    EXPECT_EQ(activePage(), warningPage);
    EXPECT_EQ(visiblePage(), warningPage);
    EXPECT_EQ(currentAttr(), 15);
    EXPECT_EQ(cursorRow(), 12);
    EXPECT_EQ(cursorCol(), 48);
    EXPECT_EQ(cursorView().row, 12) << "the shown cursor stays on the warning";
    EXPECT_EQ(change.pos, (ScreenPos{5, 9}));
    EXPECT_EQ(change.before, CanvasCell{});
    EXPECT_EQ(change.after, (CanvasCell{'Q', {4, 1, true}}));
}

TEST_F(CanvasTest, GlyphsAreDrawnAsThemselvesAndNothingWrittenShowsABlank) {
    canvas().write(23, 80, CanvasCell{12, {7, 0, false}}); // a form feed would clear the page
    canvas().write(1, 1, CanvasCell{0, {14, 4, false}});   // never written, recoloured
    EXPECT_EQ(pageCell(canvasPage, 23, 80), (Cell{12, 7}));
    EXPECT_EQ(pageCell(canvasPage, 1, 1), (Cell{32, 4 << 4 | 14}));
    EXPECT_EQ(pageText(canvasPage, 24), std::string(80, ' ')) << "nothing scrolled";
}

TEST_F(CanvasTest, ClearEmptiesPageAndShadowAndLeavesColoursAndCursor) {
    canvas().write(3, 3, CanvasCell{'x', {4, 2, false}});
    setColors(9, 1);
    moveCursor(7, 7);
    canvas().clear();
    EXPECT_TRUE(pageBlank(canvasPage));
    expectShadowEmpty(doc());
    EXPECT_EQ(currentAttr(), 1 << 4 | 9);
    EXPECT_EQ(cursorRow(), 7);
}

// Rows 1-23 of the canvas page, as shown, against the drawing cell for cell.
void expectPageShowsDrawing(const Canvas& canvas) {
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            ASSERT_EQ(pageCell(canvasPage, r, c), shownCell(canvas.cell(r, c)))
                << "row " << r << ", column " << c;
}

// Text that reaches column 80 of row 24 scrolls the page, as a PC screen does; the
// drawing is not on the page to be scrolled, and the next frame shows it unmoved.
TEST_F(CanvasTest, AScrollOfTheCanvasPageLeavesTheDrawingAndWhatIsShownOfIt) {
    canvas().write(1, 1, CanvasCell{'A', {14, 1, false}});
    canvas().write(23, 5, CanvasCell{'Z', {7, 0, false}});
    moveCursor(24, 1);
    putText(std::string(80, '-'));
    EXPECT_EQ(cursorRow(), 24) << "the page did scroll";
    EXPECT_EQ(canvas().cell(1, 1), (CanvasCell{'A', {14, 1, false}}));
    expectPageShowsDrawing(canvas());
    waitForInputUpTo(0);
    EXPECT_EQ(cellAt(term.frame, 1, 1), (Cell{'A', 1 << 4 | 14}));
    EXPECT_EQ(cellAt(term.frame, 23, 5).ch, 'Z');
    EXPECT_EQ(cellAt(term.frame, 22, 5).ch, ' ');
}

// A tool's preview stands over the drawing without changing it, and goes with clear.
TEST_F(CanvasTest, TheOverlayShowsOverTheDrawingAndLeavesIt) {
    canvas().write(4, 10, CanvasCell{'x', {12, 2, false}});
    canvas().write(4, 11, CanvasCell{'y', {4, 1, true}});
    Overlay& overlay = state().overlay;
    overlay.put({4, 10}, CanvasCell{'#', {15, 4, false}});
    overlay.highlight({4, 11});
    overlay.highlight({5, 1});                            // a cell never written: blank, in 0 on 7
    overlay.put({24, 1}, CanvasCell{'!', {7, 0, false}}); // below the view: not shown
    EXPECT_EQ(pageCell(canvasPage, 4, 10), (Cell{'#', 4 << 4 | 15}));
    EXPECT_EQ(pageCell(canvasPage, 4, 11), (Cell{'y', 0x80 | 4 << 4 | 1})) << "blink kept";
    EXPECT_EQ(pageCell(canvasPage, 5, 1), (Cell{' ', 7 << 4}));
    EXPECT_EQ(pageText(canvasPage, 24, 1, 1), " ");
    EXPECT_EQ(canvas().cell(4, 10), (CanvasCell{'x', {12, 2, false}}))
        << "the drawing is untouched";
    overlay.clear();
    expectPageShowsDrawing(canvas());
}

// The height is part of the drawing: a resize is a step of the history like a write.
TEST_F(CanvasTest, ResizeGoesThroughTheHistory) {
    canvas().write(20, 3, CanvasCell{'q', {7, 0, false}});
    doc().history.markSaved();
    canvas().resize(10);
    EXPECT_EQ(canvas().rows(), 10);
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(pageCell(canvasPage, 11, 1), Cell{}) << "below the drawing: blank";
    canvas().resize(400);
    state().cursorRow = 400;
    state().cursorCol = 80;
    {
        HistoryStep step(doc()); // a key typed far down a tall drawing
        canvas().write(400, 80, CanvasCell{'w', {7, 0, false}});
        state().cursorRow = 300;
        state().cursorCol = 1;
    }
    EXPECT_EQ(canvas().cell(20, 3), CanvasCell{}) << "a row taken away comes back empty";
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_EQ((ScreenPos{state().cursorRow, state().cursorCol}), (ScreenPos{400, 80}));
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_EQ(canvas().rows(), 10);
    ASSERT_TRUE(doc().history.undoStep());
    EXPECT_EQ(canvas().rows(), CANVAS_ROWS);
    EXPECT_EQ(canvas().cell(20, 3).glyph, 'q');
    EXPECT_EQ(doc().modified, 0);
    expectPageShowsDrawing(canvas());
    while (doc().history.redoStep()) {
    }
    EXPECT_EQ(canvas().rows(), 400);
    EXPECT_EQ(canvas().cell(400, 80).glyph, 'w');
    EXPECT_EQ((ScreenPos{state().cursorRow, state().cursorCol}), (ScreenPos{300, 1}));
    EXPECT_EQ(canvas().cell(20, 3), CanvasCell{});
}

} // namespace
