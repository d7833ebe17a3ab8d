/*
 * Checks the glyph table and the key lookup against one expected layout. Both count slots from 1
 * to KEY_COUNT, so the slot found for a key is also the index of its code in a glyph set, and 0 is
 * left free to mean no slot or no glyph. The tests compare the slots one by one, then look at the
 * table as a whole for gaps and repeated codes, and last at keys that must not be found.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "editor/glyph_sets.h"

namespace {

std::vector<int> slotsWithoutGlyph(int set) {
    std::vector<int> slots;
    for (int k = 1; k <= KEY_COUNT; ++k)
        if (glyphTable[set][k] == 0) slots.push_back(k);
    return slots;
}

// Slot by slot: the key and its codes in sets 2, 3 and 4, as the table of key
// layout and glyphs gives them.
struct Slot {
    char key;
    // 0 where the key has no glyph in that set. Set 1 has no field because its slots hold 32
    // throughout.
    int set2, set3, set4;
};
// The order is the slot order, shifted by one: Q is slot 25 and stands at index 24. Moving an
// entry changes the slot it is compared with.
constexpr Slot SLOTS[KEY_COUNT] = {
    {'!', 160, 173, 241}, {'@', 161, 0, 242},   {'#', 162, 0, 243},   {'$', 163, 0, 244},
    {'%', 240, 0, 245},   {'^', 0, 0, 246},     {'&', 0, 0, 247},     {'*', 0, 0, 248},
    {'(', 0, 0, 249},     {')', 0, 0, 250},     {'_', 0, 0, 251},     {'+', 0, 0, 252},
    {'1', 142, 164, 218}, {'2', 143, 171, 191}, {'3', 144, 156, 196}, {'4', 147, 172, 179},
    {'5', 148, 166, 195}, {'6', 149, 127, 197}, {'7', 150, 167, 198}, {'8', 111, 236, 181},
    {'9', 152, 145, 190}, {'0', 153, 146, 212}, {'-', 154, 0, 219},   {'=', 155, 165, 254},
    {'Q', 17, 128, 192},  {'W', 23, 135, 217},  {'E', 5, 136, 194},   {'R', 18, 137, 193},
    {'T', 20, 138, 180},  {'Y', 25, 157, 216},  {'U', 21, 139, 213},  {'I', 0, 140, 184},
    {'O', 15, 141, 209},  {'P', 16, 158, 207},  {'[', 176, 169, 220}, {']', 177, 170, 223},
    {'A', 1, 224, 201},   {'S', 19, 225, 187},  {'D', 4, 226, 205},   {'F', 6, 227, 186},
    {'G', 0, 228, 204},   {'H', 8, 229, 206},   {'J', 0, 230, 199},   {'K', 0, 231, 182},
    {'L', 0, 232, 189},   {';', 0, 233, 211},   {'\'', 0, 234, 221},  {'`', 0, 235, 222},
    {'\\', 27, 0, 253},   {'Z', 26, 237, 200},  {'X', 24, 238, 188},  {'C', 3, 239, 203},
    {'V', 22, 131, 202},  {'B', 2, 132, 185},   {'N', 14, 133, 215},  {'M', 0, 134, 214},
    {',', 28, 174, 183},  {'.', 29, 175, 210},  {'/', 159, 168, 208},
};

} // namespace

TEST(GlyphSets, EverySlotHoldsItsKeyAndGlyphs) {
    EXPECT_EQ(keyLayout.keys, "!@#$%^&*()_+1234567890-=QWERTYUIOP[]ASDFGHJKL;'`\\ZXCVBNM,./");
    for (int k = 1; k <= KEY_COUNT; ++k) {
        const Slot& slot = SLOTS[k - 1];
        SCOPED_TRACE(k);
        EXPECT_EQ(keyLayout.keyStrings[k], std::string(1, slot.key));
        EXPECT_EQ(keySlot(std::string(1, slot.key)), k);
        EXPECT_EQ(glyphTable[1][k], 32);
        EXPECT_EQ(glyphTable[2][k], slot.set2);
        EXPECT_EQ(glyphTable[3][k], slot.set3);
        EXPECT_EQ(glyphTable[4][k], slot.set4);
    }
}

TEST(GlyphSets, KeysWithoutGlyph) {
    EXPECT_EQ(slotsWithoutGlyph(1), std::vector<int>{});
    EXPECT_EQ(slotsWithoutGlyph(2),
              (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 32, 41, 43, 44, 45, 46, 47, 48, 56}));
    EXPECT_EQ(slotsWithoutGlyph(3), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 23, 49}));
    EXPECT_EQ(slotsWithoutGlyph(4), std::vector<int>{});
}

TEST(GlyphSets, NoCodeRepeatsInSetsTwoToFour) {
    std::multiset<int> codes;
    // Empty slots are skipped, or their zeros would count as repeats. Sets 2, 3 and 4 fill 43, 46
    // and 59 slots, 148 together; the multiset keeps duplicates and the set drops them, so equal
    // sizes mean no code sits under two keys, even in different sets.
    for (int s = 2; s <= 4; ++s)
        for (int k = 1; k <= KEY_COUNT; ++k)
            if (glyphTable[s][k] != 0) codes.insert(glyphTable[s][k]);
    EXPECT_EQ(codes.size(), 148u);
    EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), 148u);
}

TEST(GlyphSets, KeySlotOfNonKeysIsZero) {
    // Small letters have no slot, so a caller must pass the capital. A key of two characters must
    // not match by one of them: char(59) is the semicolon, which alone is slot 46, and A alone is
    // slot 37.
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
