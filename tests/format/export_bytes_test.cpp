#include <gtest/gtest.h>

#include "files/document_record.h"
#include "format/ansi_codes.h"
#include "format/export_bytes.h"
#include "support/document_fixture.h"
#include "support/screen_checks.h"

namespace {

std::string bytes(std::initializer_list<int> codes) {
    std::string out;
    for (int c : codes) out += char(c);
    return out;
}

using ExportBytes = DocumentTest;

} // namespace

TEST(AnsiCodes, EndMark) {
    EXPECT_EQ(END_MARK, 26);
}

TEST_F(ExportBytes, EmptyCanvasIsHeaderAndEndMark) {
    EXPECT_EQ(exportBytes(doc()), bytes({0x1B, 0x5B, 0x30, 0x6D, 0x1B, 0x5B, 0x32, 0x4A, 0x1A}));
}

TEST_F(ExportBytes, TwoCellsGiveTheFiftyOneBytes) {
    writeShadow(doc(), 1, 1, {7, 0, 'A', 0});
    writeShadow(doc(), 2, 5, {28, 1, 219, 1});
    const std::string want =
        bytes({0x1B, 0x5B, 0x30, 0x6D, 0x1B, 0x5B, 0x32, 0x4A}) +
        bytes({0x1B, 0x5B, 0x31, 0x3B, 0x31, 0x48, 0x1B, 0x5B, 0x34, 0x30, 0x3B, 0x33, 0x37, 0x6D,
               0x41, 0x1B, 0x5B, 0x30, 0x6D}) +
        bytes({0x1B, 0x5B, 0x32, 0x3B, 0x35, 0x48, 0x1B, 0x5B, 0x34, 0x34, 0x3B, 0x31,
               0x3B, 0x33, 0x31, 0x3B, 0x35, 0x6D, 0xDB, 0x1B, 0x5B, 0x30, 0x6D}) +
        bytes({0x1A});
    EXPECT_EQ(want.size(), 51u);
    EXPECT_EQ(exportBytes(doc()), want);
}

TEST_F(ExportBytes, HeaderCarriesTheWholeScreenColours) {
    struct Case {
        const char* appended;
        std::string header;
    } cases[] = {
        {"", bytes({0x1B, 0x5B, 0x30, 0x6D, 0x1B, 0x5B, 0x32, 0x4A})},
        {";44", bytes({0x1B, 0x5B, 0x30, 0x3B, 0x34, 0x34, 0x6D, 0x1B, 0x5B, 0x32, 0x4A})},
        {";44;1;31;32", std::string{ESC} + "[0;44;1;31;32m" + ESC + "[2J" + ESC + "[0m"},
    };
    for (const auto& c : cases) {
        const std::string prefix = std::string{ESC} + "[0" + c.appended;
        EXPECT_EQ(exportBytes(shadowCanvas(), prefix), c.header + char(26)) << c.appended;
    }
}

// Past 16 parameters the header is what is in force at its end: the last
// background, bold when a bright foreground was chosen, the last foreground.
TEST_F(ExportBytes, ALongHeaderIsWrittenAsWhatIsInForce) {
    auto repeated = [](const char* code, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += code;
        return out;
    };
    const std::string fifteen = repeated(";44", 15);
    struct Case {
        std::string appended, header;
    } cases[] = {
        {fifteen, std::string{ESC} + "[0" + fifteen + "m" + ESC + "[2J"}, // 16 kept as they are
        {repeated(";44", 16), std::string{ESC} + "[0;44m" + ESC + "[2J"},
        {repeated(";41;34", 20), std::string{ESC} + "[0;41;34m" + ESC + "[2J"},
        {";1;31" + repeated(";44", 20) + ";32",
         std::string{ESC} + "[0;44;1;32m" + ESC + "[2J" + ESC + "[0m"},
        {repeated(";30", 20), std::string{ESC} + "[0;30m" + ESC + "[2J"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportBytes(shadowCanvas(), std::string{ESC} + "[0" + c.appended),
                  c.header + '\x1a')
            << c.appended;
    }
}

