#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_parser.h"

namespace {

Key ch(int c) {
    return Key::character(uint8_t(c));
}
Key ext(int s) {
    return Key::extended(uint8_t(s));
}

std::string describeKey(const Key& k) {
    if (k.code) return "c" + std::to_string(k.code);
    if (!k.isMouse()) return "x" + std::to_string(k.scan);
    const char* kinds[] = {"press", "drag", "release"};
    const char* buttons[] = {"left", "middle", "right", "up", "down", "other"};
    return std::string("mouse-") + kinds[int(k.mouse.kind)] + "-" + buttons[int(k.mouse.button)] +
           "@" + std::to_string(k.mouse.row) + "," + std::to_string(k.mouse.col);
}

std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& k : keys) out += describeKey(k) + " ";
    return out;
}

std::string printable(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes)
        out += b >= 32 && b < 127 ? std::string(1, char(b)) : "\\x" + std::to_string(b) + " ";
    return out;
}

// Feeds the bytes in one go, lets the input go quiet, and collects every key.
std::vector<Key> decode(KeyParser& parser, std::string_view bytes, bool quiet = true) {
    for (unsigned char b : bytes) parser.feed(b);
    if (quiet) parser.expire();
    std::vector<Key> keys;
    while (auto k = parser.next()) keys.push_back(*k);
    return keys;
}

std::vector<Key> decode(std::string_view bytes, bool utf8 = true) {
    KeyParser parser(utf8);
    return decode(parser, bytes);
}

struct Case {
    std::string bytes;
    std::vector<Key> keys;
};

void expectAll(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // All at once, and one byte at a time with quiet only at the end (a slow
        // link splits sequences anywhere).
        EXPECT_EQ(describe(decode(c.bytes)), describe(c.keys)) << "bytes: " << printable(c.bytes);
        KeyParser parser;
        std::vector<Key> got;
        for (unsigned char b : c.bytes)
            for (Key k : decode(parser, std::string(1, char(b)), false)) got.push_back(k);
        for (Key k : decode(parser, "", true)) got.push_back(k);
        EXPECT_EQ(describe(got), describe(c.keys)) << "byte by byte: " << printable(c.bytes);
    }
}

} // namespace

TEST(KeyParser, PlainAndControlBytes) {
    expectAll({
        {"aZ~ 5", {ch('a'), ch('Z'), ch('~'), ch(' '), ch('5')}},
        {"\x01\x1a\x03", {ch(1), ch(26), ch(3)}},
        {"\t\r\n", {ch(9), ch(13), ch(10)}}, // Ctrl+J is no Enter
        {"\x1c\x1d", {ch(28), ch(29)}},
        {"\x7f\x08", {ch(8), ch(8)}},
        {std::string("a\0b", 3), {ch('a'), ch('b')}},
    });
}

