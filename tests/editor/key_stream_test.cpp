// Long random streams of every kind of key, through the whole editor on the
// scripted terminal. At every moment the editor waits for a key it must be sound:
// the editing position on the canvas, the frame shown being the canvas page when it
// is on view, every cell of the canvas page showing what the drawing holds through the view (a
// drawing of 100 rows too, paged and scrolled through), the status line's row field, and an
// export just made reading back to the shadow canvas. Every key of a stream is fed: when one leaves
// the editor, the editor starts again on the rest. A failing stream prints its seed;
// TESSERAN_STREAM_SEED=N runs that stream alone.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "editor/block_tool.h"
#include "editor/screen_view.h"
#include "editor/status_line.h"
#include "editor_fixture.h"
#include "format/ansi_reader.h"
#include "support/temp_dir.h"

namespace {

constexpr int STREAM_KEYS = 2500;
constexpr int STREAMS = 24;
constexpr unsigned WATCHDOG_SECONDS = 120;

volatile std::sig_atomic_t currentSeed = 0;

void onWatchdog(int) {
    char text[96];
    int n = std::snprintf(text, sizeof text, "key stream seed %d hangs\n", int(currentSeed));
    if (write(STDERR_FILENO, text, std::size_t(n)) < 0) {
    }
    _exit(1);
}

// Home, End, PgUp, PgDn, Insert, Delete, Alt+Q, Alt+Z, Alt+M, Ctrl+Home, Ctrl+End, Alt+R, the
// wheel both ways; a block, a paste, a pick, the glyph table, Shift+Right.
const char* const TWO_CHAR_KEYS[] = {
    "\x1b[H",  "\x1b[F",  "\x1b[5~",   "\x1b[6~",   "\x1b[2~",       "\x1b[3~",
    "\x1bq",   "\x1bz",   "\x1bM",     "\x1b[1;5H", "\x1b[1;5F",     "\x1br",
    "\x1b[5~", "\x1b[6~", "\x1b[1;5H", "\x1b[1;5F", "\x1b[<64;9;5M", "\x1b[<65;9;5M",
    "\033a",   "\x1bv",   "\x1bp",     "\x1bg",     "\x1b[1;2C"};
const char* const EVENT_KEYS[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~",
                                  "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~",
                                  "\x1b[A",   "\x1b[B",   "\x1b[C",   "\x1b[D",   "\x1b[1;2Q"};
const char* const JUNK[] = {"\x1b[99~", "\x1b[?1;2c", "\x1b]0;title\x07", "\xff",
                            "\xc3",     "\x1b[200~",  "\x1b[24;80R"};
const char* const UTF8_KEYS[] = {"\xc3\xa9", "\xe2\x96\x91", "\xe2\x95\x94", "\xc2\xa3",
                                 "\xe2\x98\xba"};
const char PROMPT_KEYS[] = "0123456789.E-+ \r";

template <typename T, std::size_t N> const T& pick(std::mt19937& rng, const T (&items)[N]) {
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

std::string randomKey(std::mt19937& rng) {
    int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    if (kind < 34) return std::string(1, char(between(32, 126)));
    if (kind < 44) return std::string(1, char(between(1, 31)));
    if (kind < 47) return "\x1b";
    if (kind < 51) return "\x7f";
    if (kind < 57) return pick(rng, TWO_CHAR_KEYS);
    if (kind < 85) return pick(rng, EVENT_KEYS);
    if (kind < 87) return std::string{'\x1b', char('0' + between(0, 9))};
    if (kind < 95) return std::string(1, PROMPT_KEYS[between(0, int(sizeof PROMPT_KEYS) - 2)]);
    if (kind < 98) return pick(rng, UTF8_KEYS);
    return pick(rng, JUNK);
}

std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class KeyStreamTest : public EditorTest {
  protected:
    void checkCanvasMatchesShadow() {
        // What the terminal was just given is the page composed from the drawing.
        if (visiblePage() == canvasPage) {
            ASSERT_TRUE(term.frame == pageCells(canvasPage));
        }
        ASSERT_GE(state().cursorRow, 1);
        ASSERT_LE(state().cursorRow, canvas().rows());
        ASSERT_GE(state().cursorCol, 1);
        ASSERT_LE(state().cursorCol, CANVAS_COLS);
        // A block's highlight and a float stand over the drawing only while one is up.
        if (!blockToolActive(ctx().session)) {
            ASSERT_TRUE(state().overlay.empty());
        }
        std::set<std::pair<int, int>> overlaid;
        for (const OverlayCell& o : state().overlay.cells()) overlaid.insert({o.at.row, o.at.col});
        // The editing position on screen, the view within the drawing.
        const int top = state().view.top();
        ASSERT_GE(top, 1);
        ASSERT_LE(top, std::max(1, canvas().rows() - CANVAS_ROWS + 1));
        ASSERT_NE(screenRowOf(state().view, state().cursorRow), 0);
        ASSERT_EQ(pageText(canvasPage, STATUS_ROW, DRAWING_ROW_COL, DRAWING_ROW_WIDTH),
                  drawingRowText(ctx()));
        for (int screenRow = 1; screenRow <= CANVAS_ROWS; ++screenRow)
            for (int c = 1; c <= CANVAS_COLS; ++c) {
                const Cell cell = pageCell(canvasPage, screenRow, c);
                const int r = top + screenRow - 1;
                if (overlaid.count({r, c}) != 0) continue;
                if (r > canvas().rows()) {
                    ASSERT_EQ(cell, (Cell{32, 7})) << "screen row " << screenRow;
                    continue;
                }
                DecodedAttr shown = decodeAttr(cell.attr);
                int glyph = shadowCanvas().glyphMap(r, c);
                ASSERT_EQ(shown.background, shadowCanvas().bgMap(r, c))
                    << "row " << r << " col " << c;
                if (glyph == 0) {
                    ASSERT_EQ(cell.ch, 32) << "row " << r << " col " << c;
                    continue;
                }
                ASSERT_EQ(cell.ch, glyph) << "row " << r << " col " << c;
                ASSERT_EQ(shown.foreground, shadowCanvas().fgMap(r, c) % 16)
                    << "row " << r << " col " << c;
                ASSERT_EQ(shown.blink, shadowCanvas().blinkMap(r, c))
                    << "row " << r << " col " << c;
                ASSERT_EQ(shadowCanvas().fgMap(r, c) >= 16, shadowCanvas().blinkMap(r, c) == 1)
                    << "row " << r << " col " << c;
            }
    }

    void checkFreshExport() {
        std::string bytes = readFile("TESSERAN.SCR");
        if (bytes.empty() || bytes == lastExport) return;
        lastExport = bytes;
        auto screen = Reader(bytes).read();
        ASSERT_TRUE(screen.has_value()) << "the export does not read back";
        expectMatchesShadow(*screen, shadowCanvas());
        ++exportsChecked;
    }

    // Feeds a stream to the editor, each key one chunk. A key that leaves the
    // editor (Esc, or the warning's answer) does not end the stream: the editor is
    // started again, as the user would start it, on the keys left. Returns how many
    // keys the editor took in.
    std::size_t runStream(unsigned seed, int keyCount = STREAM_KEYS) {
        SCOPED_TRACE("key stream seed " + std::to_string(seed));
        currentSeed = int(seed);
        std::remove("TESSERAN.SCR");
        lastExport.clear();
        std::mt19937 rng(seed);
        std::vector<std::string> keys;
        for (int i = 0; i < keyCount; ++i) keys.push_back(randomKey(rng));
        std::size_t fed = 0;
        bool failed = false;
        alarm(WATCHDOG_SECONDS);
        for (;;) {
            term = HeadlessTerminal{};
            for (std::size_t i = fed; i < keys.size(); ++i) type(keys[i]);
            term.onWait = [&] {
                if (failed) return;
                checkCanvasMatchesShadow();
                checkFreshExport();
                failed = ::testing::Test::HasFatalFailure();
                if (failed) throw ScriptEnd{};
            };
            quitStatus = -1;
            run();
            fed += std::size_t(term.chunksReleased);
            // Otherwise the editor waits for a key after the last, or a check failed.
            if (quitStatus == -1 || fed == keys.size()) break;
            EXPECT_EQ(quitStatus, 0);
            ++restarts;
        }
        alarm(0);
        return fed;
    }

    ScopedTempDir dir;
    std::string lastExport;
    int exportsChecked = 0;
    int restarts = 0;
};

TEST_F(KeyStreamTest, RandomStreamsKeepScreenShadowAndFileInStep) {
    std::signal(SIGALRM, onWatchdog);
    if (const char* one = std::getenv("TESSERAN_STREAM_SEED")) {
        EXPECT_EQ(runStream(unsigned(std::strtoul(one, nullptr, 10))), std::size_t(STREAM_KEYS));
        return;
    }
    std::size_t fed = 0;
    for (unsigned seed = 1; seed <= STREAMS && !HasFatalFailure(); ++seed) {
        const std::size_t streamFed = runStream(seed);
        EXPECT_EQ(streamFed, std::size_t(STREAM_KEYS)) << "seed " << seed;
        fed += streamFed;
    }
    EXPECT_EQ(fed, std::size_t(STREAMS) * STREAM_KEYS) << "every key of every stream";
    EXPECT_GT(restarts, 0) << "no stream left the editor: the restart went untried";
    EXPECT_GT(exportsChecked, 0);
}

// A drawing of 100 rows opened from a file, each row numbered at both ends: the streams
// page, scroll and wrap through it, resize it and wipe it.
TEST_F(KeyStreamTest, RandomStreamsOnATallDrawingKeepTheViewInStep) {
    constexpr int TALL_STREAMS = 6, TALL_KEYS = 1500;
    std::signal(SIGALRM, onWatchdog);
    std::string bytes = "\x1b[0m\x1b[2J";
    for (int row = 1; row <= 100; ++row) {
        const std::string n = std::to_string(row);
        bytes += "\x1b[" + n + ";1H\x1b[40;3" + std::to_string(row % 8) + "m" + n;
        bytes += "\x1b[" + n + ";80H#";
    }
    file = DrawingFile{"TESSERAN.SCR", loadScreen(bytes + "\x1a")};
    ASSERT_EQ(file.screen->rows(), 100);
    for (unsigned seed = 1; seed <= TALL_STREAMS && !HasFatalFailure(); ++seed)
        EXPECT_EQ(runStream(1000 + seed, TALL_KEYS), std::size_t(TALL_KEYS)) << "seed " << seed;
    // F2 under a screen file's name asks for another name for a drawing this tall
    // (drawing_formats_test), so these streams export nothing to check.
}

} // namespace
