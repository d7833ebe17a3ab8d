// The screen reader: our own files come back exactly, files from elsewhere give
// the canvas an 80-column terminal would show, and what cannot be shown is counted.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "format/export_bytes.h"
#include "format/load_screen.h"
#include "support/document_fixture.h"
#include "support/screen_checks.h"

namespace {

// Whole-screen colour codes as Ctrl+B and Ctrl+F append them to the prefix.
std::string randomPrefix(std::mt19937& rng) {
    // The closing m is left off, so that more codes can be appended, each led by its own ';'. Kind
    // 0 with digit 4 and then kind 2 with digit 1 give ESC[0;44;1;31.
    std::string prefix = std::string{ESC} + "[0";
    // One prefix in four gets up to 39 codes and the others at most three, so that both prefixes a
    // file keeps as they are and prefixes it shortens come up.
    const int count = int(rng() % 4 == 0 ? rng() % 40 : rng() % 4);
    for (int n = 0; n < count; ++n) {
        // Drawn in statements of their own: C++ leaves the order of calls within one expression
        // open, and a fixed seed should give the same prefix with every compiler.
        const auto digit = std::to_string(rng() % 8);
        const auto kind = unsigned(rng() % 3);
        prefix += kind == 0 ? ";4" + digit : kind == 1 ? ";3" + digit : ";1;3" + digit;
    }
    return prefix;
}

// Glyphs that readers act on, the blank, and any other; about half the cells
// never written. Into a new drawing.
void randomCanvas(Document& doc, std::mt19937& rng) {
    // About a third of the written glyphs come from here. Tab, LF, CR, 26 and ESC act as controls
    // outside a cell's record, so they survive the round trip only if the reader takes the byte
    // after a record's colours as a glyph.
    static const uint8_t awkward[] = {7, 8, 9, 10, 11, 12, 13, 26, 27, 32};
    // A cell is skipped when its draw of 0 to 3 reaches the density: at 1 about a quarter of the
    // cells are written, at 4 all of them.
    const auto density = unsigned(1 + rng() % 4);
    for (int row = 1; row <= CANVAS_ROWS; ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            if (rng() % 4 >= density) continue;
            // The sum stays within 1 to 255. Code 0 is kept out because the reader turns NUL into
            // a blank, so it could not come back as itself.
            const uint8_t glyph =
                rng() % 3 ? uint8_t(1 + rng() % 255) : awkward[rng() % std::size(awkward)];
            // Values of 16 and up carry blink in the colour itself, as putIntoShadow adds it. The
            // separate blink field is drawn on its own, so cells where the two disagree are
            // exported too.
            const auto fg = uint8_t(rng() % 32);
            const auto bg = uint8_t(rng() % 8);
            writeShadow(doc, row, col, {fg, bg, glyph, uint8_t(rng() % 2)});
        }
    }
}

// Into a new drawing.
void putIntoShadow(Document& doc, const LoadedScreen& screen) {
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            const CanvasCell& c = screen.at(row, col);
            // A skipped cell keeps whatever the drawing already holds there, which is why the
            // drawing must be new: an old glyph would turn up in the next export.
            if (!c.written()) continue;
            // Blink goes in twice, as 16 on the foreground and as the last field: a blinking 12 is
            // stored as 28 with the flag set.
            writeShadow(doc, row, col,
                        {uint8_t(c.style.fg() + (c.style.blink() ? 16 : 0)), c.style.bg(), c.glyph,
                         c.style.blink()});
        }
    }
}

// The bytes fed in pieces of random sizes, one byte among them.
LoadedScreen loadInChunks(const std::string& bytes, std::mt19937& rng) {
    LoadedScreen screen;
    LoadedScreenSink sink(screen);
    ScreenReader reader(sink, canvasReading());
    for (size_t at = 0; at < bytes.size();) {
        // A piece may be empty, when the second draw gives 0; the loop still ends, as later draws
        // move on. A piece longer than the rest is cut by substr, and the position then passes the
        // end.
        const size_t n = rng() % 2 ? 1 : rng() % 200;
        reader.feed(std::string_view(bytes).substr(at, n));
        at += n;
    }
    // The counts are taken only after finish(), because some things are settled by nothing more
    // coming: a lone ESC as the last byte, or a SAUCE record, which must be the very end of the
    // file.
    reader.finish();
    // The sink fills in the cells but not these counts. Left unset, they would differ from those
    // of loadScreen, and describe prints them.
    screen.leftOut = canvasLeftOut(reader);
    return screen;
}

// The bytes fed one at a time: every sequence is then read a byte at a time, where
// the whole bytes let the reader take most sequences in one pass.
LoadedScreen loadByteByByte(const std::string& bytes, ReaderOptions options = canvasReading()) {
    LoadedScreen screen;
    LoadedScreenSink sink(screen);
    ScreenReader reader(sink, options);
    // Each view covers the loop's own copy of one byte, which is gone on the next turn. The reader
    // must therefore copy whatever it carries from one call to the next; a view it kept would
    // dangle.
    for (const char byte : bytes) reader.feed(std::string_view(&byte, 1));
    reader.finish();
    screen.leftOut = canvasLeftOut(reader);
    return screen;
}

