// The bench's search of the shortest bytes for a change of the screen: what it finds
// replays to the same screen, is never longer than a sequence known to make the
// change (the writer's own frames among them), and uses the forms that make it short
// (tabs, rep across rows, erases from the cursor, a scroll) only where the terminal
// has them.
#include "shortest_sequence.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "console/terminal_writer.h"
#include "console/vt_screen.h"
#include "console/xterm_strings.h"

namespace {

// The search's forms from the writer's strings: what the writer may use, and no more.
SearchCaps capsOf(const TerminalStrings& s) {
    // A form not copied here (home, ht, cbt, hpa, vpa, cub, cuu, cud, defaultColours) stays as
    // SearchCaps makes it. The comparison with the writer's frames rests on that: a form added
    // here that the writer cannot use would let the search win by other means.
    SearchCaps c;
    c.cup = s.moveTo;
    c.cr = s.carriageReturn;
    c.cuf1 = s.right;
    c.cub1 = s.left;
    c.cuu1 = s.up;
    c.cud1 = s.lineFeed;
    c.cuf = s.rightBy;
    c.autoMargins = s.autoMargins;
    c.lateWrap = s.lateWrap;
    for (std::size_t n = 0; n < 16; ++n) c.fg[n] = sgrParameters(s.foreground[n]);
    for (std::size_t n = 0; n < 8; ++n) c.bg[n] = sgrParameters(s.background[n]);
    c.bold = sgrParameters(s.bold);
    c.blink = sgrParameters(s.blink);
    c.reverse = sgrParameters(s.reverse);
    c.resetAlone = resetPart(s.resetRendition);
    c.rep = s.repeatLast;
    c.repeatsWideGlyphs = s.repeatsWideGlyphs;
    c.ech = s.eraseChars;
    c.el = s.clearToEnd;
    c.el1 = s.clearToStart;
    c.ed = s.clearToBottom;
    c.backgroundErase = s.backgroundErase;
    c.csr = s.scrollRegion;
    c.ind = s.scrollUp;
    c.ri = s.scrollDown;
    c.indn = s.scrollUpBy;
    c.rin = s.scrollDownBy;
    c.il = s.insertLines;
    c.dl = s.deleteLines;
    c.cursorHidden = s.cursorHidden;
    c.cursorShown = s.cursorNormal;
    return c;
}

// xterm-256color's entry, with the motions the writer does not use as well.
SearchCaps xtermCaps() {
    SearchCaps c = capsOf(xtermStrings());
    c.home = csi("H");
    c.ht = "\t";
    c.cbt = csi("Z");
    // Columns and rows count from 1 in these absolute moves, so hpa(9) is the move to the ninth
    // column. The relative moves below take a distance instead.
    c.hpa = [](int col) { return csi(std::to_string(col) + "G"); };
    c.vpa = [](int row) { return csi(std::to_string(row) + "d"); };
    c.cub = [](int n) { return csi(std::to_string(n) + "D"); };
    c.cuu = [](int n) { return csi(std::to_string(n) + "A"); };
    c.cud = [](int n) { return csi(std::to_string(n) + "B"); };
    c.defaultColours = "39;49";
    return c;
}

// The bce setting has to be in place before the bytes are fed, because it decides which background
// an erase among them leaves behind.
VtScreen screenOf(const std::string& bytes, bool bce = true) {
    VtScreen vt;
    vt.bce = bce;
    vt.feed(bytes);
    return vt;
}

std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Ends with the attributes reset and the cursor at the top left, so screens built with it finish
// in the same state and differ only in what they draw.
const std::string STATUS =
    csi("24;1H") + "notice" + csi("25;1H") + csi("30;47m") + "FRGND" + csi("0m") + csi("1;1H");

// One change to search for. Both before and after are replayed from a blank screen, so after is
// the whole target and not an addition to before; known is fed on top of before.
struct Known {
    const char* name;
    std::string before, after; // bytes from a blank screen
    SearchCaps caps;
    std::string known; // a sequence that makes the change
    const char* form;  // what the shortest must use ("" for nothing in particular)
};

// Takes a pointer to the field so that one helper can drop any form held as a string; an empty
// string stands for a form the terminal lacks. The rep form is a callable, hence its own helper
// below.
SearchCaps without(SearchCaps c, std::string SearchCaps::*form) {
    c.*form = "";
    return c;
}

SearchCaps withoutRep(SearchCaps c) {
    c.rep = nullptr;
    return c;
}

SearchCaps withWideRep(SearchCaps c) {
    c.repeatsWideGlyphs = true;
    return c;
}

TEST(ShortestSequence, NeverLongerThanAKnownSequenceAndUsesTheFormsThatMakeItShort) {
    // Fills rows 1-23, 1,840 cells, and leaves rows 24 and 25 to STATUS. One glyph and a repeat of
    // 1,839 therefore cover the same area.
    const std::string canvas = times("#", 80 * 23), shade = times("▒", 80 * 23);
    const std::string help = csi("2;3H") + "F1 help" + csi("3;3H") + "F2 save" + csi("1;1H");
    // In the tab cases "a" leaves the cursor on column 2, the next stop is column 9, and after "b"
    // on column 10 it is 17. Both jumps are seven columns, which is the count used where tabs are
    // taken away.
    const std::vector<Known> cases = {
        {"tabs to columns 9 and 17", "", "a\tb\tc", xtermCaps(), "a\tb\tc", "\t"},
        {"without tabs, a count", "", "a\tb\tc", without(xtermCaps(), &SearchCaps::ht),
         "a" + csi("7C") + "b" + csi("7C") + "c", ""},
        {"one glyph repeated across rows", STATUS, canvas + STATUS, xtermCaps(),
         csi("H") + "#" + csi("1839b") + STATUS, "b"},
        {"a UTF-8 glyph repeated where the terminal repeats it", STATUS, shade + STATUS,
         withWideRep(xtermCaps()), csi("H") + "▒" + csi("1839b") + STATUS, "b"},
        {"a UTF-8 glyph written out where it does not", STATUS, shade + STATUS, xtermCaps(),
         csi("H") + shade + STATUS, ""},
        {"a canvas wiped from the cursor down", canvas + STATUS, STATUS, withoutRep(xtermCaps()),
         csi("H") + csi("J") + STATUS, "\x1b[J"},
        {"the help page over a canvas", canvas + STATUS, help + STATUS, xtermCaps(),
         csi("H") + csi("J") + help + STATUS, ""},
    };
    for (const Known& k : cases) {
        const VtScreen before = screenOf(k.before), after = screenOf(k.after);
        VtScreen check = before;
        check.feed(k.known);
        // The known sequence is replayed first: a wrong one would make its length a meaningless
        // limit for the search.
        ASSERT_TRUE(shortest_detail::showsTheSame(check, after)) << k.name << ": the known one";
        const ShortestSequence s = shortestSequence(before, after, k.caps);
        EXPECT_TRUE(s.replayed) << k.name;
        EXPECT_LE(s.bytes.size(), k.known.size()) << k.name;
        // A plain substring is enough for "b": neither the canvas glyphs nor STATUS contain that
        // letter, so in those cases it can only be the end of a repeat sequence.
        if (*k.form) {
            EXPECT_NE(std::string::npos, s.bytes.find(k.form)) << k.name << ": " << s.bytes;
        }
        // Looks for the glyph's UTF-8 bytes followed directly by a counted repeat. Cases that draw
        // no such glyph pass this trivially.
        if (!k.caps.repeatsWideGlyphs) {
            EXPECT_FALSE(std::regex_search(s.bytes, std::regex("▒\x1b\\[[0-9]+b"))) << k.name;
        }
    }
}

TEST(ShortestSequence, AViewMovedByARowScrollsItsRows) {
    std::string rows;
    // Multiples of 37 give each row a text of its own ("row 37", "row 74", up to "row 851"), so no
    // row already shows what its neighbour needs.
    for (int r = 1; r <= 23; ++r)
        rows += csi(std::to_string(r) + ";1H") + "row " + std::to_string(r * 37);
    VtScreen before = screenOf(rows + STATUS);
    // Rows 2-24 of the drawing now on rows 1-23.
    std::string shifted;
    // Row r now shows what row r + 1 showed. Only row 23 has new text, 24 * 37 = 888, so a scroll
    // leaves one row to write.
    for (int r = 1; r <= 23; ++r)
        shifted += csi(std::to_string(r) + ";1H") + "row " + std::to_string((r + 1) * 37);
    VtScreen after = screenOf(shifted + STATUS);
    // Rows 24 and 25 are outside the region, so the scroll leaves the status alone. Setting a
    // region also homes the cursor, hence the explicit move to row 23. The whole comes to 34
    // bytes, the limit for the search.
    const std::string known =
        csi("1;23r") + csi("S") + csi("1;25r") + csi("23;1H") + "row 888" + csi("H");
    VtScreen check = before;
    check.feed(known);
    ASSERT_TRUE(shortest_detail::showsTheSame(check, after));
    const ShortestSequence s = shortestSequence(before, after, xtermCaps());
    EXPECT_TRUE(s.replayed);
    EXPECT_LE(s.bytes.size(), known.size()) << s.bytes;
    // Deleting row 1 pulls the status rows up as well, so that way needs an insert to put them
    // back; only the delete is looked for here.
    EXPECT_TRUE(s.bytes.find(csi("1;23r")) != std::string::npos ||
                s.bytes.find(csi("1M")) != std::string::npos)
        << "rows 1-23 scrolled in a region, or deleted and inserted: " << s.bytes;
}

// Random frames of few glyphs and colours, as the writer makes them on several
// terminals' strings: the search, on the same forms, replays to the same screen and
// is never longer than the writer's frame.
TEST(ShortestSequence, NeverLongerThanTheWritersFrames) {
    // A fixed seed keeps a failing frame repeatable. pick(n) gives 0 to n - 1, so n must be above
    // zero.
    std::mt19937 rng(31);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const uint8_t glyphs[] = {32, 32, 32, 'a', 'b', 219, 0};
    auto randomCell = [&] {
        // A third of the cells get any of the 256 attributes; the rest are split evenly between
        // two fixed ones, so that neighbours often share colours and there are runs to shorten.
        uint8_t attr = uint8_t(pick(3) == 0 ? pick(256) : pick(2) ? 0x07 : 0x1e);
        return Cell{glyphs[pick(7)], attr};
    };
    struct Entry {
        const char* name;
        TerminalStrings strings;
    };
    for (const Entry& entry :
         {Entry{"xterm-256color", xtermStrings()}, Entry{"xterm", xtermStrings(ColourMode::Eight)},
          Entry{"screen", screenStrings()}, Entry{"linux", linuxStrings()}}) {
        // The writer and the screen both live through all 25 frames of an entry, since each frame
        // is a change from the one before it.
        TerminalWriter writer(entry.strings);
        const SearchCaps caps = capsOf(entry.strings);
        VtScreen vt;
        // The screen has to erase the way the writer's strings promise, or cells the writer
        // cleared would show another background than it counts on.
        vt.bce = entry.strings.backgroundErase;
        PageCells page;
        page.fill(Cell{32, 0x07});
        for (int frame = 0; frame < 25; ++frame) {
            switch (pick(4)) {
            case 0:
                // Positions are drawn with repeats, so 2,000 draws still leave roughly a third of
                // the cells as they were.
                for (int i = 0; i < 2000; ++i) page[std::size_t(pick(2000))] = randomCell();
                break;
            case 1:
                for (int i = 0; i < 4; ++i) {
                    const Cell run = randomCell();
                    const int from = pick(2000), n = pick(300);
                    // A run goes on from one row into the next and is cut at the page's last cell;
                    // a length of zero changes nothing.
                    for (int k = from; k < std::min(2000, from + n); ++k)
                        page[std::size_t(k)] = run;
                }
                break;
            case 2: {
                const int shift = (1 + pick(3)) * (pick(2) ? 1 : -1);
                // The copy is needed because rows are overwritten while others are still to be
                // read. With a shift of 2, row index 0 takes old row 2 and indexes 21 and 22 get
                // random cells; the last two rows stay put.
                const PageCells was = page;
                for (int r = 0; r < 23; ++r)
                    for (int c = 0; c < 80; ++c)
                        page[std::size_t(r * 80 + c)] = r + shift >= 0 && r + shift < 23
                                                            ? was[std::size_t((r + shift) * 80 + c)]
                                                            : randomCell();
                break;
            }
            default:
                // The count may be zero, which leaves the page alone and tests a frame where at
                // most the cursor moves.
                for (int i = pick(12); i > 0; --i) page[std::size_t(pick(2000))] = randomCell();
            }
            const CursorView cursor{1 + pick(25), 1 + pick(80), true, 0, 7};
            writer.frame(page, cursor, {25, 80});
            const std::string bytes = writer.take();
            // Copied before the frame is fed: the search needs the screen on both sides of the
            // change, and vt then carries on as the next frame's start.
            const VtScreen before = vt;
            vt.feed(bytes);
            const ShortestSequence s = shortestSequence(before, vt, caps);
            const std::string where = std::string(entry.name) + ", frame " + std::to_string(frame);
            ASSERT_TRUE(s.replayed) << where;
            ASSERT_LE(s.bytes.size(), bytes.size()) << where;
        }
    }
}

} // namespace
