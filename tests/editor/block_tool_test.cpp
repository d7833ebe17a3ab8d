// Blocks and floats through the whole editor: each key's change of the drawing and
// of the file F2 writes, one undo step each, the highlight and the float only on
// the screen, row 24's status line, the mouse's right button, pastes, the glyph
// table and the pick.
#include <optional>
#include <string>
#include <vector>

#include "editor/block_tool.h"
#include "editor/clipboard.h"
#include "editor/command_fixture.h"
#include "editor/history.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "support/temp_dir.h"

namespace {

const std::string ALT_A = "\x1b"
                          "a",
                  ALT_V = "\x1bv", ALT_P = "\x1bp", ALT_G = "\x1bg", ALT_U = "\x1bu",
                  ESC{keys::ESC}, UP{keys::UP}, DOWN{keys::DOWN}, RIGHT{keys::RIGHT},
                  LEFT{keys::LEFT}, S_RIGHT = "\x1b[1;2C", S_DOWN = "\x1b[1;2B", PGDN = "\x1b[6~",
                  END = "\x1b[F", F2 = std::string(keys::F(2));

std::string mouse(int button, int row, int col, char final = 'M') {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + final;
}

std::string paste(std::string_view text) {
    return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

// The glyphs of the drawing's first rows, a cell never written as a space.
std::vector<std::string> drawingRows(const ShadowCanvas& shadow, int rows, int cols = 6) {
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) {
        std::string line;
        for (int c = 1; c <= cols; ++c) {
            const uint8_t g = shadow.glyphMap(r, c);
            line += g == 0 ? ' ' : char(g);
        }
        out.push_back(line);
    }
    return out;
}

// "abc" / "def" / "ghi" on rows 1-3, the editing position back at row 1, column 1.
const Script ABC = {"abc\rdef\rghi", UP, UP, "\r", UP};

Script withAbc(const Script& keys) {
    Script all = ABC;
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

class BlockTest : public DrawingTest {
  protected:
    void SetUp() override { dir_.emplace(); }
    void TearDown() override { dir_.reset(); }
    std::optional<ScopedTempDir> dir_;
};

TEST_F(BlockTest, EachKeyChangesTheDrawingAsOneUndoStep) {
    const struct {
        const char* name;
        Script keys;
        std::vector<std::string> rows; // rows 1-4, columns 1-6
    } cases[] = {
        {"X cuts", {ALT_A, RIGHT, DOWN, "x"}, {"  c   ", "  f   ", "ghi   ", "      "}},
        {"E erases a block marked with Shift",
         {S_RIGHT, S_DOWN, "e"},
         {"  c   ", "  f   ", "ghi   ", "      "}},
        {"F fills with the brush", {ALT_A, RIGHT, "F"}, {"iic   ", "def   ", "ghi   ", "      "}},
        // b and d are mirror images left-right, d and q top-bottom.
        {"H flips left-right",
         {ALT_A, RIGHT, RIGHT, "h"},
         {"cda   ", "def   ", "ghi   ", "      "}},
        {"V flips top-bottom", {ALT_A, DOWN, DOWN, "V"}, {"gbc   ", "qef   ", "ahi   ", "      "}},
        {"C then Alt+V and Enter stamps a copy",
         {ALT_A, RIGHT, "c", DOWN, DOWN, DOWN, ALT_V, "\r"},
         {"abc   ", "def   ", "ghi   ", " ab   "}},
        {"M moves: source cut at the stamp",
         {ALT_A, RIGHT, "m", DOWN, DOWN, DOWN, RIGHT, "\r"},
         {"  c   ", "def   ", "ghi   ", " ab   "}},
        {"the float's arrows stop at the edge",
         {ALT_A, "c", LEFT, LEFT, UP, ALT_V, "\r"},
         {"abc   ", "def   ", "ghi   ", "      "}},
        {"a paste floats its lines",
         {RIGHT, paste("x\ty\r\nz\x07"), "\r"},
         // the short line's padding is never written: it clears what it covers
         {"ax     ", "dz     ", "ghi    ", "       "}},
    };
    runScript(ABC);
    const std::size_t textSteps = doc().history.undoableSteps();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Script keys = withAbc(c.keys);
        runScript(keys);
        std::vector<std::string> rows = drawingRows(shadowCanvas(), 4, int(c.rows[0].size()));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(doc().history.undoableSteps(), textSteps + 1);
        // What F2 writes is the drawing, the float or block ended or not.
        Script saved = keys;
        saved.push_back(F2);
        runScript(saved);
        EXPECT_EQ(readWholeFile("TESSERAN.SCR"), exportBytes(doc()));
        EXPECT_EQ(readWholeFile("TESSERAN.SCR").find("\x1b[7m"), std::string::npos);
        // Undo takes the one step back (a float is dropped first).
        Script undone = keys;
        undone.push_back(ALT_U);
        undone.push_back(ESC); // ends a block still marked
        undone.push_back(ALT_U);
        runScript(undone);
        EXPECT_EQ(drawingRows(shadowCanvas(), 4),
                  (std::vector<std::string>{"abc   ", "def   ", "ghi   ", "      "}));
    }
}

// A paste: Tab to the next multiple of 8 of its own columns, CR LF one break, other
// controls dropped, UTF-8 as code page 437.
TEST_F(BlockTest, PastedTextBecomesCells) {
    runScript({paste("a\tb\r\n\xe2\x96\x93\x01x\n"), "\r"});
    EXPECT_EQ(drawingRows(shadowCanvas(), 2, 10),
              (std::vector<std::string>{"a       b ", "\xb2x        "}));
    EXPECT_EQ(shadowCanvas().fgMap(1, 1), 7);
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), ' ');
}