using ScreenReaderTest = DocumentTest;

} // namespace

// A random drawing is exported, loaded, put into a new drawing and exported again. Comparing the
// two files rather than the drawings also covers the header, the order of records and the cells
// left unwritten.
TEST_F(ScreenReaderTest, EveryFileTheEditorWritesComesBackByteForByte) {
    // One generator runs through all rounds, the chunk sizes included. The n printed on a failure
    // can only be reached again by running the rounds before it.
    std::mt19937 rng(7001);
    for (int n = 0; n < 300; ++n) {
        newDocument();
        randomCanvas(doc(), rng);
        const std::string prefix = randomPrefix(rng);
        const std::string file = exportBytes(shadowCanvas(), prefix);
        const LoadedScreen screen = loadScreen(file);
        // The prefix as the header holds it: the same, or past 16 parameters what
        // is in force at its end.
        ASSERT_EQ(screen.prefix, file.substr(0, file.find('m'))) << n;
        // Each ';' stands for one parameter after the opening 0, so a prefix may come back with
        // another length only if more than 16 follow that 0.
        if (screen.prefix.size() != prefix.size()) {
            ASSERT_GT(std::count(prefix.begin(), prefix.end(), ';'), 16) << n;
        }
        ASSERT_FALSE(screen.leftOut.any()) << n;
        ASSERT_EQ(loadInChunks(file, rng), screen) << n;
        // The second drawing starts empty, so that a cell the reader failed to report is missing
        // from the export instead of being supplied by the first drawing.
        newDocument();
        putIntoShadow(doc(), screen);
        // Exported with the prefix as loaded, not as drawn: a shortened prefix must give the same
        // header again, so that saving a loaded file changes nothing.
        ASSERT_EQ(exportBytes(shadowCanvas(), screen.prefix), file) << n;
    }
}

TEST_F(ScreenReaderTest, AFileOfTheOldExporterPlaysItsFirstCellBright) {
    // Before the header's reset was written, bold stayed on into the first record.
    const std::string old = "\x1b[0;1;31m\x1b[2J"
                            "\x1b[1;1H\x1b[40;37mA\x1b[0m\x1b[1;2H\x1b[40;37mB\x1b[0m\x1a";
    const LoadedScreen screen = loadScreen(old);
    EXPECT_EQ(screen.prefix, "\x1b[0;1;31");
    // Bold from the header is still on when the record sets 37, so 7 + 8 = 15. The reset that
    // closes this record ends it, and B, with the same codes, is a plain 7.
    EXPECT_EQ(screen.at(1, 1).style.fg(), 15);
    EXPECT_EQ(screen.at(1, 2).style.fg(), 7);
}

namespace {

// Colours are in the canvas's order, where 1 is blue and 4 red: ANSI 31 is expected as 4, and as
// 12 with bold. The defaults are what text shows before any colour code.
struct WantCell {
    int row, col;
    char glyph;
    int fg = 7, bg = 0;
    bool blink = false;
};

// Consecutive cells of one colour along a row.
std::vector<WantCell> run(int row, int col, const std::string& text, int fg = 7, int bg = 0,
                          bool blink = false) {
    // Nothing wraps here, so the text must end by column 80. An empty text gives no cells, which
    // is how a case says that the canvas stays empty.
    std::vector<WantCell> cells;
    for (char ch : text) cells.push_back({row, col++, ch, fg, bg, blink});
    return cells;
}

// Joins runs into one expected picture. Their order is free, because describe first sets the cells
// on a grid and then reads that row by row.
std::vector<WantCell> operator+(std::vector<WantCell> a, const std::vector<WantCell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Turns a screen into text, so that a failed comparison shows which cells differ. A lone A gives
// "1,1:65/7/0 | below 0 unknown 0 bright 0 near 0 after 0". The prefix is not part of it, nor is
// the number of rows: empty rows at the end make no difference.
std::string describe(const LoadedScreen& screen) {
    std::string out;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            const CanvasCell& c = screen.at(row, col);
            // A written blank is listed, as 32 with its colours, while a cell never written is
            // left out. The erase cases depend on that difference.
            if (!c.written()) continue;
            out += std::to_string(row) + "," + std::to_string(col) + ":" + std::to_string(c.glyph) +
                   "/" + std::to_string(c.style.fg()) + "/" + std::to_string(c.style.bg()) +
                   (c.style.blink() ? "b" : "") + " ";
        }
    }
    const LeftOut& l = screen.leftOut;
    return out + "| below " + std::to_string(l.rowsBelow) + " unknown " +
           std::to_string(l.unknownSequences) + " bright " + std::to_string(l.brightBackgrounds) +
           " near " + std::to_string(l.approximatedColours) + " after " +
           std::to_string(l.afterEnd.otherBytes) + (l.afterEnd.sauce ? " sauce" : "");
}

