// The line editing of the name prompt and the record form: keys at the cursor,
// moves that stop at the ends, the limit.
#include <gtest/gtest.h>

#include "editor/line_edit.h"

namespace {

Key ext(uint8_t s) {
    return Key::extended(s);
}

TEST(LineEdit, KeysActAtTheCursor) {
    const Key a = Key::character('a'), bs = Key::character(8);
    struct Case {
        std::vector<Key> keys;
        std::string text;
        size_t cursor;
    } cases[] = {
        {{ext(scan::LEFT), a}, "namae", 4},
        {{ext(scan::HOME), ext(scan::LEFT), ext(scan::DELETE)}, "ame", 0},
        {{ext(scan::HOME), bs, ext(scan::RIGHT), bs}, "ame", 0},
        {{ext(scan::END), ext(scan::RIGHT), ext(scan::DELETE), bs}, "nam", 3},
        {{a, a, a}, "nameaa", 6}, // six at most
    };
    for (const Case& c : cases) {
        LineEdit line("name", 6);
        for (const Key& k : c.keys) EXPECT_TRUE(line.apply(k));
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.cursor, c.cursor) << c.text;
    }
    LineEdit line("x");
    EXPECT_FALSE(line.apply(Key::character(13)));
    EXPECT_FALSE(line.apply(ext(scan::UP)));
}

// A name is UTF-8: a typed glyph goes in as its UTF-8 form, and the keys step
// over whole characters; a record's field takes the glyph's code.
TEST(LineEdit, Utf8TextStepsOverWholeCharacters) {
    const Key e = Key::character(130), bs = Key::character(8); // é
    LineEdit name("ab", 8, true);
    for (const Key& k : {e, ext(scan::LEFT), Key::character('x'), ext(scan::RIGHT)})
        EXPECT_TRUE(name.apply(k));
    EXPECT_EQ(name.text, "abx\xC3\xA9");
    EXPECT_EQ(name.cursor, 5u);
    name.apply(bs);
    EXPECT_EQ(name.text, "abx");
    name.apply(e);
    name.apply(ext(scan::HOME));
    name.apply(ext(scan::RIGHT));
    name.apply(ext(scan::RIGHT));
    name.apply(ext(scan::RIGHT));
    name.apply(ext(scan::DELETE));
    EXPECT_EQ(name.text, "abx");
    name.apply(e);
    name.apply(e);
    name.apply(e); // eight bytes at most: no room for a third
    EXPECT_EQ(name.text, "abx\xC3\xA9\xC3\xA9");
    LineEdit field("ab", 8);
    field.apply(e);
    EXPECT_EQ(field.text, "ab\x82");
}

} // namespace
