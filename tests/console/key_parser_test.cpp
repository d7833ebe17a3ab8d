#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_parser.h"

namespace {

Key ch(int c) {
    return Key::character(uint8_t(c));
}
Key ext(int s, uint8_t mods = 0) {
    return Key::extended(uint8_t(s), mods);
}
constexpr uint8_t SHIFT = keymod::SHIFT, ALT = keymod::ALT, CTRL = keymod::CTRL;

std::string printable(std::string_view bytes);

std::string describeKey(const Key& k) {
    std::string mods;
    if (k.has(SHIFT)) mods += "+shift";
    if (k.has(ALT)) mods += "+alt";
    if (k.has(CTRL)) mods += "+ctrl";
    if (k.code) return "c" + std::to_string(k.code) + mods;
    if (k.isPaste()) return "paste[" + printable(k.pasted) + "]" + mods;
    if (!k.isMouse()) return "x" + std::to_string(k.scan) + mods;
    const char* kinds[] = {"press", "drag", "release"};
    const char* buttons[] = {"left", "middle", "right", "up", "down", "other"};
    return std::string("mouse-") + kinds[int(k.mouse.kind)] + "-" + buttons[int(k.mouse.button)] +
           "@" + std::to_string(k.mouse.row) + "," + std::to_string(k.mouse.col) + mods;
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
        {"\x1b[H\x1b[1~\x1b[7~\x1bOH", {ext(71), ext(71), ext(71), ext(71)}},
        {"\x1b[F\x1b[4~\x1b[8~\x1bOF", {ext(79), ext(79), ext(79), ext(79)}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {ext(59), ext(60), ext(61), ext(62)}},
        {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
        {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
        {"\x1bOM\x1bOx\x1bOp", {ch(13), ch('8'), ch('0')}}, // keypad
    });
}

// Shift, Alt and Ctrl as xterm sends them (a second parameter: 1 plus Shift 1, Alt 2,
// Ctrl 4) and as rxvt does (by the final byte, and Esc before the key for Alt).
TEST(KeyParser, KeysKeepShiftAltAndCtrl) {
    const int HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80, PGDN = 81,
              INS = 82, DEL = 83;
    expectAll({
        {"\x1b[1;2A\x1b[1;5C\x1b[1;3D\x1b[1;8B",
         {ext(UP, SHIFT), ext(RIGHT, CTRL), ext(LEFT, ALT), ext(DOWN, SHIFT | ALT | CTRL)}},
        {"\x1bO5B\x1bO2A\x1bO1;5C", {ext(DOWN, CTRL), ext(UP, SHIFT), ext(RIGHT, CTRL)}},
        {"\x1b[1;2H\x1b[1;5F\x1b[2;2~\x1b[3;5~\x1b[5;3~\x1b[6;6~",
         {ext(HOME, SHIFT), ext(END, CTRL), ext(INS, SHIFT), ext(DEL, CTRL), ext(PGUP, ALT),
          ext(PGDN, SHIFT | CTRL)}},
        {"\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;6S\x1b[15;2~\x1b[21;5~",
         {ext(59, SHIFT), ext(60, CTRL), ext(61, ALT), ext(62, SHIFT | CTRL), ext(63, SHIFT),
          ext(68, CTRL)}},
        {"\x1b[1;1A\x1b[1;A\x1b[1;9A", {ext(UP), ext(UP), ext(UP)}}, // none; Meta is not told
        // rxvt
        {"\x1b[a\x1b[b\x1b[c\x1b[d",
         {ext(UP, SHIFT), ext(DOWN, SHIFT), ext(RIGHT, SHIFT), ext(LEFT, SHIFT)}},
        {"\x1bOa\x1bOb\x1bOc\x1bOd",
         {ext(UP, CTRL), ext(DOWN, CTRL), ext(RIGHT, CTRL), ext(LEFT, CTRL)}},
        {"\x1b[2$\x1b[5^\x1b[6@\x1b[11^\x1b[17$\x1b[21@",
         {ext(INS, SHIFT), ext(PGUP, CTRL), ext(PGDN, SHIFT | CTRL), ext(59, CTRL), ext(64, SHIFT),
          ext(68, SHIFT | CTRL)}},
        {"\x1b\x1b[A\x1b\x1bOd\x1b\x1b[3~\x1b\x1b[11^",
         {ext(UP, ALT), ext(LEFT, ALT | CTRL), ext(DEL, ALT), ext(59, ALT | CTRL)}},
        // Esc before anything else is a key of its own: Alt+1 stands in for F1.
        {"\x1b\x1b"
         "1\x1b\x1bx\x1b\x1b[Z",
         {ch(27), ext(59), ch(27), ext(45), ch(27)}},
        // A character key is its code alone.
        {"\x1bO5M\x1bO2p", {ch(13), ch('0')}},
    });
}

// rxvt's Alt form is one write; an Esc that ended a read and a key in the next
// are two keys, whenever the next read comes.
TEST(KeyParser, EscAtTheEndOfAReadIsNoAltForTheNextRead) {
    KeyParser parser;
    parser.feed(std::string_view("\x1b"));
    parser.feed(std::string_view("\x1b[A"));
    parser.feed(std::string_view("x\x1b"));
    parser.feed(std::string_view("\x1bOP"));
    EXPECT_EQ(describe(decode(parser, "", true)),
              describe({ch(27), ext(72), ch('x'), ch(27), ext(59)}));
}

TEST(KeyParser, EscapeAloneAltKeysAndAltDigits) {
    expectAll({
        {"\x1b", {ch(27)}},
        {"\x1b\x1b", {ch(27), ch(27)}},
        // Esc, then Enter within the Esc's wait: the terminal's Alt+Enter, which has
        // no PC code and is dropped. Esc and Enter as two keys need the quiet spell.
        {"\x1b\r", {}},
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
        {"a\x1b[201~b", {ch('a'), ch('b')}},  // a paste's end mark with no start
        {"a\x1b[?1;2cb", {ch('a'), ch('b')}}, // a terminal report
        {"a\x1b[?2026;2$yb\x1b[2;1$yc", {ch('a'), ch('b'), ch('c')}}, // mode reports
        {"a\x1b[23~\x1b[99;5Xb", {ch('a'), ch('b')}},                 // F11, nonsense
        {"a\x1bOzb\x1b[[Zc", {ch('a'), ch('b'), ch('c')}},
        {"a\x1b[1 qb", {ch('a'), ch('b')}},     // with an intermediate byte
        {"a\x1b[5Ab", {ch('a'), ch('b')}},      // cursor up 5 is output, not a key
        {"a\x1b[I\x1b[Ob", {ch('a'), ch('b')}}, // focus in and out
    });
}

Key mouse(MouseEvent::Kind kind, MouseEvent::Button button, int row, int col, uint8_t mods = 0) {
    return Key::mouseReport(MouseEvent{kind, button, row, col}, mods);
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
        // Shift 4, Alt 8, Ctrl 16.
        {"\x1b[<4;7;2M\x1b[<24;7;2m",
         {mouse(K::Press, B::Left, 2, 7, SHIFT), mouse(K::Release, B::Left, 2, 7, ALT | CTRL)}},
        {"\x1b[<0;300;200M", {mouse(K::Press, B::Left, 200, 300)}}, // a larger window
        // A move with no button held, and broken reports: nothing at all.
        {"\x1b[<35;10;5Mx", {ch('x')}},
        {"\x1b[<0;10M\x1b[<0;;5M\x1b[<0;10;5;7M\x1b[<0;0;5M\x1b[<0;10;5~\x1b[<0:1;2;3Mx",
         {ch('x')}},
        // Malformed, a parameter byte after an intermediate one (-): dropped to the
        // final byte, none of it typed.
        {"\x1b[<0;-5;3M\x1b[<0;-5;3mx", {ch('x')}},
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
    EXPECT_EQ(describe(decode(parser, "A", false)), describe({ext(72, CTRL)}));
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
        {"\x1b[" + digits + " 5", {}}, // a parameter after an intermediate: malformed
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

// The bytes before a pause, the pause (as quiet told to the parser, in two
// halves), the bytes after it, and the keys they make.
struct Split {
    std::string before;
    int pauseMs;
    std::string after;
    std::vector<Key> keys;
};

TEST(KeyParser, ASequenceSplitByAPauseIsReadWholeOrDroppedWhole) {
    using K = MouseEvent::Kind;
    using B = MouseEvent::Button;
    const Split splits[] = {
        {"\x1b[<0;1", 100, "0;5M", {mouse(K::Press, B::Left, 5, 10)}},
        {"\x1b[", 100, "A", {ext(72)}},
        {"\x1b[2", 100, "0~", {ext(67)}},
        {"\xe2\x96", 100, "\x91", {ch(176)}},
        {"\x1b\x1b", 100, "[A", {ext(72, ALT)}},
        {"\x1b[1;5", SEQUENCE_TIMEOUT_MS - 1, "C", {ext(77, CTRL)}},
        {"\x1b]11;rgb:00", 100, "00/0000/0000\x07x", {ch('x')}},
        // Past the wait the front is dropped whole; what comes later is read anew.
        {"\x1b[2", SEQUENCE_TIMEOUT_MS, "x", {ch('x')}},
        {"\xe2\x96", SEQUENCE_TIMEOUT_MS, "x", {ch('x')}},
        {"\x1b]11;", SEQUENCE_TIMEOUT_MS, "x", {ch('x')}},
        // A lone Esc waits only the short spell, then is the Esc key.
        {"\x1b", ESC_TIMEOUT_MS - 1, "x", {ext(45)}},
        {"\x1b", ESC_TIMEOUT_MS, "x", {ch(27), ch('x')}},
        {"\x1b\x1b", SEQUENCE_TIMEOUT_MS, "x", {ch(27), ch(27), ch('x')}},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(printable(split.before) + " | " + std::to_string(split.pauseMs) + " ms | " +
                     printable(split.after));
        KeyParser parser;
        std::vector<Key> got = decode(parser, split.before, false);
        parser.expire(split.pauseMs / 2);
        parser.expire(split.pauseMs - split.pauseMs / 2);
        for (Key k : decode(parser, split.after)) got.push_back(k);
        EXPECT_EQ(describe(got), describe(split.keys));
    }
}

TEST(KeyParser, TheWaitLeftIsTold) {
    KeyParser parser;
    EXPECT_EQ(parser.msToExpiry(), 0);
    parser.feed(std::string_view("\x1b"));
    EXPECT_EQ(parser.msToExpiry(), ESC_TIMEOUT_MS);
    parser.expire(10);
    EXPECT_EQ(parser.msToExpiry(), ESC_TIMEOUT_MS - 10);
    parser.feed('[');
    EXPECT_EQ(parser.msToExpiry(), SEQUENCE_TIMEOUT_MS) << "quiet counts from the last byte";
    parser.expire(100);
    EXPECT_EQ(parser.msToExpiry(), SEQUENCE_TIMEOUT_MS - 100);
    parser.feed('A');
    EXPECT_EQ(parser.msToExpiry(), 0);
    EXPECT_EQ(parser.next(), ext(72));
}

// What a terminal answers in a string (OSC, DCS, APC, PM, SOS) is no key, up to its
// terminator: BEL or ST (ESC \).
TEST(KeyParser, TerminalStringsAreDroppedToTheirTerminator) {
    const std::string longest(MAX_STRING_BYTES, ';');
    expectAll({
        {"a\x1b]11;rgb:0000/0000/0000\x07"
         "b\x1b]0;title\x1b\\c",
         {ch('a'), ch('b'), ch('c')}},
        {"a\x1bP1$r0m\x1b\\b\x1bP>|xterm(388)\x1b\\c", {ch('a'), ch('b'), ch('c')}},
        {"a\x1b_Gi=1;OK\x1b\\b\x1b^note\x1b\\c\x1bX1sos\x1b\\d",
         {ch('a'), ch('b'), ch('c'), ch('d')}},
        // Nothing in it is typed, controls and UTF-8 included.
        {"\x1b]2;\xe2\x96\x91\r\x1a\x07x", {ch('x')}},
        // Esc with anything but a backslash ends it and is read afresh.
        {"\x1b]11;\x1b[Ax", {ext(72), ch('x')}},
        // Alt with P or X: ESC and the letter, then a letter or nothing.
        {"\x1bPx\x1bX", {ext(25), ch('x'), ext(45)}},
        // Bounded: past the longest answer, bytes are keys again.
        {"\x1b]" + longest + "\x07x", {ch('x')}},
        {"\x1b]" + longest + "xy", {ch('x'), ch('y')}},
    });
}

Key paste(std::string_view text) {
    return Key::paste(std::string(text));
}

// Nothing asks the terminal to mark pastes yet; when it does, a paste is one key.
TEST(KeyParser, BracketedPasteIsOneKeyHoldingItsText) {
    expectAll({
        {"a\x1b[200~hi\r\x1b[A\xc3\xa9\x1b[201~b", {ch('a'), paste("hi\r\x1b[A\xc3\xa9"), ch('b')}},
        {"\x1b[200~\x1b[20\x1b[201\x1b\x1b[201~", {paste("\x1b[20\x1b[201\x1b")}},
        {"\x1b[200~\x1b[201~", {paste("")}},
        {"\x1b[200~cut off\x1b[20", {paste("cut off")}}, // quiet ends it
    });
    KeyParser parser;
    const std::vector<Key> keys =
        decode(parser, "\x1b[200~" + std::string(MAX_PASTE_BYTES + 10, 'x') + "\x1b[201~y");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].pasted.size(), MAX_PASTE_BYTES);
    EXPECT_EQ(keys[1], ch('y'));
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
        {"\x1b[23~", {}},
        {"\x7f", ch(8)},
        {"\x1b[21;2~", ext(68, SHIFT)},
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

// A terminal's answer about a private mode is a report, never a key; anything of
// another shape with '$' stays dropped.
TEST(KeyParserReports, ModeAnswersBecomeReports) {
    KeyParser parser;
    EXPECT_EQ(describe(decode(parser, "a\x1b[?1016;2$yb\x1b[?1016$y\x1b[1016;1$y")), "c97 c98 ");
    EXPECT_EQ(parser.nextReport(), (ModeReport{1016, 2}));
    EXPECT_EQ(parser.nextReport(), std::nullopt);
}

// A cursor position report has the form of F3 with modifiers: while one is awaited
// it is the answer, whatever its row; otherwise CSI 1 ; m R is that key, and one of
// another row (an answer that came after its wait ended) is dropped, never typed.
TEST(KeyParserReports, PositionAnswersAreReportsOnlyWhileAwaited) {
    struct Case {
        const char* name;
        int awaited;
        std::string bytes;
        std::string keys;
        std::vector<PositionReport> reports;
    };
    const Case cases[] = {
        {"awaited, on row 2", 1, "a\x1b[2;5Rb", "c97 c98 ", {{2, 5}}},
        {"awaited, on row 1: no Shift+F3", 1, "\x1b[1;2R", "", {{1, 2}}},
        {"three awaited, keys between",
         3,
         "\x1b[2;2Rx\x1b[2;4R\x1b[3;80R",
         "c120 ",
         {{2, 2}, {2, 4}, {3, 80}}},
        {"only as many as awaited", 1, "\x1b[2;2R\x1b[1;2R", "x61+shift ", {{2, 2}}},
        {"not awaited, row 1: Shift+F3", 0, "\x1b[1;2R", "x61+shift ", {}},
        {"not awaited, late, row 2: dropped", 0, "a\x1b[2;3Rb", "c97 c98 ", {}},
        {"not the report's shape", 1, "\x1b[2R\x1b[?2;3R\x1b[2;3;4R", "", {}},
    };
    for (const Case& c : cases) {
        KeyParser parser;
        parser.awaitPositionReports(c.awaited);
        EXPECT_EQ(describe(decode(parser, c.bytes)), c.keys) << c.name;
        std::vector<PositionReport> got;
        while (auto p = parser.nextPositionReport()) got.push_back(*p);
        EXPECT_EQ(got, c.reports) << c.name;
    }
    // The wait given up: the answer that comes next is late.
    KeyParser parser;
    parser.awaitPositionReports(2);
    decode(parser, "\x1b[2;2R", false);
    parser.awaitPositionReports(0);
    EXPECT_EQ(describe(decode(parser, "\x1b[2;4Rq")), "c113 ");
    EXPECT_EQ(parser.nextPositionReport(), (PositionReport{2, 2}));
    EXPECT_EQ(parser.nextPositionReport(), std::nullopt);
}