// The expected cells go through a real LoadedScreen and the describe above, so that both sides of
// a comparison share one order and one format.
std::string describe(std::vector<WantCell> cells, const LeftOut& l) {
    LoadedScreen screen;
    for (const WantCell& c : cells) {
        // The grid grows before a cell below its last row is set, for the cases that expect glyphs
        // in rows such as 24, 30 or 5000.
        if (c.row > screen.rows()) screen.grid.resize(c.row);
        // The cast to uint8_t matters where char is signed: \xdf must become 223 and not a
        // negative number.
        screen.grid.set(c.row, c.col, {uint8_t(c.glyph), {uint8_t(c.fg), uint8_t(c.bg), c.blink}});
    }
    screen.leftOut = l;
    return describe(screen);
}

// An n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

} // namespace

// Some expectations need working out. ESC[99999;1H lies 99999 - 5000 = 94999 rows below the last,
// and the later move to row 5004 adds nothing, as the farthest row counts and not the sum.
// ESC[4;31m is skipped whole for its unknown 4, so the 31 has no effect and B stays 7. A Tab after
// a record's colours is a glyph only if a full reset follows: before ESC[0;31m it moves to column
// 9 instead.
TEST_F(ScreenReaderTest, ForeignFilesGiveTheCanvasATerminalShows) {
    struct Case {
        const char* what;
        // A string and not a char pointer, so that it can hold a NUL; such a case gives its length
        // as well, or the literal would end there.
        std::string in;
        std::vector<WantCell> cells;
        // Left at its default, it still asserts something: that every count is zero.
        LeftOut leftOut = {};
    } cases[] = {
        {"text", "AB", run(1, 1, "AB")},
        {"CR LF, a bare LF, a CR that overprints", "A\r\nB\nC\rD",
         run(1, 1, "A") + run(2, 1, "B") + run(3, 1, "D")},
        {"tabs to the next multiple of 8", "A\tB\tC",
         run(1, 1, "A") + run(1, 9, "B") + run(1, 17, "C")},
        {"tabs stop at column 80", repeat("\t", 11) + "X", run(1, 80, "X")},
        {"cursor position, defaults and 0", "\x1b[5;10HX\x1b[fY\x1b[3HZ\x1b[0;5HW",
         run(1, 1, "Y") + run(1, 5, "W") + run(3, 1, "Z") + run(5, 10, "X")},
        {"cursor moves", "\x1b[5;5H\x1b[2AX\x1b[3BY\x1b[4CZ\x1b[10DW",
         run(3, 5, "X") + run(6, 2, "W") + run(6, 6, "Y") + run(6, 11, "Z")},
        {"moves stop at the top and left edges", "\x1b[3;3H\x1b[9A\x1b[99DX\x1b[0CY",
         run(1, 1, "X") + run(1, 3, "Y")},
        {"save and restore", "\x1b[4;4H\x1b[sAB\x1b[uC", run(4, 4, "CB")},
        {"erase to the end of the line, from its start, all of it",
         "ABCDE\x1b[1;3H\x1b[K\r\nABCDE\x1b[2;3H\x1b[1K\r\nABC\x1b[2K",
         run(1, 1, "AB") + run(2, 4, "DE")},
        {"erase display homes the cursor", "A\r\nB\x1b[2JC", run(1, 1, "C")},
        {"erase below and above", "A\r\nB\r\nC\x1b[2;1H\x1b[J\x1b[23;1HD\x1b[23;1H\x1b[1J",
         run(1, 1, "")},
        {"erase in another background writes blanks", "\x1b[44m\x1b[2;78H\x1b[K",
         run(2, 78, "   ", 7, 1)},
        {"bold, normal, blink, reverse, their ends, the defaults",
         "\x1b[1;31mA\x1b[22mB\x1b[5mC\x1b[25;7mD\x1b[27;39;49mE\x1b[32;45m\x1b[mF",
         run(1, 1, "A", 12) + run(1, 2, "B", 4) + run(1, 3, "C", 4, 0, true) +
             run(1, 4, "D", 0, 4) + run(1, 5, "E") + run(1, 6, "F")},
        {"ANSI colour order to the PC's", "\x1b[34;43mX\x1b[36;41mY",
         run(1, 1, "X", 1, 6) + run(1, 2, "Y", 3, 4)},
        {"bright foregrounds as 8-15, bright backgrounds as their normal form",
         "\x1b[91mA\x1b[104mB\x1b[0;47;30mC",
         run(1, 1, "A", 12) + run(1, 2, "B", 12, 1) + run(1, 3, "C", 0, 7),
         {.brightBackgrounds = 1}},
        {"codes below 32 are glyphs, NUL a blank", std::string("\x07\x08\x0b\x0c\0Z", 6),
         run(1, 1, "\x07\x08\x0b\x0c Z")},
        {"the end mark ends the picture, what follows it counted",
         "AB\x1a" + std::string("SAUCE00") + "\x1b[5;5HZ",
         run(1, 1, "AB"),
         {.afterEnd = {false, 14}}},
        {"rows below 23 kept, a position's row is the file's",
         "\x1b[23;1HA\r\nB\x1b[30;1HC\x1b[5;1HD",
         run(5, 1, "D") + run(23, 1, "A") + run(24, 1, "B") + run(30, 1, "C")},
        {"a position below the last row is counted, not moved onto it",
         "\x1b[5000;1HKEEP\x1b[99999;1HXX\x1b[4999;1H\x1b[5BYY",
         run(5000, 1, "KEEP"),
         {.rowsBelow = 94999}},
        {"unknown sequences skipped whole",
         "\x1b[58;5;200mA\x1b[4;31mBC\x1b[?25lD\x1b[6nE"
         "\x1b[1;2;3HF\x1b[3JG\x1b[1mH",
         run(1, 1, "ABCDEFG") + run(1, 8, "H", 15),
         {.unknownSequences = 6}},
        {"a sequence cut short by a glyph",
         "\x1b[12\x01Z",
         run(1, 1, "\x01Z"),
         {.unknownSequences = 1}},
        {"a record's rendition takes the next byte as glyph",
         "\x1b[1;1H\x1b[40;37m\x1a\x1b[0m\x1b[1;2H\x1b[44;1;31;5m\x1b\x1b[0m"
         "\x1b[1;3H\x1b[47;30m\n\x1b[0m",
         run(1, 1, "\x1a") + run(1, 2, "\x1b", 12, 1, true) + run(1, 3, "\n", 0, 7)},
        {"any other rendition after a position does not",
         "\x1b[1;1H\x1b[0m\r\nA\x1b[3;1H\x1b[31m\x1a", run(2, 1, "A")},
        {"a record-like rendition before a sequence", "\x1b[1;1H\x1b[40;37m\x1b[5;5HA",
         run(5, 5, "A")},
        // Outside the record's shape only Tab, LF, CR, ESC and the end mark act.
        {"a record's colours, then CR LF, act", "\x1b[5;1H\x1b[40;37m\r\nNEXT", run(6, 1, "NEXT")},
        {"a record's colours, then the end mark and SAUCE",
         "\x1b[24;1H\x1b[40;37m\x1a" + std::string("SAUCE00"),
         run(1, 1, ""),
         {.afterEnd = {false, 7}}},
        {"a record's Tab with half of the reset after it", "\x1b[1;1H\x1b[40;37m\t\x1b[0;31mX",
         run(1, 9, "X", 4)},
        {"a record's ESC opening a sequence", "\x1b[1;1H\x1b[40;37m\x1b[3;3HZ", run(3, 3, "Z")},
        {"other codes are glyphs", std::string("\x03\x10\x07\x08\x0b\x0c\x7f", 7),
         run(1, 1, "\x03\x10\x07\x08\x0b\x0c\x7f")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(loadScreen(c.in)), describe(c.cells, c.leftOut)) << c.what;
        // Whether a record's byte is a glyph depends on the reset behind it, which has not arrived
        // yet when bytes come singly. Both ways of feeding must still reach the same canvas.
        EXPECT_EQ(describe(loadByteByByte(c.in)), describe(c.cells, c.leftOut)) << c.what;
    }
}

