// The terminal writer: the bytes of typical changes, runs and scrolls, and random
// frames replayed through a small terminal emulator, which must show exactly the
// page, on the strings of several terminfo entries.
#include "console/terminal_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/cp437.h"
#include "console/key_parser.h"
#include "console/terminal_probe.h"
#include "console/vt_screen.h"
#include "console/xterm_strings.h"

namespace {

constexpr uint8_t GREY_ON_BLACK = 0x07;
const CursorView BLOCK_AT_1_1{1, 1, true, 0, 7};

PageCells blankPage(uint8_t attr = GREY_ON_BLACK) {
    PageCells page;
    page.fill(Cell{32, attr});
    return page;
}

Cell& at(PageCells& page, int row, int col) {
    return page[std::size_t((row - 1) * SCREEN_COLS + col - 1)];
}

CursorView blockAt(int row, int col) {
    return CursorView{row, col, true, 0, 7};
}

// A writer that has drawn one frame already, its bytes taken.
struct Drawn {
    explicit Drawn(PageCells first, ColourMode mode = ColourMode::Sixteen,
                   CursorView cursor = BLOCK_AT_1_1)
        : writer(xtermStrings(mode)), page(first) {
        writer.frame(page, cursor, {25, 80});
        writer.take();
    }
    std::string next(CursorView cursor) {
        writer.frame(page, cursor, {25, 80});
        return writer.take();
    }
    TerminalWriter writer;
    PageCells page;
};

TEST(TerminalWriter, TypicalChangesCostTheirFewestBytes) {
    {
        Drawn d(blankPage());
        at(d.page, 1, 1) = Cell{'a', GREY_ON_BLACK};
        EXPECT_EQ("a", d.next(blockAt(1, 2)))
            << "a character at the cursor in the rendition in force";
        EXPECT_EQ("\n", d.next(blockAt(2, 2))) << "Down";
        EXPECT_EQ("\r\n", d.next(blockAt(3, 1))) << "Enter";
        EXPECT_EQ("", d.next(blockAt(3, 1))) << "nothing changed";
        at(d.page, 3, 3) = Cell{'c', GREY_ON_BLACK};
        EXPECT_EQ("  c", d.next(blockAt(3, 4)))
            << "cells between in the rendition in force are cheaper written than jumped";
    }
    {
        Drawn d(blankPage(), ColourMode::Sixteen, blockAt(5, 5));
        at(d.page, 5, 5) = Cell{'x', 0x1c}; // light red on blue
        EXPECT_EQ(csi("91;44mx"), d.next(blockAt(5, 6))) << "both colours in one SGR";
        at(d.page, 5, 6) = Cell{'y', 0x1c};
        EXPECT_EQ("y", d.next(blockAt(5, 7))) << "the rendition stays in force between frames";
        at(d.page, 5, 7) = Cell{'z', 0x14}; // red on blue
        EXPECT_EQ(csi("31mz"), d.next(blockAt(5, 8))) << "only the parameter that differs";
        at(d.page, 5, 9) = Cell{'w', 0x14};
        EXPECT_EQ(csi("Cw"), d.next(blockAt(5, 10))) << "a blank in other colours is jumped";
        at(d.page, 5, 20) = Cell{'v', 0x14};
        EXPECT_EQ(csi("10Cv"), d.next(blockAt(5, 21)));
        at(d.page, 9, 1) = Cell{'u', 0x94}; // blinking red on blue
        EXPECT_EQ("\r\n\n\n\n" + csi("5mu"), d.next(blockAt(9, 2)));
        at(d.page, 9, 2) = Cell{'t', 0x14};
        EXPECT_EQ(csi("0;31;44mt"), d.next(blockAt(9, 3)))
            << "blink goes off only with a reset, and the colours come back with it; G0 "
               "was set to ASCII by the first frame's reset and stays so";
        EXPECT_EQ(csi("20;40H"), d.next(blockAt(20, 40))) << "far away: the absolute move";
    }
}

TEST(TerminalWriter, ColoursFollowTheTerminalsMode) {
    {
        Drawn d(blankPage(), ColourMode::Eight);
        at(d.page, 1, 1) = Cell{'a', 0x0e}; // yellow on black: bold brown
        EXPECT_EQ(csi("1;33ma"), d.next(blockAt(1, 2)));
    }
    {
        Drawn d(blankPage(), ColourMode::Monochrome);
        at(d.page, 1, 1) = Cell{'a', 0x1f}; // bright white on blue: bold, reverse
        EXPECT_EQ(csi("1;7ma"), d.next(blockAt(1, 2)));
        at(d.page, 1, 2) = Cell{'b', 0x07};
        EXPECT_EQ("\x1b[mb", d.next(blockAt(1, 3)));
    }
}

TEST(TerminalWriter, ForgettingRepaintsWithAnExplicitRendition) {
    Drawn d(blankPage());
    d.writer.forget();
    std::string bytes = d.next(BLOCK_AT_1_1);
    // Modes an earlier program may have left, then the clear in the page's background.
    EXPECT_EQ(0u, bytes.find(csi("?7h") + csi("4l") + csi("1;25r") + "\x1b(B" + csi("0;37;40m") +
                             csi("H") + csi("2J")));
    EXPECT_NE(std::string::npos, bytes.find(csi("?12l") + csi("?25h") + csi("2 q")))
        << "the cursor state is forgotten too";

    TerminalWriter w(xtermStrings());
    w.frame(blankPage(), BLOCK_AT_1_1, {25, 80});
    w.leave();
    std::string all = w.take();
    EXPECT_TRUE(all.ends_with("\x1b(B\x1b[m" + csi("?12l") + csi("?25h")));
}

TEST(TerminalWriter, BottomRightCellIsLeftAloneWithoutTheLateWrap) {
    TerminalStrings s = xtermStrings();
    s.lateWrap = false;
    TerminalWriter w(s);
    PageCells page = blankPage();
    at(page, 25, 80) = Cell{'X', GREY_ON_BLACK};
    w.frame(page, BLOCK_AT_1_1, {25, 80});
    VtScreen vt;
    vt.feed(w.take());
    EXPECT_EQ(" ", vt.at(25, 80).text);
    EXPECT_EQ(" ", vt.at(1, 1).text) << "nothing scrolled";
}

TEST(TerminalWriter, MergedRenditionsKeepWhatSurroundsTheirSgr) {
    EXPECT_EQ("\x1b(B\x1b[0;31m", mergeRenditions({"\x1b(B\x1b[m", "\x1b[31m"}));
    EXPECT_EQ("\x1b[0;1;44m\x0f", mergeRenditions({"\x1b[m\x0f", "\x1b[1m", "\x1b[44m"}));
    EXPECT_EQ("\x1b[m\x0f", mergeRenditions({"\x1b[m\x0f"})) << "one string stays as it is";
}

// The terminal colour of each PC foreground and background in each mode, and
// whether the foreground's brightness is bold: written out, not computed, so that a
// fault in the writer's colour code shows against them.
constexpr int SIXTEEN_FG[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int EIGHT_FG[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
constexpr int BACKGROUND[8] = {0, 4, 2, 6, 1, 5, 3, 7};

TEST(TerminalWriter, RenditionsOfEachModeAreTheseSgrs) {
    struct Case {
        ColourMode mode;
        uint8_t attr;
        std::string bytes; // for an 'x' on a blank grey-on-black page, from grey on black
    };
    const Case cases[] = {
        {ColourMode::Sixteen, 0x01, csi("34mx")},    // blue
        {ColourMode::Sixteen, 0x04, csi("31mx")},    // red
        {ColourMode::Sixteen, 0x06, csi("33mx")},    // brown
        {ColourMode::Sixteen, 0x0b, csi("96mx")},    // light cyan
        {ColourMode::Sixteen, 0x0c, csi("91mx")},    // light red
        {ColourMode::Sixteen, 0x35, csi("35;46mx")}, // magenta on cyan
        {ColourMode::Sixteen, 0x62, csi("32;43mx")}, // green on brown
        {ColourMode::Sixteen, 0x87, csi("5mx")},     // blinking grey
        {ColourMode::Eight, 0x09, csi("1;34mx")},    // light blue: bold blue
        {ColourMode::Eight, 0x1c, csi("1;31;44mx")}, // light red on blue
        {ColourMode::Eight, 0x50, csi("30;45mx")},   // black on magenta
        {ColourMode::Monochrome, 0x0f, csi("1mx")},  // bright: bold
        {ColourMode::Monochrome, 0x47, csi("7mx")},  // any background: reverse
        {ColourMode::Monochrome, 0x01, "x"},         // a colour alone shows nothing
    };
    for (const auto& c : cases) {
        Drawn d(blankPage(), c.mode);
        at(d.page, 1, 1) = Cell{'x', c.attr};
        EXPECT_EQ(c.bytes, d.next(blockAt(1, 2))) << "attribute " << int(c.attr);
    }
}

// What the emulator must show for a cell in a mode; a blank only its background.
VtCell expectedCell(Cell cell, ColourMode mode, const TerminalStrings& s) {
    int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
    VtCell v;
    v.text = s.glyphs[cell.ch];
    v.blink = (cell.attr & 0x80) != 0;
    if (mode == ColourMode::Sixteen) {
        v.fg = SIXTEEN_FG[fg];
        v.bg = BACKGROUND[bg];
    } else if (mode == ColourMode::Eight) {
        v.fg = EIGHT_FG[fg];
        v.bg = BACKGROUND[bg];
        v.bold = fg >= 8;
    } else {
        v.bold = fg >= 8;
        v.reverse = bg != 0;
    }
    return v;
}

void expectShows(const VtScreen& vt, const PageCells& page, const TerminalStrings& strings,
                 const std::string& where) {
    ASSERT_EQ(0, vt.unknown) << where;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            Cell cell = page[std::size_t((r - 1) * 80 + c - 1)];
            VtCell want = expectedCell(cell, strings.colours, strings), got = vt.at(r, c);
            if (want.text == " " && !want.reverse) {
                want.fg = got.fg;
                want.blink = got.blink;
                want.bold = got.bold;
            }
            ASSERT_EQ(want, got) << where << " row " << r << " col " << c;
        }
}

struct Entry {
    const char* name;
    TerminalStrings strings;
    bool tmuxRepeat = false; // replayed on a terminal that repeats as tmux does
};

// The emulator for an entry: xterm's repeat, or tmux's.
VtScreen emulatorFor(const Entry& entry, int rows = 25, int cols = 80) {
    VtScreen vt(rows, cols);
    vt.bce = entry.strings.backgroundErase;
    vt.repeatsUtf8 = vt.repeatWraps = !entry.tmuxRepeat;
    return vt;
}

std::vector<Entry> entries() {
    TerminalStrings noRep = xtermStrings();
    noRep.repeatLast = nullptr;
    TerminalStrings synced = xtermStrings();
    synced.syncBegin = csi("?2026h");
    synced.syncEnd = csi("?2026l");
    synced.repeatsAcrossRows = true;
    TerminalStrings mono = xtermStrings(ColourMode::Monochrome);
    mono.repeatsAcrossRows = true;
    TerminalStrings noRegion = xtermStrings(ColourMode::Eight);
    noRegion.scrollRegion = nullptr;
    TerminalStrings realXterm = withUtf8Glyphs(xtermStrings());
    realXterm.repeatsWideGlyphs = realXterm.repeatsAcrossRows = true;
    return {{"xterm 16", xtermStrings()},
            {"xterm 16, repeating UTF-8 glyphs and across rows", realXterm},
            {"xterm 16 in UTF-8 on tmux's repeat", withUtf8Glyphs(xtermStrings()), true},
            {"xterm 8 without csr", noRegion},
            {"xterm monochrome, repeating across rows", mono},
            {"xterm without rep", noRep},
            {"xterm synchronized, repeating across rows", synced},
            {"screen", screenStrings()},
            {"linux", linuxStrings()},
            {"vt100", vt100Strings()}};
}

// Runs of one cell: repeated by the terminal where it can, blanks erased; the bytes
// from a frame of dots on grey on black (the pen then grey on black).
TEST(TerminalWriter, RunsAreRepeatedOrErasedWhereThatIsShorter) {
    TerminalStrings noRep = xtermStrings();
    noRep.repeatLast = nullptr;
    TerminalStrings utf8 = xtermStrings();
    utf8.glyphs[177] = "\u2592";
    TerminalStrings realXterm = utf8;
    realXterm.repeatsWideGlyphs = true;
    std::string shades;
    for (int i = 0; i < 80; ++i) shades += "\u2592";
    struct Case {
        const char* name;
        TerminalStrings strings;
        int row, from, to; // the cells changed on one row
        Cell cell;
        std::string bytes;
    };
    const Cell hash{'#', GREY_ON_BLACK}, blank{' ', GREY_ON_BLACK}, blueBlank{' ', 0x17};
    const Cell shade{177, GREY_ON_BLACK};
    const Case cases[] = {
        {"a row of one glyph", xtermStrings(), 2, 1, 80, hash, "\n#" + csi("79b")},
        {"the same without rep", noRep, 2, 1, 80, hash, "\n" + std::string(80, '#')},
        // A glyph of several bytes is repeated only where the terminal is known to.
        {"a row of a UTF-8 glyph", utf8, 2, 1, 80, shade, "\n" + shades},
        {"the same in xterm", realXterm, 2, 1, 80, shade, "\n\u2592" + csi("79b")},
        {"a short run is written", xtermStrings(), 2, 1, 4, hash, "\n####"},
        {"blanks between dots", xtermStrings(), 2, 11, 30, blank, "\n" + csi("10C") + csi("20X")},
        {"blanks to the row's end", xtermStrings(), 2, 41, 80, blank, "\n" + csi("40C") + csi("K")},
        {"blanks from the row's start", xtermStrings(), 2, 1, 40, blank, "\n" + csi("40X")},
        {"without ech, el1", vt100Strings(), 2, 1, 40, blank, "\n" + csi("39C") + csi("1K")},
        {"another background, with bce", xtermStrings(), 2, 41, 80, blueBlank,
         "\n" + csi("40C") + csi("44m") + csi("K")},
        {"another background, without bce", screenStrings(), 2, 75, 80, blueBlank,
         "\n" + csi("74C") + csi("44m") + "      "},
    };
    for (const auto& c : cases) {
        PageCells dots = blankPage();
        for (Cell& cell : dots) cell = Cell{'.', GREY_ON_BLACK};
        TerminalWriter writer(c.strings);
        writer.frame(dots, BLOCK_AT_1_1, {25, 80});
        writer.take();
        for (int col = c.from; col <= c.to; ++col) at(dots, c.row, col) = c.cell;
        CursorView cursor = blockAt(c.row, c.to);
        writer.frame(dots, cursor, {25, 80});
        std::string bytes = writer.take();
        EXPECT_EQ(c.bytes, bytes.substr(0, c.bytes.size())) << c.name;
        VtScreen vt;
        vt.bce = c.strings.backgroundErase;
        writer.forget();
        writer.frame(dots, cursor, {25, 80});
        vt.feed(writer.take());
        expectShows(vt, dots, c.strings, c.name);
    }
}

// The rest of the screen in one background is erased at once, and a repaint clears
// the screen in the background most of the frame has.
TEST(TerminalWriter, ScreensOfBlanksAreErasedWhole) {
    PageCells blue = blankPage(0x17);
    at(blue, 1, 1) = Cell{'x', 0x17};
    TerminalWriter writer(xtermStrings());
    writer.frame(blue, blockAt(1, 2), {25, 80});
    std::string first = writer.take();
    EXPECT_NE(std::string::npos,
              first.find("\x1b(B" + csi("0;37;44m") + csi("H") + csi("2J") + "x"))
        << "cleared in blue, only the glyph written";
    EXPECT_LT(first.size(), 60u);

    PageCells black = blankPage();
    at(black, 1, 1) = Cell{'x', 0x17};
    writer.frame(black, blockAt(1, 2), {25, 80});
    EXPECT_EQ(csi("40m") + csi("J"), writer.take()) << "from the cursor to the end: ed";

    // A screen wiped but for its first and last rows: erased from the first change,
    // in the pen in force, the row kept above it and the last row written again.
    PageCells full = blankPage();
    for (int i = 0; i < 25 * 80; ++i) full[std::size_t(i)] = Cell{'x', GREY_ON_BLACK};
    PageCells wiped = blankPage();
    for (int c = 1; c <= 80; ++c) at(wiped, 1, c) = at(full, 1, c);
    for (int c = 1; c <= 6; ++c) at(wiped, 25, c) = Cell{uint8_t("status"[c - 1]), GREY_ON_BLACK};
    writer.frame(full, blockAt(1, 1), {25, 80});
    writer.take();
    writer.frame(wiped, blockAt(1, 1), {25, 80});
    const std::string bytes = writer.take();
    EXPECT_EQ("\n" + csi("J") + csi("25;1Hstatus") + csi("H"), bytes);
    VtScreen vt;
    writer.forget();
    writer.frame(full, blockAt(1, 1), {25, 80});
    vt.feed(writer.take());
    vt.feed(bytes);
    expectShows(vt, wiped, xtermStrings(), "wiped");
}

// A frame of many bytes is written with the cursor hidden, inside synchronized output
// where the terminal has it; a small one is not.
TEST(TerminalWriter, LargeFramesHideTheCursorWhileTheyAreWritten) {
    TerminalStrings synced = xtermStrings();
    synced.syncBegin = csi("?2026h");
    synced.syncEnd = csi("?2026l");
    PageCells page = blankPage();
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = Cell{uint8_t('a' + i % 26), 0x07};
    for (const TerminalStrings& s : {synced, xtermStrings()}) {
        TerminalWriter writer(s);
        writer.frame(blankPage(), blockAt(3, 3), {25, 80});
        writer.take();
        writer.frame(page, blockAt(3, 3), {25, 80});
        std::string bytes = writer.take();
        EXPECT_EQ(0u, bytes.find(s.syncBegin + csi("?25l"))) << "hidden before the frame";
        EXPECT_TRUE(bytes.ends_with(csi("3;3H") + csi("?12l") + csi("?25h") + s.syncEnd))
            << "shown again where it is, the shape kept";
        at(page, 3, 3) = Cell{'!', 0x07};
        writer.frame(page, blockAt(3, 4), {25, 80});
        EXPECT_EQ("!", writer.take());
    }
}

// An earlier program's scroll region, line drawing in G0, insert mode or autowrap off
// (a printf before the editor in the same terminal) change nothing the first frame
// and the next show.
TEST(TerminalWriter, TheFirstFrameUndoesAnEarlierProgramsModes) {
    PageCells page = blankPage();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            at(page, r, c) = Cell{uint8_t('a' + (r + c) % 26), uint8_t(r % 2 ? 0x07 : 0x1e)};
    for (std::string before : {"\x1b[1;20r", "\x1b(0", "\x1b[4h", "\x1b[?7l"}) {
        for (const Entry& entry : entries()) {
            // A terminal without a region or an insert mode is never left in one.
            if (!entry.strings.scrollRegion && before.ends_with('r')) continue;
            if (before == csi("4h") &&
                entry.strings.resetModes.find(csi("4l")) == std::string::npos)
                continue;
            std::string where = entry.name + std::string(" after ") + before.substr(1);
            TerminalWriter writer(entry.strings);
            VtScreen vt = emulatorFor(entry);
            vt.feed(before);
            writer.frame(page, blockAt(1, 1), {25, 80});
            vt.feed(writer.take());
            expectShows(vt, page, entry.strings, where);
            at(page, 25, 79) = Cell{'!', 0x07};
            writer.frame(page, blockAt(1, 1), {25, 80});
            vt.feed(writer.take());
            expectShows(vt, page, entry.strings, where + ", then a change");
            at(page, 25, 79) = Cell{'a', 0x07};
        }
    }
}

// Rows 1-23 moved as a view moves over a drawing: the terminal scrolls them, rows 24
// and 25 stay, and only the rows that come into view are written.
TEST(TerminalWriter, AViewThatMovesScrollsForThePriceOfItsNewRows) {
    TerminalStrings noRegion = xtermStrings();
    noRegion.scrollRegion = nullptr;
    struct Case {
        const char* name;
        TerminalStrings strings;
        int shift; // rows up; negative down
        std::string scroll;
    };
    const Case cases[] = {
        {"xterm, one row up", xtermStrings(), 1, csi("1;23r") + csi("23;1H") + "\n" + csi("1;25r")},
        {"xterm, three rows down", xtermStrings(), -3,
         csi("1;23r") + csi("H") + csi("3T") + csi("1;25r")},
        {"vt100, two rows down", vt100Strings(), -2,
         csi("1;23r") + csi("H") + "\x1bM\x1bM" + csi("1;25r")},
        {"without a region, one row up", noRegion, 1, csi("1M") + csi("23;1H") + csi("1L")},
        {"without a region, two rows down", noRegion, -2,
         csi("22;1H") + csi("2M") + csi("H") + csi("2L")},
    };
    for (const auto& c : cases) {
        // Every row different: a letter of its own in a colour of its own.
        PageCells page = blankPage();
        auto fillRow = [&](int r, int content) {
            for (int col = 1; col <= 80; ++col)
                at(page, r, col) = Cell{uint8_t('A' + content % 26), uint8_t(1 + content % 7)};
        };
        for (int r = 1; r <= 25; ++r) fillRow(r, r);
        TerminalWriter writer(c.strings);
        VtScreen vt;
        vt.bce = c.strings.backgroundErase;
        writer.frame(page, blockAt(1, 1), {25, 80});
        vt.feed(writer.take());
        PageCells was = page;
        for (int r = 1; r <= 23; ++r) {
            int from = r + c.shift;
            if (from >= 1 && from <= 23)
                for (int col = 1; col <= 80; ++col) at(page, r, col) = at(was, from, col);
            else
                fillRow(r, 100 + r);
        }
        writer.frame(page, blockAt(1, 1), {25, 80});
        std::string bytes = writer.take();
        vt.feed(bytes);
        expectShows(vt, page, c.strings, c.name);
        EXPECT_EQ(0u, bytes.find(c.scroll)) << c.name;
        // A row of one glyph costs the glyph, its colour and a repeat or the row itself.
        std::size_t row = c.strings.repeatLast ? 12 : 87;
        EXPECT_LE(bytes.size(), c.scroll.size() + std::size_t(std::abs(c.shift)) * (row + 8))
            << c.name;
    }
}

// Random pages from few glyphs and colours (so that runs, gaps and blank row ends
// occur), changed a few cells, a whole area, long runs of one cell, or rows 1-23
// shifted as a view moves, on several terminals' strings and in windows of the
// page's size and larger.
TEST(TerminalWriter, ReplayedFramesShowExactlyThePage) {
    std::mt19937 rng(12);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const uint8_t glyphs[] = {32, 32, 32, 'a', 'b', 219, 177, 0};
    auto randomCell = [&] {
        uint8_t attr = uint8_t(pick(3) == 0 ? pick(256) : pick(2) ? 0x07 : 0x1e);
        return Cell{glyphs[pick(8)], attr};
    };
    for (const Entry& entry : entries()) {
        for (ScreenSize size : {ScreenSize{25, 80}, ScreenSize{30, 100}}) {
            TerminalWriter writer(entry.strings);
            VtScreen vt = emulatorFor(entry, size.rows, size.cols);
            // Stops of its own: a tab on them would land wrong.
            for (std::size_t c = 0; c < vt.tabStops.size(); ++c) vt.tabStops[c] = c % 3 == 0;
            PageCells page = blankPage();
            int scrolled = 0, tabsSet = 0;
            for (int frame = 0; frame < 200; ++frame) {
                switch (pick(6)) {
                case 0: // everywhere
                    for (int i = 0; i < 2000; ++i) page[std::size_t(pick(2000))] = randomCell();
                    break;
                case 1: { // long runs of one cell
                    for (int i = 0; i < 4; ++i) {
                        Cell run = randomCell();
                        int from = pick(2000), n = pick(300);
                        for (int k = from; k < std::min(2000, from + n); ++k)
                            page[std::size_t(k)] = run;
                    }
                    break;
                }
                case 2: { // the view moves: rows 1-23 shift, new rows come in
                    int shift = (1 + pick(pick(3) ? 3 : 22)) * (pick(2) ? 1 : -1);
                    PageCells was = page;
                    for (int r = 1; r <= 23; ++r)
                        for (int c = 1; c <= 80; ++c)
                            at(page, r, c) = r + shift >= 1 && r + shift <= 23
                                                 ? at(was, r + shift, c)
                                                 : randomCell();
                    break;
                }
                default:
                    for (int i = pick(12); i > 0; --i) page[std::size_t(pick(2000))] = randomCell();
                }
                if (frame % 50 == 49) writer.forget();
                CursorView cursor{1 + pick(25), 1 + pick(80), pick(4) != 0, pick(2) ? 0 : 6, 7};
                writer.frame(page, cursor, size);
                std::string bytes = writer.take();
                scrolled += bytes.find(entry.strings.scrollRegion
                                           ? entry.strings.scrollRegion(1, 23)
                                           : entry.strings.deleteLines(1)) != std::string::npos;
                tabsSet += bytes.find(csi("3g")) != std::string::npos;
                vt.feed(bytes);
                std::string where = std::string(entry.name) + " " + std::to_string(size.rows) +
                                    " rows, frame " + std::to_string(frame);
                expectShows(vt, page, entry.strings, where);
                if (::testing::Test::HasFatalFailure()) return;
                if (!entry.strings.cursorHidden.empty()) {
                    ASSERT_EQ(cursor.visible, vt.cursorVisible) << where;
                }
                ASSERT_EQ(cursor.row, vt.row) << where;
                ASSERT_EQ(cursor.col, vt.col) << where;
                ASSERT_EQ(1, vt.top) << where << ": the scroll region is put back";
                ASSERT_EQ(size.rows, vt.regionBottom()) << where;
            }
            if (size.cols == 80) {
                EXPECT_GT(scrolled, 3) << entry.name << ": frames that scrolled";
                EXPECT_EQ(1, tabsSet)
                    << entry.name << ": tab stops set once, kept through forget()";
            }
        }
    }
}

} // namespace

namespace {

// The questions of the start, as the writer puts them, answered by an emulator (or
// not at all) and read back by the key parser: what the answers decide.
struct Asked {
    AbilityQuestions questions;
    TerminalAbilities found;
};

Asked askAndAnswer(TerminalWriter& writer, VtScreen& vt, bool answered) {
    const int modes[] = {2026};
    Asked a;
    a.questions = writer.askAbilities({25, 80}, modes);
    vt.feed(writer.take());
    KeyParser parser;
    parser.awaitPositionReports(a.questions.positions);
    if (answered) parser.feed(vt.answers);
    std::vector<PositionReport> positions;
    while (auto p = parser.nextPositionReport()) positions.push_back(*p);
    std::vector<ModeReport> reports;
    while (auto r = parser.nextReport()) reports.push_back(*r);
    a.found = abilitiesOf(a.questions, positions, reports);
    writer.useAbilities(a.found);
    return a;
}

} // namespace

// The probe asks the terminal whether rep repeats a UTF-8 glyph and past the row's
// end, and for synchronized output: an xterm says yes to both repeats, tmux no, and
// a terminal that does not answer gets neither. What is asked never shows, and the
// frames after it are written as the answers allow, replayed exactly.
TEST(TerminalWriter, TheStartsQuestionsDecideHowRunsAreWritten) {
    struct Case {
        const char* name;
        bool tmuxRepeat, answered;
        int synchronized; // the emulator's answer for mode 2026
        TerminalAbilities found;
        std::string frameStart; // of the frame of shades after the first
    };
    std::string shades;
    for (int i = 0; i < 80; ++i) shades += "\u2592";
    const Case cases[] = {
        {"xterm", false, true, 0, {true, true, false}, "\u2592" + csi("1839b")},
        {"tmux", true, true, 0, {false, false, false}, shades},
        // A frame this long goes out inside synchronized output.
        {"tmux with synchronized output", true, true, 2, {false, false, true}, csi("?2026h")},
        {"no answer", false, false, 2, {false, false, false}, shades},
    };
    TerminalStrings strings = withUtf8Glyphs(xtermStrings());
    strings.askPosition = csi("6n");
    for (const Case& c : cases) {
        TerminalWriter writer(strings);
        VtScreen vt = emulatorFor({c.name, strings, c.tmuxRepeat});
        vt.synchronizedOutput = c.synchronized;
        vt.feed(csi("?1049h")); // the editor's screen, as the backend enters it
        const Asked asked = askAndAnswer(writer, vt, c.answered);
        EXPECT_EQ(3, asked.questions.positions) << c.name;
        EXPECT_EQ(c.found, asked.found) << c.name;
        EXPECT_FALSE(vt.cursorVisible) << c.name;
        for (int r = 1; r <= 25; ++r)
            ASSERT_EQ(std::string(80, ' '), vt.rowText(r)) << c.name << ": what was asked shows";
        ASSERT_EQ(VtCell{}, vt.at(2, 1)) << c.name << ": in the terminal's own colours";

        PageCells page = blankPage();
        writer.frame(page, blockAt(24, 1), {25, 80});
        vt.feed(writer.take());
        for (int i = 0; i < 23 * 80; ++i) page[std::size_t(i)] = Cell{177, GREY_ON_BLACK};
        writer.frame(page, blockAt(24, 1), {25, 80});
        const std::string bytes = writer.take();
        EXPECT_NE(std::string::npos, bytes.find(c.frameStart)) << c.name;
        if (!c.found.repeatsWideGlyphs) {
            EXPECT_EQ(std::string::npos, bytes.find('b')) << c.name << ": no rep";
        }
        vt.feed(bytes);
        expectShows(vt, page, strings, c.name);
    }
}

namespace {

// The tab stops an emulator has, as the columns of them.
std::vector<int> tabColumns(const VtScreen& vt) {
    std::vector<int> cols;
    for (int c = 1; c < int(vt.tabStops.size()); ++c)
        if (vt.tabStops[std::size_t(c)]) cols.push_back(c);
    return cols;
}

std::vector<int> everyEighth(int cols) {
    std::vector<int> stops;
    for (int c = 9; c <= cols; c += 8) stops.push_back(c);
    return stops;
}

} // namespace

// Tabs are used only once the writer has set the stops itself, every 8 columns
// across the window (and again when it grows), in a frame where that pays; the
// terminal is left with them so.
TEST(TerminalWriter, TabsAreUsedOnStopsTheWriterSet) {
    PageCells words = blankPage();
    for (int r = 2; r <= 20; r += 2)
        for (int c = 1; c <= 73; c += 8) at(words, r, c) = Cell{uint8_t('a' + r), GREY_ON_BLACK};
    TerminalWriter writer(xtermStrings());
    VtScreen vt;
    for (int c = 1; c <= 80; ++c) vt.tabStops[std::size_t(c)] = c % 3 == 0; // someone's own
    writer.frame(blankPage(), blockAt(1, 1), {25, 80});
    vt.feed(writer.take());
    EXPECT_EQ(tabColumns(vt)[0], 3) << "a small frame sets none";

    writer.frame(words, blockAt(1, 1), {25, 80});
    std::string bytes = writer.take();
    EXPECT_EQ(0u, bytes.find(csi("3g") + csi("8C") + "\x1bH" + csi("8C") + "\x1bH"));
    EXPECT_NE(std::string::npos, bytes.find("\r\nc\tc\tc"));
    vt.feed(bytes);
    expectShows(vt, words, xtermStrings(), "words");
    EXPECT_EQ(tabColumns(vt), everyEighth(80));

    writer.frame(blankPage(), blockAt(1, 1), {25, 80});
    vt.feed(writer.take());
    writer.frame(words, blockAt(1, 1), {25, 80});
    bytes = writer.take();
    EXPECT_EQ(std::string::npos, bytes.find(csi("3g"))) << "set once";
    vt.feed(bytes);
    expectShows(vt, words, xtermStrings(), "words again");

    // A wider window: the new columns have none after the clear; they are set across
    // all of it before a tab is used.
    VtScreen wide(25, 100);
    wide.tabStops.assign(101, false);
    for (int c : tabColumns(vt)) wide.tabStops[std::size_t(c)] = true;
    writer.frame(blankPage(), blockAt(1, 1), {25, 100});
    wide.feed(writer.take());
    writer.frame(words, blockAt(1, 1), {25, 100});
    bytes = writer.take();
    EXPECT_NE(std::string::npos, bytes.find(csi("3g")));
    wide.feed(bytes);
    EXPECT_EQ(tabColumns(wide), everyEighth(100));

    // Another program has had the terminal: set again before they are used.
    writer.forgetTerminal();
    for (int c = 1; c <= 100; ++c) wide.tabStops[std::size_t(c)] = c % 5 == 0;
    writer.frame(blankPage(), blockAt(1, 1), {25, 100});
    wide.feed(writer.take());
    writer.frame(words, blockAt(1, 1), {25, 100});
    wide.feed(writer.take());
    EXPECT_EQ(tabColumns(wide), everyEighth(100));
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(xtermStrings().glyphs[at(words, r, c).ch], wide.at(r, c).text)
                << r << "," << c;
}