// Larger than the drawing: the float holds what fits, and row 24 says, in the
// warning's colour, what was left out, until the next key brings the float's status.
TEST_F(BlockTest, APasteLargerThanTheDrawingSaysWhatItLeftOut) {
    std::string big = std::string(90, '#') + "\n";
    for (int k = 1; k < 5003; ++k) big += "line\n";
    const std::string notice =
        "Pasted: 3 rows below row 5,000 and 10 columns right of column 80 left out";
    runScript({paste(big)});
    EXPECT_EQ(shown(24), notice + std::string(80 - notice.size(), ' '));
    EXPECT_EQ(shownCell(24, 1).attr, 14);
    runScript({paste(big), DOWN});
    EXPECT_EQ(shown(24, 1, 14), "FLOAT 80x5000 ");
    runScript({paste("fits\r\n")});
    EXPECT_EQ(shown(24, 1, 10), "FLOAT 4x1 ") << "nothing to say";
}

TEST_F(BlockTest, BoxJoinsTheLinesItMeets) {
    // A line down column 3 that ends on the box's top edge, and one along row 3 that
    // crosses its left edge; the box is rows 2-4, columns 2-5.
    const std::string V = "\xe2\x94\x82", H = "\xe2\x94\x80";
    runScript({"  " + V + "\r  " + V + "\r" + H + H + H + "\r", UP, UP, RIGHT, ALT_A, RIGHT, RIGHT,
               RIGHT, DOWN, DOWN, "b"});
    EXPECT_EQ(drawingRows(shadowCanvas(), 4, 5),
              (std::vector<std::string>{"  \xb3  ", " \xda\xc1\xc4\xbf", "\xc4\xc5\xc4 \xb3",
                                        " \xc0\xc4\xc4\xd9"}));
}

TEST_F(BlockTest, TransparentStampsLeaveBlanksAndUnwrittenCells) {
    // "a b" copied, stamped over "xyz" twice: opaque, then see-through.
    runScript({"a b\rxyz\rxyz", UP, UP, "\r", UP, ALT_A, RIGHT, RIGHT, "c", LEFT, LEFT, DOWN, ALT_V,
               "\r", DOWN, "t", "\r"});
    EXPECT_EQ(drawingRows(shadowCanvas(), 3, 3), (std::vector<std::string>{"a b", "a b", "ayb"}));
}

TEST_F(BlockTest, HighlightAndFloatAreOnlyOnTheScreen) {
    runScript(withAbc({ALT_A, RIGHT, DOWN}));
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(pageAttr(canvasPage, 1, 1), 0x70) << "reverse video";
    EXPECT_EQ(pageAttr(canvasPage, 1, 3), 0x07);
    EXPECT_EQ(shown(24, 1, 9), "BLOCK 2x2");
    EXPECT_EQ(doc().history.undoableSteps(), 9u);
    // Moved as a float: the screen shows it, the drawing does not hold it yet.
    runScript(withAbc({ALT_A, RIGHT, "m", DOWN, DOWN, DOWN}));
    EXPECT_EQ(shown(4, 1, 2), "ab");
    EXPECT_EQ(shown(1, 1, 3), "abc");
    EXPECT_EQ(shadowCanvas().glyphMap(4, 1), 0);
    EXPECT_EQ(doc().history.undoableSteps(), 9u);
    EXPECT_EQ(shown(24, 1, 9), "FLOAT 2x1");
    // Esc drops it: nothing changed, the exit warning not reached, the screen is the
    // drawing again.
    runScript(withAbc({ALT_A, RIGHT, "m", DOWN, ESC}));
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(shown(2, 1, 3), "def");
    EXPECT_EQ(shown(24), std::string(80, ' '));
    EXPECT_EQ(doc().history.undoableSteps(), 9u);
}

TEST_F(BlockTest, BlockSurvivesHelpAndColourMenusAndFKeysStillWork) {
    // F9 picks light red before P paints; F1 there and back; the block stays marked.
    runScript(withAbc({ALT_A, RIGHT, fkey(1), fkey(1), fkey(9), "C", "p"}));
    EXPECT_EQ(pageAttr(canvasPage, 1, 1) & 0x70, 0x40) << "still highlighted";
    EXPECT_EQ(shadowCanvas().fgMap(1, 1), 12);
    EXPECT_EQ(shadowCanvas().fgMap(1, 3), 7);
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), 'b');
    EXPECT_EQ(shown(24, 1, 5), "BLOCK");
}

