// A new drawing is a new context: nothing of the last one's session or document
// (its clipboard, a line tool's ends, the history, the notices of row 24) carries
// over into the next.
#include <string>

#include "cell/box_arms.h"
#include "editor/block_tool.h"
#include "editor/command_fixture.h"
#include "editor/notice.h"
#include "editor/tools.h"
#include "tools/line_tool.h"

namespace {

using NewContextTest = CommandTest;

constexpr uint8_t HORIZONTAL = 196, DOWN_AND_HORIZONTAL = 194;

TEST_F(NewContextTest, HasNoneOfTheLastOnesState) {
    // The last drawing: a block copied, a line drawn whose end the line tool
    // remembers, keys typed, and a notice waiting behind the one shown.
    typeAt(2, 2, "ab");
    moveTo(2, 2);
    startBlock(ctx());
    ASSERT_TRUE(blockToolKey(ctx(), Key::character('c')));
    ASSERT_FALSE(ctx().session.clipboard.empty());
    moveTo(5, 5);
    cycleLineTool(ctx());
    ASSERT_TRUE(toolArrow(ctx(), Arrow::Right));
    endTool(ctx());
    ASSERT_EQ(canvas().cell(5, 5).glyph, HORIZONTAL);
    showNotice(ctx(), "the one shown");
    showNotice(ctx(), "the one waiting");

    SetUp(); // the next drawing
    expectShadowEmpty(doc());
    EXPECT_EQ(doc().ansiResetPrefix.size(), 3u);
    EXPECT_EQ(doc().modified, 1);

    // No clipboard to paste, and nothing of the old row 24 before the notice.
    pasteClipboard(ctx());
    EXPECT_EQ(text(24, 1, 45), "Nothing to paste: C or X copies a block first");
    EXPECT_FALSE(blockToolActive(ctx().session));
    EXPECT_FALSE(doc().history.undoStep()) << "no step of the last drawing to undo";
    // The same glyph where the old line ended is a whole straight line here: a line
    // drawn down from it joins both its arms.
    moveTo(5, 5);
    typeGlyph(ctx(), HORIZONTAL);
    moveTo(5, 5);
    cycleLineTool(ctx());
    ASSERT_TRUE(toolArrow(ctx(), Arrow::Down));
    EXPECT_EQ(canvas().cell(5, 5).glyph, DOWN_AND_HORIZONTAL);
    endTool(ctx());
    clearNotice(ctx());
    EXPECT_EQ(text(24, 1, 79), std::string(79, ' ')) << "no notice of the last drawing waits";
}

} // namespace
