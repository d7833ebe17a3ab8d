// The terminal writer: the bytes of typical changes, and random frames replayed
// through a small terminal emulator, which must show exactly the page.
#include "console/terminal_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/cp437.h"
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
        EXPECT_EQ("\x1b(B" + csi("0;31;44mt"), d.next(blockAt(9, 3)))
            << "blink goes off only with a reset, and the colours come back with it";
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
        EXPECT_EQ("\x1b(B\x1b[mb", d.next(blockAt(1, 3)));
    }
}

TEST(TerminalWriter, ForgettingRepaintsWithAnExplicitRendition) {
    Drawn d(blankPage());
    d.writer.forget();
    std::string bytes = d.next(BLOCK_AT_1_1);
    EXPECT_EQ(0u, bytes.find("\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[37;40m"));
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

// What the emulator must show for a cell in a mode.
VtCell expectedCell(Cell cell, ColourMode mode, const TerminalStrings& s) {
    constexpr int TERMINAL_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
    VtCell v;
    v.text = s.glyphs[cell.ch];
    v.blink = (cell.attr & 0x80) != 0;
    if (mode == ColourMode::Sixteen) {
        v.fg = TERMINAL_COLOUR[fg & 7] + (fg & 8);
        v.bg = TERMINAL_COLOUR[bg];
    } else if (mode == ColourMode::Eight) {
        v.fg = TERMINAL_COLOUR[fg & 7];
        v.bg = TERMINAL_COLOUR[bg];
        v.bold = (fg & 8) != 0;
    } else {
        v.bold = (fg & 8) != 0;
        v.reverse = bg != 0;
    }
    return v;
}

// Random pages from few glyphs and colours (so that runs, gaps and blank row ends
// occur), changed a few cells or a whole area at a time, in every colour mode and
// in windows of the page's size and larger.
TEST(TerminalWriter, ReplayedFramesShowExactlyThePage) {
    std::mt19937 rng(12);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const uint8_t glyphs[] = {32, 32, 32, 'a', 'b', 219, 0};
    for (ColourMode mode : {ColourMode::Sixteen, ColourMode::Eight, ColourMode::Monochrome}) {
        for (ScreenSize size : {ScreenSize{25, 80}, ScreenSize{30, 100}}) {
            TerminalStrings strings = xtermStrings(mode);
            TerminalWriter writer(strings);
            VtScreen vt(size.rows, size.cols);
            PageCells page = blankPage();
            for (int frame = 0; frame < 300; ++frame) {
                int changes = pick(4) == 0 ? 2000 : pick(12);
                for (int i = 0; i < changes; ++i) {
                    uint8_t attr = uint8_t(pick(3) == 0 ? pick(256) : pick(2) ? 0x07 : 0x1e);
                    page[std::size_t(pick(2000))] = Cell{glyphs[pick(7)], attr};
                }
                if (frame % 50 == 49) writer.forget();
                CursorView cursor{1 + pick(25), 1 + pick(80), pick(4) != 0, pick(2) ? 0 : 6, 7};
                writer.frame(page, cursor, size);
                vt.feed(writer.take());
                ASSERT_EQ(0, vt.unknown);
                for (int r = 1; r <= 25; ++r)
                    for (int c = 1; c <= 80; ++c) {
                        Cell cell = page[std::size_t((r - 1) * 80 + c - 1)];
                        VtCell want = expectedCell(cell, mode, strings), got = vt.at(r, c);
                        if (want.text == " " && !want.reverse) {
                            // A blank shows its background only.
                            want.fg = got.fg;
                            want.blink = got.blink;
                            want.bold = got.bold;
                        }
                        ASSERT_EQ(want, got) << "frame " << frame << " row " << r << " col " << c;
                    }
                ASSERT_EQ(cursor.visible, vt.cursorVisible);
                ASSERT_EQ(cursor.row, vt.row);
                ASSERT_EQ(cursor.col, vt.col);
            }
        }
    }
}

} // namespace