namespace {

// Art of every kind of sequence the reader knows, and some it does not, with codes
// and numbers of every length, the header's own colours first, between runs of
// glyphs of every length.
std::string randomSceneArt(std::mt19937& rng) {
    // The empty entry makes a parameter without digits, "005" and the long 31 have leading zeros,
    // and 99999 is a position below the last row.
    static const char* const codes[] = {
        "",     "0",    "1",   "5",   "7", "22", "25", "27", "31",  "39",  "44",
        "49",   "93",   "101", "107", "4", "58", "38", "48", "108", "005", "00000000000000031",
        "4999", "99999"};
    // The last two put a byte of their own between the parameters and the final letter, so the
    // reader has to find the end of a sequence it cannot use.
    static const char* const finals[] = {"m", "m", "m", "t", "H", "f", "A",   "B",  "C",
                                         "D", "J", "K", "s", "u", "n", "?7h", ":1m"};
    std::string art = rng() % 2 ? "\x1b[0;44m\x1b[2J" : "";
    for (int item = 0; item < 400; ++item) {
        const auto what = rng() % 4;
        if (what == 0) {
            // Blocks, and now and then a byte under 32 that is a glyph, NUL or another.
            static const char odd[] = {0, 1, 7, 8, 11, 12, 25, 28, 31, 32, 65, 127, char(255)};
            // 1 to 100 glyphs, about one in eight of them from the odd list. The rest are 176 to
            // 223, the shades, lines and blocks of code page 437.
            for (auto k = 1 + rng() % 100; k > 0; --k)
                art += rng() % 8 ? char(176 + rng() % 48) : odd[rng() % std::size(odd)];
        } else if (what == 1) {
            // Line breaks, tabs, and an ESC alone or before another form.
            static const char* const breaks[] = {"\r\n",  "\r\n",   "\t",       "\033",
                                                 "\033E", "\0337",  "\033(B",   "\033]0;t\007",
                                                 "\033P", "\033\\", "\033\033", "\033\r\n"};
            // A lone ESC joins up with whatever the next item begins with. The table writes ESC in
            // octal because such an escape ends after three digits: "\0337" is ESC and 7, whereas
            // a hex escape would take the 7 in.
            art += breaks[rng() % std::size(breaks)];
        } else {
            art += "\x1b[";
            // From no parameters to 19, so that both a bare ESC[m and lists longer than 16 occur.
            const auto count = rng() % 20;
            for (unsigned k = 0; k < count; ++k) {
                if (k > 0) art += ';';
                art += rng() % 3 ? codes[rng() % std::size(codes)] : std::to_string(rng() % 300);
            }
            art += finals[rng() % std::size(finals)];
        }
    }
    return art;
}

} // namespace

