// Esc at the colour menus and the scatter's prompts leaves them without a change;
// an Esc that begins a key's sequence is that key, not a cancel.
#include <functional>
#include <string>

#include "colour/pickers.h"
#include "colour/recolour.h"
#include "editor/command_fixture.h"
#include "editor/history.h"
#include "glyphs/help_page.h"
#include "glyphs/scatter.h"
#include "support/temp_dir.h"

namespace {

// Everything a cancelled wait must leave as it found it.
struct Snapshot {
    PageCells canvasCells;
    PageCells helpCells;
    ShadowCanvas shadow;
    std::string prefix;
    int modified;
    Pen pen;
    int glyphSet;
    int visible;
    int active;
    CursorView cursor;

    static Snapshot take(const Context& ctx) {
        const EditorState& s = ctx.session.state;
        return {pageCells(canvasPage),
                pageCells(helpPage),
                ctx.document.canvas.shadow(),
                ctx.document.ansiResetPrefix,
                ctx.document.modified,
                s.pen,
                s.glyphSet,
                visiblePage(),
                activePage(),
                cursorView()};
    }
};

bool sameShadow(const ShadowCanvas& a, const ShadowCanvas& b) {
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            if (a.fgMap(r, c) != b.fgMap(r, c) || a.bgMap(r, c) != b.bgMap(r, c) ||
                a.glyphMap(r, c) != b.glyphMap(r, c) || a.blinkMap(r, c) != b.blinkMap(r, c))
                return false;
    return true;
}

struct Wait {
    const char* name;
    std::function<void(Context&)> command;
    std::string answer; // keys that get past the wait and change the drawing
};

const Wait WAITS[] = {
    {"F9 menu", [](Context& ctx) { pickForeground(ctx, FG_KEYS); }, "4"},
    {"F10 menu", [](Context& ctx) { pickBackground(ctx); }, "4"},
    {"Ctrl+B menu", recolourBackground, "4"},
    {"Ctrl+F menu", recolourForeground, "E"},
    {"scatter's count", scatterGlyphs, "3\rA"},
    {"scatter's key", scatterGlyphs, "3\rA"},
};

class EscCancelsTest : public CommandTest {
  protected:
    // A saved drawing in glyph set 2 with an earlier whole-screen colour, the help
    // page drawn, the editing position away from the cells written.
    void setUpDrawing() {
        SetUp();
        state().glyphSet = 2;
        drawStatusLine(ctx());
        drawHelpPage();
        drawKeyMap(state());
        setPen(28, 1, 1);
        typeAt(3, 10, "Hi there");
        setPen(10, 4);
        typeAt(12, 70, "box");
        doc().ansiResetPrefix += ";44";
        doc().history.markSaved(); // as a save leaves it
        moveTo(5, 7);
        setCursorShape(1, 0, 7);
    }
};

void expectUnchanged(const Context& ctx, const Snapshot& before) {
    const EditorState& s = ctx.session.state;
    const Snapshot after = Snapshot::take(ctx);
    EXPECT_EQ(after.canvasCells, before.canvasCells) << "the canvas page, status row included";
    EXPECT_EQ(after.helpCells, before.helpCells);
    EXPECT_TRUE(sameShadow(after.shadow, before.shadow));
    EXPECT_EQ(after.prefix, before.prefix);
    EXPECT_EQ(after.modified, before.modified);
    EXPECT_EQ(after.pen, before.pen);
    EXPECT_EQ(after.glyphSet, before.glyphSet);
    EXPECT_EQ(after.visible, canvasPage);
    EXPECT_EQ(after.active, canvasPage);
    EXPECT_EQ(after.cursor, before.cursor) << "the block cursor at the editing position";
    EXPECT_EQ(currentAttr(), s.penBg() << 4 | s.penFg());
}

TEST_F(EscCancelsTest, EscLeavesEachWaitWithNothingChanged) {
    // Keys typed before the Esc: part of a count, a whole count.
    const std::string beforeEsc[] = {"", "", "", "", "12", "3\r"};
    for (std::size_t i = 0; i < std::size(WAITS); ++i) {
        const Wait& w = WAITS[i];
        SCOPED_TRACE(w.name);
        setUpDrawing();
        const Snapshot before = Snapshot::take(ctx());
        term.typeNow(beforeEsc[i] + "\x1b");
        w.command(ctx());
        expectUnchanged(ctx(), before);
        EXPECT_EQ(state().helpBusy, 0);
    }
}

// The arrow's bytes begin with Esc: the wait goes on and the answer is taken.
TEST_F(EscCancelsTest, AnEscThatBeginsASequenceIsNotACancel) {
    const std::string answers[] = {"\x1b[C4", "\x1b[C4",          "\x1b[C4",
                                   "\x1b[CE", "1\x1b[C\r\x1b[DA", "3\r\x1b[AA"};
    for (std::size_t i = 0; i < std::size(WAITS); ++i) {
        const Wait& w = WAITS[i];
        SCOPED_TRACE(w.name);
        setUpDrawing();
        const PageCells before = pageCells(canvasPage);
        term.typeNow(answers[i]);
        w.command(ctx());
        EXPECT_NE(pageCells(canvasPage), before);
        EXPECT_TRUE(term.scriptDone()) << "every key was read";
    }
}

// Through the whole editor: the Esc that cancels is not the Esc that leaves, and a
// cancelled Ctrl+B or Ctrl+F leaves a saved drawing saved, so the last Esc leaves
// at once.
TEST_F(DrawingTest, CancelledMenusLeaveASavedDrawingSaved) {
    ScopedTempDir dir;
    type("ab");
    type(keys::F(2));
    for (std::string_view opener :
         {std::string_view{"\x02"}, std::string_view{"\x06"}, keys::F(9), keys::F(10)}) {
        type(opener);
        type("\x1b");
    }
    type("\x1b");
    run();
    EXPECT_EQ(quitStatus, 0) << "left without the warning";
    EXPECT_TRUE(term.scriptDone()) << "only the last Esc left";
}

} // namespace
