/*
 * Checks the mapping between code page 437 and Unicode in both directions, and the plain ASCII
 * character that can stand in for each code. The functions are called directly, with no terminal
 * or fixture. Loops cover the rules that hold for whole ranges of codes, while tables and short
 * lists pin single values and the characters that have no code.
 */
#include <gtest/gtest.h>

#include <set>

#include "console/cp437.h"

TEST(Cp437, EveryCodeButTheBlanksRoundTrips) {
    // A second code giving the same character would make the way back ambiguous. The loop starts
    // at 1 because code 0 shows as a space too, and a space maps back to 32.
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        char32_t u = cp437ToUnicode(uint8_t(code));
        EXPECT_TRUE(seen.insert(u).second)
            << "code " << code << " shares U+" << std::hex << uint32_t(u);
        EXPECT_EQ(unicodeToCp437(u), code) << code;
    }
}

TEST(Cp437, BlankCodesShowBlank) {
    EXPECT_EQ(cp437ToUnicode(0), U' ');
    EXPECT_EQ(cp437ToUnicode(32), U' ');
    // A no-break space keeps 255 distinct from 32, so it survives the round trip although both
    // look blank.
    EXPECT_EQ(cp437ToUnicode(255), U'\u00A0');
    for (int code : {0, 32, 255}) EXPECT_EQ(asciiStandIn(uint8_t(code)), ' ') << code;
    EXPECT_EQ(unicodeToCp437(U' '), 32);
}

TEST(Cp437, SpotValues) {
    struct Case {
        int code;
        char32_t unicode;
        char ascii;
    } cases[] = {
        {1, U'\u263A', 'o'},   {13, U'\u266A', 'j'},  {24, U'\u2191', '^'},  {25, U'\u2193', 'v'},
        {26, U'\u2192', '>'},  {27, U'\u2190', '<'},  {28, U'\u221F', 'L'},  {29, U'\u2194', '-'},
        {127, U'\u2302', '^'}, {130, U'\u00E9', 'e'}, {156, U'\u00A3', 'L'}, {158, U'\u20A7', 'P'},
        {176, U'\u2591', '#'}, {179, U'\u2502', '|'}, {196, U'\u2500', '-'}, {201, U'\u2554', '+'},
        {219, U'\u2588', '#'}, {224, U'\u03B1', 'a'}, {227, U'\u03C0', 'p'}, {254, U'\u25A0', '#'},
        {65, U'A', 'A'},       {126, U'~', '~'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437ToUnicode(uint8_t(c.code)), c.unicode) << c.code;
        EXPECT_EQ(asciiStandIn(uint8_t(c.code)), c.ascii) << c.code;
    }
}

TEST(Cp437, StandInsArePrintableAsciiAndAsciiStandsForItself) {
    for (int code = 0; code < 256; ++code) {
        char a = asciiStandIn(uint8_t(code));
        EXPECT_GE(a, 32) << code;
        EXPECT_LE(a, 126) << code;
        if (code >= 32 && code <= 126) {
            EXPECT_EQ(a, char(code));
        }
    }
}

TEST(Cp437, ReverseMapEdges) {
    for (char32_t c = 32; c <= 126; ++c) EXPECT_EQ(unicodeToCp437(c), int(c));
    // Control characters are refused although the codes of the same numbers have glyphs: 27 is
    // reached from the left arrow, not from Esc.
    for (char32_t c : {U'\0', U'\t', U'\r', U'\x1b', U'\x7f'}) EXPECT_EQ(unicodeToCp437(c), -1);
    // No glyph in the PC set.
    for (char32_t c : {U'\u20AC', U'\u00C0', U'\u4E2D', U'\U0001F600', U'\u0080'})
        EXPECT_EQ(unicodeToCp437(c), -1) << std::hex << uint32_t(c);
    // Look-alikes the PC font draws with one glyph.
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), 225); // beta as sharp s
    // Several characters may lead to one code, but a code gives back only one, so look-alikes do
    // not all survive a round trip.
    EXPECT_EQ(unicodeToCp437(U'\u03BC'), 230); // mu as micro sign
    EXPECT_EQ(unicodeToCp437(U'\u2126'), 234); // ohm as omega
}