TEST_F(ScreenReaderTest, ArtReadsTheSameWhateverPartsItComesIn) {
    std::mt19937 rng(437);
    for (int n = 0; n < 100; ++n) {
        const std::string art = randomSceneArt(rng);
        // The readings alternate, even rounds Dos and odd ones Vt, as each handles column 80 and a
        // stray ESC in its own way.
        const WrapMode wrap = n % 2 ? WrapMode::Vt : WrapMode::Dos;
        LoadedScreen whole;
        LoadedScreenSink sink(whole);
        ScreenReader reader(sink, canvasReading(wrap));
        reader.feed(art);
        reader.finish();
        whole.leftOut = canvasLeftOut(reader);
        ASSERT_EQ(describe(loadByteByByte(art, canvasReading(wrap))), describe(whole)) << n;
        // loadInChunks takes no wrap mode, so this pair is compared in the default reading,
        // whatever the round's mode is.
        ASSERT_EQ(describe(loadInChunks(art, rng)), describe(loadScreen(art))) << n;
    }
}

// The prefix is the header's colour code without its m, and it begins with 0 even where the header
// does not: 44 becomes 0;44. Loading shortens nothing, as the case with 42 parameters shows. A
// file without a header gets the bare ESC[0.
TEST_F(ScreenReaderTest, TheHeaderBecomesThePrefix) {
    struct Case {
        std::string in, prefix;
    } cases[] = {
        {"\x1b[0m\x1b[2JA", "\x1b[0"},
        {"\x1b[0;44m\x1b[2J", "\x1b[0;44"},
        {"\x1b[44m\x1b[2J", "\x1b[0;44"},
        {"\x1b[0;44;1;31;32m\x1b[2J\x1b[0m", "\x1b[0;44;1;31;32"},
        {"\x1b[0;" + repeat("44;", 40) + "47m\x1b[2J", "\x1b[0;" + repeat("44;", 40) + "47"},
        // Not a header: not the first thing, no erase at once, other codes.
        {"A\x1b[0;44m\x1b[2J", "\x1b[0"},
        {"\x1b[0;44mA\x1b[2J", "\x1b[0"},
        {"\x1b[0;4m\x1b[2J", "\x1b[0"},
        {"", "\x1b[0"},
    };
    for (const auto& c : cases) EXPECT_EQ(loadScreen(c.in).prefix, c.prefix) << c.in;
    // Cells not written show the header's background; an erase in it unwrites.
    const LoadedScreen blue = loadScreen("\x1b[0;44m\x1b[2JAB\x1b[1;1H\x1b[K");
    // The erase runs in background 1, the same as the header's, so A and B become unwritten cells.
    // In any other background it would have written blanks.
    EXPECT_FALSE(blue.at(1, 1).written());
    EXPECT_FALSE(blue.at(1, 2).written());
    // ANSI 44 is the canvas's colour 1. The -1 below means that the prefix sets no background,
    // either because it has no 4x code or because a later 0 takes it back.
    EXPECT_EQ(prefixBackground(blue.prefix), 1);
    EXPECT_EQ(prefixBackground("\x1b[0;1;31"), -1);
    EXPECT_EQ(prefixBackground("\x1b[0;44;0;31"), -1);
}

