/*
 * Checks that attribute bytes split into blink, background and foreground: 151 is 128 + 16 + 7, so
 * it has to give {1, 1, 7}.
 */
#include <gtest/gtest.h>

#include "editor/context.h"
#include "editor/history.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "support/screen_checks.h"

TEST(DecodeAttr, SplitsBlinkBackgroundForeground) {
    struct Case {
        int attr;
        DecodedAttr want;
    } cases[] = {
        {7, {0, 0, 7}}, {151, {1, 1, 7}}, {112, {0, 7, 0}}, {255, {1, 7, 15}}, {0, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAttr(c.attr), c.want) << c.attr;
}