TEST(KeyParser, KnownSequences) {
    const int UP = 72, LEFT = 75, RIGHT = 77, DOWN = 80;
    expectAll({
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {ext(UP), ext(DOWN), ext(RIGHT), ext(LEFT)}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD", {ext(UP), ext(DOWN), ext(RIGHT), ext(LEFT)}},
        {"\x1b[1;5A\x1b[1;2D\x1b[1;3C\x1bO5B", {ext(UP), ext(LEFT), ext(RIGHT), ext(DOWN)}},
        {"\x1b[H\x1b[1~\x1b[7~\x1bOH", {ext(71), ext(71), ext(71), ext(71)}},
        {"\x1b[F\x1b[4~\x1b[8~\x1bOF", {ext(79), ext(79), ext(79), ext(79)}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {ext(59), ext(60), ext(61), ext(62)}},
        {"\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;6S", {ext(59), ext(60), ext(61), ext(62)}},
        {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
        {"\x1b[15;2~\x1b[21;5~\x1b[3;5~", {ext(63), ext(68), ext(83)}},
        {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
        {"\x1b[11^\x1b[17$\x1b[a", {ext(59), ext(64), ext(UP)}}, // rxvt with modifiers
        {"\x1bOM\x1bOx\x1bOp", {ch(13), ch('8'), ch('0')}},      // keypad
    });
}

TEST(KeyParser, EscapeAloneAltKeysAndAltDigits) {
    expectAll({
        {"\x1b", {ch(27)}},
        {"\x1b\x1b", {ch(27), ch(27)}},
        {"\x1b\x1b[A", {ch(27), ext(72)}},
        {"\x1bq\x1bQ\x1bm\x1b"
         "A\x1bz\x1bp",
         {ext(16), ext(16), ext(50), ext(30), ext(44), ext(25)}},
        {"\x1b"
         "1\x1b"
         "9\x1b"
         "0",
         {ext(59), ext(67), ext(68)}},
        {"\x1b,x", {ch('x')}}, // Alt with a key that has no PC code
        // Alt+U and Alt+E (undo and redo) are keys of their own, either case.
        {"\x1bu\x1b"
         "e\x1bU\x1b"
         "E",
         {ext(22), ext(18), ext(22), ext(18)}},
    });
}

TEST(KeyParser, AltScanCodesOfEveryLetter) {
    const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int first[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            char upper = rows[r][i], lower = char(upper - 'A' + 'a');
            EXPECT_EQ(describe(decode(std::string{'\x1b', lower})),
                      describe({ext(first[r] + int(i))}))
                << upper;
            // Upper-case O opens a sequence; ESC O and quiet is an unfinished one.
            if (upper != 'O') {
                EXPECT_EQ(describe(decode(std::string{'\x1b', upper})),
                          describe({ext(first[r] + int(i))}))
                    << upper;
            }
        }
}

TEST(KeyParser, UnknownSequencesAreDroppedWhole) {
    expectAll({
        {"a\x1b[200~b\x1b[201~c", {ch('a'), ch('b'), ch('c')}}, // bracketed paste marks
        {"a\x1b[?1;2cb", {ch('a'), ch('b')}},                   // a terminal report
        {"a\x1b[23~\x1b[99;5Xb", {ch('a'), ch('b')}},           // F11, nonsense
        {"a\x1bOzb\x1b[[Zc", {ch('a'), ch('b'), ch('c')}},
        {"a\x1b[1 qb", {ch('a'), ch('b')}},     // with an intermediate byte
        {"a\x1b[5Ab", {ch('a'), ch('b')}},      // cursor up 5 is output, not a key
        {"a\x1b[I\x1b[Ob", {ch('a'), ch('b')}}, // focus in and out
    });
}

Key mouse(MouseEvent::Kind kind, MouseEvent::Button button, int row, int col) {
    return Key::mouseReport(MouseEvent{kind, button, row, col});
}

TEST(KeyParser, SgrMouseReports) {
    using K = MouseEvent::Kind;
    using B = MouseEvent::Button;
    expectAll({
        {"a\x1b[<0;10;5Mb", {ch('a'), mouse(K::Press, B::Left, 5, 10), ch('b')}},
        {"\x1b[<32;11;5M\x1b[<32;12;6M\x1b[<0;12;6m",
         {mouse(K::Drag, B::Left, 5, 11), mouse(K::Drag, B::Left, 6, 12),
          mouse(K::Release, B::Left, 6, 12)}},
        {"\x1b[<1;1;1M\x1b[<2;80;25M\x1b[<34;3;4M",
         {mouse(K::Press, B::Middle, 1, 1), mouse(K::Press, B::Right, 25, 80),
          mouse(K::Drag, B::Right, 4, 3)}},
        {"\x1b[<64;3;4M\x1b[<65;3;4M\x1b[<66;3;4M\x1b[<128;3;4M",
         {mouse(K::Press, B::WheelUp, 4, 3), mouse(K::Press, B::WheelDown, 4, 3),
          mouse(K::Press, B::Other, 4, 3), mouse(K::Press, B::Other, 4, 3)}},
        // Shift, Alt and Ctrl are not told apart, as with keys.
        {"\x1b[<4;7;2M\x1b[<24;7;2m",
         {mouse(K::Press, B::Left, 2, 7), mouse(K::Release, B::Left, 2, 7)}},
        {"\x1b[<0;300;200M", {mouse(K::Press, B::Left, 200, 300)}}, // a larger window
        // A move with no button held, and broken reports: nothing at all.
        {"\x1b[<35;10;5Mx", {ch('x')}},
        {"\x1b[<0;10M\x1b[<0;;5M\x1b[<0;10;5;7M\x1b[<0;0;5M\x1b[<0;10;5~\x1b[<0:1;2;3Mx",
         {ch('x')}},
    });
}

TEST(KeyParser, MouseReportsTypeNothing) {
    expectAll({
        // Old style: ESC [ M and three bytes, high ones too (column or row past 95).
        {"a\x1b[M !!b\x1b[M#\xff\xc3"
         "c",
         {ch('a'), ch('b'), ch('c')}},
        {"\x1b[M \x1b[A", {ext(72)}}, // broken off: no report holds a control byte
        {"\x1b[M !", {}},             // cut short by quiet
    });
}

TEST(KeyParser, BrokenAndUnfinishedSequences) {
    expectAll({
        // A control byte cannot be inside a sequence: what came before it is dropped
        // and the byte itself is read.
        {"\x1b[1;\rx", {ch(13), ch('x')}},
        {"\x1b[1\x1b[A", {ext(72)}},
        // Quiet in the middle drops the unfinished part.
        {"\x1b[", {}},
        {"\x1b[1;5", {}},
        {"\x1bO", {}},
        {"\x1b[[", {}},
    });
    KeyParser parser;
    EXPECT_TRUE(decode(parser, "\x1b[1;5", false).empty());
    EXPECT_TRUE(parser.partial());
    EXPECT_EQ(describe(decode(parser, "A", false)), describe({ext(72)}));
    EXPECT_FALSE(parser.partial());
}

// No length of sequence is cut short and its rest typed; one that never ends does
// not swallow the keys after the input goes quiet.
TEST(KeyParser, LongSequencesAreDroppedWhole) {
    const std::string digits(100, '1');
    expectAll({
        {"a\x1b[" + digits + "Ab", {ch('a'), ch('b')}},
        {"\x1b[" + std::string(40, ';') + "mb", {ch('b')}},
        {"\x1bO" + digits + "Pb", {ch('b')}},
        {"\x1b[" + digits + std::string(40, ' ') + "qb", {ch('b')}}, // intermediates
        // Broken off by a byte that cannot be in it: that byte is read afresh.
        {"\x1b[" + digits + "\rb", {ch(13), ch('b')}},
        {"\x1b[" + digits + "\x1b[A", {ext(72)}},
        {"\x1b[" + digits + " 5", {ch('5')}}, // a parameter after an intermediate
    });
    KeyParser parser;
    EXPECT_TRUE(decode(parser, "\x1b[" + std::string(100000, '9'), false).empty());
    EXPECT_TRUE(parser.partial());
    parser.expire();
    EXPECT_FALSE(parser.partial());
    EXPECT_EQ(describe(decode(parser, "x", false)), describe({ch('x')}));
}

TEST(KeyParser, EscWaitsForQuietOrTheNextByte) {
    KeyParser parser;
    EXPECT_TRUE(decode(parser, "\x1b", false).empty());
    EXPECT_TRUE(parser.partial());
    parser.expire();
    EXPECT_FALSE(parser.partial());
    EXPECT_EQ(parser.next(), ch(27));
    EXPECT_EQ(parser.next(), std::nullopt);
    // Nothing waiting: quiet changes nothing.
    parser.expire();
    EXPECT_EQ(parser.next(), std::nullopt);
}

TEST(KeyParser, Utf8ToCodePage437) {
    expectAll({
        {"\xc3\xa9\xc2\xa3\xe2\x96\x91\xe2\x95\x94", {ch(130), ch(156), ch(176), ch(201)}},
        {"a\xe2\x82\xac"
         "b\xf0\x9f\x98\x80"
         "c",
         {ch('a'), ch('b'), ch('c')}}, // no glyph
        {"a\xe2\x86\x90"
         "b",
         {ch('a'), ch('b')}},        // left arrow: code 27, would be Esc
        {"\xe2\x8c\x82", {ch(127)}}, // the house
        {"a\xa9"
         "b\xff"
         "c",
         {ch('a'), ch('b'), ch('c')}}, // stray bytes
        {"a\xc3"
         "b",
         {ch('a'), ch('b')}}, // broken off
        {"\xc0\xaf\xe0\x80\xaf"
         "x",
         {ch('x')}}, // overlong
        {"\xed\xa0\x80"
         "x",
         {ch('x')}},  // surrogate
        {"\xc3", {}}, // unfinished at quiet
    });
    KeyParser parser;
    EXPECT_TRUE(decode(parser, "\xe2\x95", false).empty());
    EXPECT_TRUE(parser.partial());
    EXPECT_EQ(describe(decode(parser, "\x94", false)), describe({ch(201)}));
}

TEST(KeyParser, HighBytesDroppedWithoutUtf8) {
    EXPECT_EQ(describe(decode("a\xc3\xa9"
                              "b\x82",
                              false)),
              describe({ch('a'), ch('b')}));
}

TEST(KeyParser, TerminalSequencesComeFirst) {
    KeyParser parser;
    parser.addSequence("\x1b[11~", ext(63)); // overrides a built-in one
    parser.addSequence("\x1b[Z", ext(15));   // unknown to the built-in table
    parser.addSequence("\x1bO2P", ext(60));  // longer than the built-in ESC O P
    EXPECT_EQ(describe(decode(parser, "\x1b[11~\x1b[Z\x1bOP\x1bO2P\x1b[12~")),
              describe({ext(63), ext(15), ext(59), ext(60), ext(60)}));
    // Byte by byte too.
    std::vector<Key> got;
    for (unsigned char b : std::string("\x1b[Zq\x1bO2P"))
        for (Key k : decode(parser, std::string(1, char(b)), false)) got.push_back(k);
    EXPECT_EQ(describe(got), describe({ext(15), ch('q'), ext(60)}));
}

TEST(KeyParser, LongMixedPasteKeepsOrder) {
    std::string bytes;
    std::vector<Key> want;
    const std::pair<std::string, Key> pieces[] = {
        {"x", ch('x')},
        {"\x1b[A", ext(72)},
        {"\xc3\xa9", ch(130)},
        {"\r", ch(13)},
        {"\x1bOP", ext(59)},
        {"\x1b[200~", {}},
        {"\x7f", ch(8)},
        {"\x1b[21;2~", ext(68)},
        {"\xe2\x95\x94", ch(201)},
        {"\x1b"
         "b",
         ext(48)},
    };
    for (int i = 0; i < 300; ++i) {
        const auto& [b, k] = pieces[(i * 7) % std::size(pieces)];
        bytes += b;
        if (k != Key{}) want.push_back(k);
    }
    EXPECT_EQ(describe(decode(bytes)), describe(want));
}