TEST_F(ScreenReaderTest, NumbersAndPositionsDoNotOverflow) {
    // Positions and moves stop at column 80; below the last row they are counted as
    // far as a number can reach, and moves from there go no further.
    const std::string huge(40, '9');
    // Forty nines are more than 64 bits hold. X, Y and Z all fall below the last row and are
    // dropped; only W, placed at row 5000 and column 80, is drawn.
    const LoadedScreen screen =
        loadScreen("\x1b[" + huge + ";" + huge + "HX\x1b[" + huge + "B\x1b[" + huge + "CY\r\n" +
                   repeat("\x1b[" + huge + "B", 3) + "Z\x1b[5000;80HW");
    EXPECT_EQ(screen.rows(), TALL_ROWS_MAX);
    // The row number stops at 1 << 24, or 16777216, which leaves 16772216 rows below 5000. The
    // later moves down add nothing to that. 87 is the code of W.
    EXPECT_EQ(describe(screen), "5000,80:87/7/0 | below " +
                                    std::to_string((1 << 24) - TALL_ROWS_MAX) +
                                    " unknown 0 bright 0 near 0 after 0");
}

// In the Dos reading a glyph in column 80 moves the cursor to the next row at once, so CR LF after
// a full row leaves an empty row and y lands in row 3. In the Vt reading the cursor waits in
// column 80 until another glyph comes, so y lands in row 2, and a move back by 3 reaches column
// 77. A move forward stops at 80 and wraps in neither.
TEST_F(ScreenReaderTest, TheWrapAfterColumn80AsTheDosConsoleOrXtermReadsIt) {
    const std::string full = repeat("x", 80);
    struct Case {
        const char* what;
        std::string in;
        std::vector<WantCell> dos, vt;
    } cases[] = {
        {"a glyph in column 80, colours, a move forward, a glyph", "\x1b[1;80HA\x1b[31m\x1b[5CB",
         run(1, 80, "A") + run(2, 6, "B", 4), run(1, 80, "B", 4)},
        {"a move forward stops at column 80", "A\x1b[200CBC",
         run(1, 1, "A") + run(1, 80, "B") + run(2, 1, "C"),
         run(1, 1, "A") + run(1, 80, "B") + run(2, 1, "C")},
        {"CR LF, up, 79 forward: column 80 of the row above, the next row follows",
         "X\r\n\x1b[A\x1b[79CYZ", run(1, 1, "X") + run(1, 80, "Y") + run(2, 1, "Z"),
         run(1, 1, "X") + run(1, 80, "Y") + run(2, 1, "Z")},
        {"... and a CR LF after it", "X\r\n\x1b[A\x1b[79CY\r\nZ",
         run(1, 1, "X") + run(1, 80, "Y") + run(3, 1, "Z"),
         run(1, 1, "X") + run(1, 80, "Y") + run(2, 1, "Z")},
        {"a full row then CR LF", full + "\r\ny", run(1, 1, full) + run(3, 1, "y"),
         run(1, 1, full) + run(2, 1, "y")},
        {"a full row then the next row's glyph", full + "y", run(1, 1, full) + run(2, 1, "y"),
         run(1, 1, full) + run(2, 1, "y")},
        {"a full row then a move back", full + "\x1b[3Dy", run(1, 1, full) + run(2, 1, "y"),
         run(1, 1, repeat("x", 76)) + run(1, 77, "y") + run(1, 78, "xxx")},
        {"a position right of the screen, then two glyphs", "\x1b[1;81HAB",
         run(1, 80, "A") + run(2, 1, "B"), run(1, 80, "A") + run(2, 1, "B")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(loadScreen(c.in, WrapMode::Dos)), describe(c.dos, {})) << c.what;
        EXPECT_EQ(describe(loadScreen(c.in, WrapMode::Vt)), describe(c.vt, {})) << c.what;
    }
}