TEST_F(BlockTest, CornerClampsAtTheDrawingsEdgesAndKeysBeyondDoNothing) {
    runScript({ALT_A, UP, LEFT, END, PGDN, PGDN, "q", "\r", "F"});
    EXPECT_EQ(shown(24, 1, 10), "BLOCK 80x2");
    EXPECT_EQ(shadowCanvas().glyphMap(23, 80), 219) << "F fills to the last row";
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 219);
    EXPECT_EQ(doc().history.undoableSteps(), 1u);
}

TEST_F(BlockTest, RightButtonDragMarksAndClickPicks) {
    // A cell in light cyan on blue, blinking, then picked with a right click.
    runScript({fkey(9), "B", "\x1b[21~", "4", fkey(7), "\xe2\x96\x93", fkey(8), mouse(2, 1, 1),
               mouse(2, 1, 1, 'm')});
    EXPECT_EQ(state().pen, (Pen{11, 4, 1}));
    EXPECT_EQ(state().brush, 178);
    EXPECT_NE(shown(24).find("Picked LIGHT CYAN on RED"), std::string::npos) << shown(24);

    runScript(withAbc({mouse(2, 1, 2), mouse(34, 2, 3), mouse(2, 2, 3, 'm'), "x"}));
    EXPECT_EQ(drawingRows(shadowCanvas(), 2, 3), (std::vector<std::string>{"a  ", "d  "}));
}

TEST_F(BlockTest, LeftClicksPlaceAndStampAFloat) {
    runScript(withAbc({ALT_A, "c", ALT_V, mouse(0, 5, 5), mouse(0, 5, 5, 'm'), mouse(0, 5, 5),
                       mouse(0, 5, 5, 'm')}));
    EXPECT_EQ(shadowCanvas().glyphMap(5, 5), 'a');
    EXPECT_EQ(state().cursorRow, 5);
}

TEST_F(BlockTest, CopyOffersTheTextToTheTerminalsClipboard) {
    runScript(withAbc({ALT_A, RIGHT, DOWN, "C"}));
    EXPECT_EQ(term.clipboard, "ab\nde\n");
    EXPECT_EQ(blockText(ctx().session.clipboard), "ab\nde\n");
}

TEST_F(BlockTest, GlyphTableChoosesAndTypesOnce) {
    // From the brush (219) one right and one down: 236; F1 is held until it ends.
    runScript({ALT_G, RIGHT, DOWN, fkey(1), "\r"});
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 236);
    EXPECT_EQ(state().brush, 236);
    EXPECT_EQ(visiblePage(), helpPage) << "F1 ran after the table ended";
    EXPECT_EQ(doc().history.undoableSteps(), 1u);
    // A click on ▓ (178: row 11, column 2 of the table); Esc leaves unchanged.
    runScript({ALT_G, mouse(0, 15, 17), mouse(0, 15, 17, 'm'), "\r", ALT_G, RIGHT, ESC});
    EXPECT_EQ(shadowCanvas().glyphMap(1, 1), 178);
    EXPECT_EQ(shadowCanvas().glyphMap(1, 2), 0);
    EXPECT_EQ(visiblePage(), canvasPage);
}

TEST_F(BlockTest, ANoticeHidesTheStatusLineUntilItGoes) {
    runScript({ALT_A, F2});
    EXPECT_EQ(shown(24, 1, 5), "Saved") << shown(24);
    runScript({ALT_A, F2, RIGHT});
    EXPECT_EQ(shown(24, 1, 9), "BLOCK 2x1");
}

} // namespace

// In a drawing taller than the view the corner stops at its last row, and the view
// follows the corner there and back; the highlight stands on the rows in view.
class TallBlockTest : public CommandTest {};

TEST_F(TallBlockTest, CornerStopsAtTheLastRowAndTheViewFollowsIt) {
    canvas().resize(60);
    moveTo(1, 5);
    startBlock(ctx());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(blockToolKey(ctx(), Key::extended(scan::PGDN)));
    EXPECT_EQ(state().cursorRow, 60);
    EXPECT_EQ(state().view.top(), 38);
    EXPECT_EQ(pageAttr(canvasPage, 23, 5), 0x70) << "row 60 highlighted at the bottom";
    EXPECT_EQ(pageAttr(canvasPage, 23, 6), 0x07);
    EXPECT_TRUE(blockToolKey(ctx(), Key::character('F')));
    EXPECT_EQ(shadowCanvas().glyphMap(1, 5), 219);
    EXPECT_EQ(shadowCanvas().glyphMap(60, 5), 219);
    EXPECT_EQ(doc().history.undoableSteps(), 2u) << "the resize and the fill";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(blockToolKey(ctx(), Key::extended(scan::PGUP)));
    EXPECT_EQ(state().cursorRow, 1);
    EXPECT_EQ(state().view.top(), 1);
    EXPECT_TRUE(blockToolKey(ctx(), Key::character(27)));
    EXPECT_FALSE(blockToolActive(ctx().session));
    EXPECT_TRUE(state().overlay.empty());
}
