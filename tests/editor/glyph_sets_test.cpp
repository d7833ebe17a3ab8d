#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "editor/glyph_sets.h"

namespace {

class GlyphSets : public ::testing::Test {
  protected:
    void SetUp() override { initGlyphSets(); }
};

std::vector<int> slotsWithoutGlyph(int set) {
    std::vector<int> slots;
    for (int k = 1; k <= KEY_COUNT; ++k)
        if (glyphTable[set][k] == 0) slots.push_back(k);
    return slots;
}

} // namespace

TEST_F(GlyphSets, KeyLayoutStringAndArray) {
    EXPECT_EQ(keyLayout.keys, "!@#$%^&*()_+1234567890-=QWERTYUIOP[]ASDFGHJKL;'`\\ZXCVBNM,./");
    EXPECT_EQ(std::set<char>(keyLayout.keys.begin(), keyLayout.keys.end()).size(), 59u);
    for (int k = 1; k <= KEY_COUNT; ++k) {
        EXPECT_EQ(keyLayout.keyStrings[k], std::string(1, keyLayout.keys[k - 1])) << k;
        EXPECT_EQ(keySlot(keyLayout.keyStrings[k]), k);
    }
    EXPECT_EQ(keyLayout.keyStrings[48], "`");
    EXPECT_EQ(keyLayout.keyStrings[49], "\\");
}

TEST_F(GlyphSets, KeysWithoutGlyph) {
    EXPECT_EQ(slotsWithoutGlyph(1), std::vector<int>{});
    EXPECT_EQ(slotsWithoutGlyph(2),
              (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 32, 41, 43, 44, 45, 46, 47, 48, 56}));
    EXPECT_EQ(slotsWithoutGlyph(3), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 23, 49}));
    EXPECT_EQ(slotsWithoutGlyph(4), std::vector<int>{});
}

TEST_F(GlyphSets, SetOneIsBlankAndNoCodeRepeatsInTheOthers) {
    for (int k = 1; k <= KEY_COUNT; ++k) EXPECT_EQ(glyphTable[1][k], 32) << k;
    std::multiset<int> codes;
    for (int s = 2; s <= 4; ++s)
        for (int k = 1; k <= KEY_COUNT; ++k)
            if (glyphTable[s][k] != 0) codes.insert(glyphTable[s][k]);
    EXPECT_EQ(codes.size(), 148u);
    EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), 148u);
}

TEST_F(GlyphSets, SpotValues) {
    struct Case {
        int set, slot, code;
    } cases[] = {
        {2, 20, 111}, {2, 57, 28},  {2, 58, 29},  {2, 1, 160},  {2, 59, 159},
        {3, 1, 173},  {3, 13, 164}, {3, 18, 127}, {3, 59, 168}, {4, 23, 219},
        {4, 1, 241},  {4, 37, 201}, {4, 49, 253}, {4, 59, 208},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glyphTable[c.set][c.slot], c.code) << c.set << "/" << c.slot;
}

TEST_F(GlyphSets, KeySlotOfNonKeysIsZero) {
    const std::string nonKeys[] = {"{",
                                   "}",
                                   "~",
                                   ":",
                                   "<",
                                   ">",
                                   "?",
                                   "\"",
                                   "|",
                                   " ",
                                   "",
                                   "a",
                                   "q",
                                   "z",
                                   "AB",
                                   std::string{'\0', char(59)},
                                   std::string{'\0', char(30)}};
    for (const std::string& key : nonKeys) EXPECT_EQ(keySlot(key), 0) << key;
    EXPECT_EQ(keySlot("!"), 1);
    EXPECT_EQ(keySlot("1"), 13);
    EXPECT_EQ(keySlot("/"), 59);
}

TEST_F(GlyphSets, BuildingTwiceGivesTheSameTables) {
    GlyphTable first = glyphTable;
    initGlyphSets();
    EXPECT_EQ(glyphTable, first);
    EXPECT_EQ(keyLayout.keys.size(), 59u);
}