// Beyond the wrap: the DOS reading is the PC's ANSI driver's as ansilove reads
// it, the other xterm's.
TEST_F(ScreenReaderTest, EscapesReverseAndBoldAsTheDosConsoleOrXtermReadsThem) {
    struct Case {
        const char* what;
        // Literals are split after \x1b where a letter from A to F follows, since a hex escape
        // would take that letter as one more digit.
        std::string in;
        std::vector<WantCell> dos;
        // Empty in each case here: the Dos reading drops a stray ESC without counting it and never
        // makes a bright background out of reverse.
        LeftOut dosLeftOut;
        std::vector<WantCell> vt;
        // For 1;7;44;31 the colours are 12 on 1 before the swap. Dos swaps only the low three bits
        // and leaves the 8 in front, giving 9 on 4. Vt swaps them whole, giving 1 on 12; the
        // canvas has no bright backgrounds, so 12 is shown as 4 and counted.
        LeftOut vtLeftOut;
    } cases[] = {
        {"an ESC without [ is dropped, the byte after it drawn",
         "A\x1b"
         "EB",
         run(1, 1, "AEB"),
         {},
         run(1, 1, "AB"),
         {.unknownSequences = 1}},
        {"... a string's opener too",
         "A\x1b]0;t\x07"
         "B",
         run(1, 1,
             "A]0;t\x07"
             "B"),
         {},
         run(1, 1, "AB"),
         {.unknownSequences = 1}},
        {"... a reset, a character set",
         "A\x1b"
         "cB\x1b(BC",
         run(1, 1, "AcB(BC"),
         {},
         run(1, 1, "ABC"),
         {.unknownSequences = 2}},
        {"... another ESC opens a sequence",
         "A\x1b\x1b[31mB",
         run(1, 1, "A") + run(1, 2, "B", 4),
         {},
         run(1, 1, "A") + run(1, 2, "B", 4),
         {.unknownSequences = 1}},
        {"... a line break acts",
         "A\x1b\r\nB",
         run(1, 1, "A") + run(2, 1, "B"),
         {},
         run(1, 1, "A") + run(2, 1, "B"),
         {.unknownSequences = 1}},
        {"... the last byte", "A\x1b", run(1, 1, "A"), {}, run(1, 1, "A"), {.unknownSequences = 1}},
        {"reverse keeps the intensity with the foreground",
         "\x1b[0;1;7mC\x1b[0;1;7;44;31mD",
         run(1, 1, "C", 8, 7) + run(1, 2, "D", 9, 4),
         {},
         run(1, 1, "C", 0, 7) + run(1, 2, "D", 1, 4),
         {.brightBackgrounds = 2}},
        {"bold after a 24-bit colour takes the palette again",
         "\x1b[37m\x1b[1;173;170;173t\x1b[1m\xdf",
         run(1, 1, "\xdf", 15),
         {},
         run(1, 1, "\xdf", 7),
         {.approximatedColours = 1}},
        {"... after 38;2 too",
         "\x1b[38;2;0;0;170m\x1b[1mA",
         run(1, 1, "A", 15),
         {},
         run(1, 1, "A", 1),
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(loadScreen(c.in, WrapMode::Dos)), describe(c.dos, c.dosLeftOut))
            << c.what;
        // An ESC fed alone cannot be judged until the next byte comes, so each reading is also
        // checked a byte at a time.
        EXPECT_EQ(describe(loadByteByByte(c.in, canvasReading(WrapMode::Dos))),
                  describe(c.dos, c.dosLeftOut))
            << c.what;
        EXPECT_EQ(describe(loadScreen(c.in, WrapMode::Vt)), describe(c.vt, c.vtLeftOut)) << c.what;
        EXPECT_EQ(describe(loadByteByByte(c.in, canvasReading(WrapMode::Vt))),
                  describe(c.vt, c.vtLeftOut))
            << c.what;
    }
}

// In the t form the first number picks the background (0) or the foreground (1), and red, green
// and blue follow. A colour that matches the palette exactly, such as 170;85;0 for 6, is not
// counted.
TEST_F(ScreenReaderTest, ColoursOf256And24BitsTakeTheNearestOfOursAndAreCounted) {
    struct Case {
        const char* what;
        std::string in;
        std::vector<WantCell> cells;
        // Counts cells, not colours: with both its colours approximated, the A of the 38;2 and
        // 48;2 case still counts once, while an erase of columns 78 to 80 counts three.
        int near;
    } cases[] = {
        {"24-bit background and foreground, PabloDraw's form",
         "\x1b[0;170;85;0t\x1b[1;250;250;90tAB", run(1, 1, "AB", 14, 6), 2},
        {"exact palette colours are not approximations", "\x1b[1;85;85;255t\x1b[0;0;0;170tA",
         run(1, 1, "A", 9, 1), 0},
        {"a bright RGB background takes the nearest of the eight", "\x1b[48;2;255;255;255mA",
         run(1, 1, "A", 7, 7), 1},
        {"38;2 and 48;2", "\x1b[38;2;200;10;10;48;2;0;0;150mA", run(1, 1, "A", 4, 1), 1},
        {"38;5 and 48;5: the first 16 are ours", "\x1b[38;5;9;48;5;4mA\x1b[38;5;232mB",
         run(1, 1, "A", 12, 1) + run(1, 2, "B", 0, 1), 1},
        {"bold does not brighten a colour given exactly", "\x1b[1m\x1b[38;2;0;0;170mA",
         run(1, 1, "A", 1), 0},
        {"a later 3x code ends the approximation", "\x1b[38;2;1;1;1mA\x1b[37mB",
         run(1, 1, "A", 0) + run(1, 2, "B"), 1},
        {"an erase in an RGB colour writes counted blanks", "\x1b[48;2;1;1;100m\x1b[1;78H\x1b[K",
         run(1, 78, "   ", 7, 1), 3},
    };
    for (const auto& c : cases) {
        const LoadedScreen screen = loadScreen(c.in);
        // Only this count is set, so the others must be zero: a white RGB background shown as 7
        // counts as approximated and not as a bright background.
        EXPECT_EQ(describe(screen), describe(c.cells, {.approximatedColours = c.near})) << c.what;
    }
    // Window operations and broken forms are skipped whole.
    EXPECT_EQ(loadScreen("\x1b[8;25;80t\x1b[0;300;0;0t\x1b[38;2;1mA").leftOut.unknownSequences, 3);
}