TEST_F(ExportBytes, AHeaderLeavingBoldOnIsFollowedByAReset) {
    // ESC[0;1;31m ESC[2J ESC[0m, then the record of "A" white on black.
    const std::string record = bytes({0x1B, 0x5B, 0x31, 0x3B, 0x31, 0x48, 0x1B, 0x5B, 0x34, 0x30,
                                      0x3B, 0x33, 0x37, 0x6D, 0x41, 0x1B, 0x5B, 0x30, 0x6D});
    writeShadow(doc(), 1, 1, {7, 0, 'A', 0});
    EXPECT_EQ(exportBytes(shadowCanvas(), std::string{ESC} + "[0;1;31"),
              bytes({0x1B, 0x5B, 0x30, 0x3B, 0x31, 0x3B, 0x33, 0x31, 0x6D, 0x1B, 0x5B, 0x32, 0x4A,
                     0x1B, 0x5B, 0x30, 0x6D}) +
                  record + bytes({0x1A}));
    // Bold from a bright foreground, then a plain one: still bold, still reset.
    EXPECT_EQ(exportBytes(shadowCanvas(), std::string{ESC} + "[0;1;37;30;41"),
              std::string{ESC} + "[0;1;37;30;41m" + ESC + "[2J" + ESC + "[0m" + record + '\x1a');
    // No bold, or no bold left: the header stays as it always was.
    for (const char* prefix : {"[0", "[0;44", "[0;31;47"}) {
        EXPECT_EQ(exportBytes(shadowCanvas(), ESC + std::string{prefix}),
                  ESC + std::string{prefix} + "m" + ESC + "[2J" + record + '\x1a')
            << prefix + 1;
    }
}

TEST_F(ExportBytes, ExportingLeavesTheStateAlone) {
    doc().ansiResetPrefix += ";44";
    writeShadow(doc(), 3, 3, {7, 0, 'x', 0});
    const std::string first = exportBytes(doc());
    EXPECT_EQ(exportBytes(doc()), first);
    EXPECT_EQ(doc().ansiResetPrefix, std::string{ESC} + "[0;44");
    EXPECT_EQ(doc().modified, 1);
}

TEST_F(ExportBytes, SingleRecords) {
    const std::string header = std::string{ESC} + "[0m" + ESC + "[2J";
    struct Case {
        int col, row, glyph, fg, bg, blink;
        std::string record;
    } cases[] = {
        // black on white
        {1, 1, 'B', 0, 7, 0, "\x1b[1;1H\x1b[47;30mB\x1b[0m"},
        // the last cell, two-digit row and column
        {80, 23, '#', 7, 0, 0, "\x1b[23;80H\x1b[40;37m#\x1b[0m"},
        // fgMap 16-31 is the colour less 16; steady since blinkMap says so
        {10, 4, 'q', 20, 0, 0, "\x1b[4;10H\x1b[40;31mq\x1b[0m"},
        // blinking with a plain fgMap, as after the foreground picker
        {2, 12, 'w', 4, 2, 1, "\x1b[12;2H\x1b[42;31;5mw\x1b[0m"},
        // the longest record: bright, blinking, two digits each
        {79, 22, 176, 31, 6, 1, "\x1b[22;79H\x1b[43;1;37;5m\xb0\x1b[0m"},
        // a blank typed with the space bar is a written cell
        {40, 9, ' ', 7, 1, 0, "\x1b[9;40H\x1b[44;37m \x1b[0m"},
        // control codes are raw bytes like any other
        {5, 5, 26, 7, 0, 0, "\x1b[5;5H\x1b[40;37m\x1a\x1b[0m"},
        {6, 5, 27, 7, 0, 0, "\x1b[5;6H\x1b[40;37m\x1b\x1b[0m"},
        {7, 5, 10, 7, 0, 0, "\x1b[5;7H\x1b[40;37m\n\x1b[0m"},
    };
    for (const auto& c : cases) {
        newDocument();
        writeShadow(doc(), c.row, c.col, {c.fg, c.bg, c.glyph, c.blink});
        EXPECT_EQ(exportBytes(doc()), header + c.record + char(26)) << c.row << ";" << c.col;
    }
}

TEST_F(ExportBytes, UnwrittenCellsAreSkippedWhateverTheirColours) {
    // Ctrl+B paints the background of every cell, written or not.
    writeShadow(doc(), 8, 8, {14, 4, 0, 0});
    EXPECT_EQ(exportBytes(doc()).size(), 9u);
}

TEST_F(ExportBytes, RecordsFollowRowOrder) {
    writeShadow(doc(), 2, 1, {7, 0, 'c', 0});
    writeShadow(doc(), 1, 80, {7, 0, 'b', 0});
    writeShadow(doc(), 1, 3, {7, 0, 'a', 0});
    const std::string out = exportBytes(doc());
    const auto a = out.find("[1;3H"), b = out.find("[1;80H"), c = out.find("[2;1H");
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(out.back(), char(26));
    EXPECT_EQ(out.find('\r'), std::string::npos);
}
