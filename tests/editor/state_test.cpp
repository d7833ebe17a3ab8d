/*
 * Checks how an attribute byte splits into its fields and what a reset leaves after the state was
 * changed.
 */
#include <gtest/gtest.h>

#include "editor/state.h"
#include "support/screen_checks.h"

TEST(DecodeAttr, SplitsBlinkBackgroundForeground) {
    // 151 is 128 + 16 + 7: blink 1, background 1, foreground 7.
    struct Case {
        int attr;
        DecodedAttr want;
    } cases[] = {
        {7, {0, 0, 7}}, {151, {1, 1, 7}}, {112, {0, 7, 0}}, {255, {1, 7, 15}}, {0, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAttr(c.attr), c.want) << c.attr;
}

TEST(EditorStateReset, StartValues) {
    editorState.pen.colour = 12;
    writeShadow(5, 5, {7, 0, 65, 0});
    resetEditorState();
    EXPECT_EQ(editorState.modified, 1);
    EXPECT_EQ(editorState.ansiResetPrefix.size(), 3u);
    expectShadowEmpty();
}