TEST_F(ScreenReaderTest, WhatFollowsTheEndMarkIsASauceRecordOrCountedBytes) {
    // 7 + 121 = 128 bytes, the fixed length of a SAUCE record.
    std::string sauce = "SAUCE00" + std::string(121, ' ');
    std::string withComments = sauce;
    // Byte 104 holds the number of comment lines. Two lines of 64 bytes make the 128 after
    // "COMNT", and the whole block then belongs to the record instead of counting as other bytes.
    withComments[104] = 2;
    struct Case {
        const char* what;
        std::string after;
        // Whether a record was found, then the bytes outside it. One byte after the record moves
        // it away from the end of the file, so all 128 + 1 = 129 bytes are counted.
        AfterEnd want;
    } cases[] = {
        {"nothing", "", {false, 0}},
        {"a SAUCE record", sauce, {true, 0}},
        {"a SAUCE record with its comments",
         "COMNT" + std::string(128, 'c') + withComments,
         {true, 0}},
        {"bytes before a SAUCE record", "junk" + sauce, {true, 4}},
        {"SAUCE00 not where a record starts", sauce + "x", {false, 129}},
        {"binary", std::string(200000, '\x01'), {false, 200000}},
    };
    std::mt19937 rng(21);
    for (const auto& c : cases) {
        const std::string file = "AB\x1a" + c.after;
        EXPECT_EQ(loadScreen(file).leftOut.afterEnd, c.want) << c.what;
        // In pieces, the start of a record may arrive long before it is known to be one, so the
        // result must not depend on where the pieces are cut.
        EXPECT_EQ(loadInChunks(file, rng).leftOut.afterEnd, c.want) << c.what;
    }
}

namespace {

// Every span and erase the reader gives, in order.
class RecordingSink : public ScreenSink {
  public:
    // Ignored, so that calls holds nothing but spans and erases.
    void header(const std::string&) override {}
    // The glyphs are copied into calls at once, so the view need not outlive the call. Of the
    // colour only the foreground is noted.
    void writeSpan(int row, int col, std::string_view glyphs, Style colour) override {
        calls += "w" + std::to_string(row) + "," + std::to_string(col) + ":" + std::string(glyphs) +
                 "/" + std::to_string(colour.fg()) + " ";
    }
    // Both columns are included: an erase of a whole row reads e1,1-80.
    void eraseSpan(int row, int fromCol, int toCol) override {
        calls += "e" + std::to_string(row) + "," + std::to_string(fromCol) + "-" +
                 std::to_string(toCol) + " ";
    }
    std::string calls;
};

// The count comes straight from the reader, after finish(), and follows the calls behind a bar, so
// one string checks both what the sink was given and what it was spared.
std::string spans(const std::string& in, ReaderOptions options) {
    RecordingSink sink;
    ScreenReader reader(sink, options);
    reader.feed(in);
    reader.finish();
    return sink.calls + "| below " + std::to_string(reader.leftOut().rowsBelow);
}

} // namespace

TEST_F(ScreenReaderTest, TheSinkTakesSpansOfRowsUpToTheLimit) {
    // With 40 rows, a move of 99 down from row 40 is 99 below; the position in row 99 after it is
    // only 59 below, so 99 stands. Glyphs down there reach no sink. A span ends at a change of
    // colour and at column 80, so 79 x's and yz come as two calls.
    const ReaderOptions tall{40, WrapMode::Dos};
    struct Case {
        std::string in, want;
    } cases[] = {
        {"AB\x1b[31mCD\r\nE", "w1,1:AB/7 w1,3:CD/4 w2,1:E/4 | below 0"},
        // Positions and moves below the limit are counted as line feeds' are.
        {"\x1b[40;1HA\x1b[99BB\x1b[99;5HC", "w40,1:A/7 | below 99"},
        {"\x1b[40;1H\r\nA\x1b[BB\x1b[AC\x1b[40;3HD", "w40,3:D/7 | below 2"},
        {"AB\x1b[1;1H\x1b[K\x1b[2;1H\x1b[1K", "w1,1:AB/7 e1,1-80 e2,1-1 | below 0"},
        {repeat("x", 79) + "yz", "w1,1:" + repeat("x", 79) + "y/7 w2,1:z/7 | below 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(spans(c.in, tall), c.want) << c.in;
    // Erasing the display reaches as far down as anything was printed.
    EXPECT_EQ(spans("\x1b[30;1HA\x1b[2J", tall).substr(0, 13), "w30,1:A/7 e1,");
    // The bar right after row 30's erase shows that it is the last one: the erase stops at the
    // lowest printed row and does not go on to the limit of 40.
    EXPECT_NE(spans("\x1b[30;1HA\x1b[2J", tall).find("e30,1-80 |"), std::string::npos);
}
