// Opening the command line's file: the save name, modified, the header's prefix, the
// cells on the canvas, and the notice of what was left out.
#include <array>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/stat.h>

#include "cell/style.h"
#include "editor/command_fixture.h"
#include "editor/editor_fixture.h"
#include "editor/notice.h"
#include "files/document_record.h"
#include "files/open_drawing.h"
#include "files/read_drawing_file.h"
#include "format/export_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The header sets a blue background and clears the screen with it, and 0x1a is the end mark. The
// document keeps the first sequence without its m, as \x1b[0;44.
const std::string EMPTY_BLUE_DRAWING = "\x1b[0;44m\x1b[2J\x1a";

// A test sets file, queues keys with type() and calls run(), which starts the editor on that file.
// The drawing and row 24 can be read after run() returns.
class OpenDrawing : public EditorTest {
  protected:
    std::string row24() const { return canvasText(24, 1, 80); }
    // The text must fit in 80 characters, since 80 - size() is unsigned and would wrap for a
    // longer one.
    static std::string padded(const std::string& text) {
        return text + std::string(80 - text.size(), ' ');
    }
    ScopedTempDir dir;
};

TEST_F(OpenDrawing, AnExistingFileIsUnmodifiedAndF2SavesToItKeepingTheOldOne) {
    writeWholeFile("house.scr", EMPTY_BLUE_DRAWING);
    // The bytes are needed twice: run() takes the drawing from this already loaded screen, while
    // the file on disk is what F2 replaces and keeps as house.scr~.
    file = DrawingFile{"house.scr", loadScreen(EMPTY_BLUE_DRAWING)};
    run();
    EXPECT_EQ(doc().saveName, "house.scr");
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(doc().ansiResetPrefix, "\x1b[0;44");
    EXPECT_EQ(row24(), std::string(80, ' '));

    // A new terminal for the second run, which opens house.scr again because file is still set.
    // That run is also a new one for the backup rule, so its first save keeps the old file.
    term = HeadlessTerminal{};
    type("A");
    type(keys::F(2));
    run();
    // 31 bytes: 11 for the header, 6 for the position, 8 for the colours, 1 for the glyph, 4 for
    // the reset and 1 for the end mark. The typed A has its own black background, not the screen's
    // blue.
    const std::string saved = "\x1b[0;44m\x1b[2J\x1b[1;1H\x1b[40;37mA\x1b[0m\x1a";
    EXPECT_EQ(readWholeFile("house.scr"), saved);
    EXPECT_EQ(readWholeFile("house.scr~"), EMPTY_BLUE_DRAWING);
    EXPECT_EQ(row24(), padded("Saved house.scr (31 bytes); the old one is house.scr~"));
    EXPECT_FALSE(fs::exists("TESSERAN.SCR"));
}

TEST_F(OpenDrawing, ANewFileIsAnEmptyModifiedDrawingThatF2Creates) {
    // nullopt stands for a name with no file behind it yet, so there is no screen to put on the
    // canvas.
    file = DrawingFile{"new.scr", std::nullopt};
    type(keys::F(2));
    run();
    // Nothing was typed, so this is the smallest file: a reset, a clear and the end mark, 4 + 4 +
    // 1 = 9 bytes.
    EXPECT_EQ(readWholeFile("new.scr"), "\x1b[0m\x1b[2J\x1a");
    EXPECT_EQ(row24(), padded("Saved new.scr (9 bytes)"));
    EXPECT_FALSE(fs::exists("new.scr~"));

    // new.scr exists by now, but file still holds no screen, and run() goes by that: the drawing
    // starts empty and modified again.
    term = HeadlessTerminal{};
    run();
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(doc().ansiResetPrefix, "\x1b[0");
}

TEST_F(OpenDrawing, WithoutAFileF2SavesTesseranScrAndKeepsYesterdaysDrawing) {
    writeWholeFile("TESSERAN.SCR", "yesterday");
    type("x");
    type(keys::F(2));
    // Typing y does two things: it adds a cell for the second save, and it is the key that lets
    // the second notice replace the first.
    type("y");
    type(keys::F(2));
    run();
    // The second save in the same run must not overwrite the backup, or it would hold the drawing
    // with only the x.
    EXPECT_EQ(readWholeFile("TESSERAN.SCR~"), "yesterday");
    // The notice of the second save: 8 bytes of header, 19 for each of the two cells and 1 for the
    // end mark make 47.
    EXPECT_EQ(row24(), padded("Saved TESSERAN.SCR (47 bytes)"));
}

using PutOnCanvas = CommandTest;

TEST_F(PutOnCanvas, CellsGoToThePageAndTheShadowCanvasAsTypingRecordsThem) {
    LoadedScreen screen;
    screen.prefix = "\x1b[0;1;31";
    // A grid cell is a glyph, then foreground, background and blink. The three cells cover the
    // first and last corner of the canvas, a bright blinking colour, and glyph 26, which has the
    // value of the file's end mark but is an ordinary glyph once it is in the grid.
    screen.grid.set(1, 1, {'A', {7, 0, false}});
    screen.grid.set(23, 80, {219, {12, 1, true}});
    screen.grid.set(2, 5, {26, {3, 4, false}});
    // Set first so that the 0 expected below can only come from putOnCanvas.
    doc().modified = 1;
    putOnCanvas(doc(), screen);
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(doc().ansiResetPrefix, "\x1b[0;1;31");
    EXPECT_EQ(cell(1, 1), (Cell{'A', 0x07}));
    // The page packs the colours into one byte: 0x80 for blink, background 1 in the next three
    // bits and foreground 12 in the low four give 0x9C.
    EXPECT_EQ(cell(23, 80), (Cell{219, 0x9C}));
    EXPECT_EQ(cell(2, 5), (Cell{26, 0x43}));
    // The shadow entry keeps blink twice: as 16 added to the foreground, 12 + 16 = 28, and as the
    // last field.
    EXPECT_EQ(shadow(23, 80), (Shadow{28, 1, 219, 1}));
    EXPECT_EQ(shadow(2, 5), (Shadow{3, 4, 26, 0}));
    // Glyph 0 marks a cell never written. It has background 0 because this prefix sets only a
    // foreground.
    EXPECT_EQ(shadow(1, 2), (Shadow{7, 0, 0, 0}));
    // The drawing's own colours must not stay current, or the next text written would take them.
    EXPECT_EQ(currentAttr(), 0x07);
}

TEST_F(PutOnCanvas, CellsNeverWrittenShowTheHeadersBackgroundAsCtrlBLeavesThem) {
    // Leaves an old cell where the new screen has none, to show that opening a drawing replaces
    // what was there.
    typeAt(3, 3, "x");
    LoadedScreen screen;
    // 44 is blue, console colour 1, so unwritten cells get attribute 0x17. The bold and the 33 set
    // a foreground only, and blanks keep foreground 7.
    screen.prefix = "\x1b[0;44;1;33";
    screen.grid.set(1, 1, {'A', {7, 0, false}});
    putOnCanvas(doc(), screen);
    EXPECT_EQ(cell(1, 1), (Cell{'A', 0x07}));
    // The page shows a space while the shadow entry holds glyph 0, so an export can still tell
    // this cell from a typed space.
    EXPECT_EQ(cell(3, 3), (Cell{' ', 0x17}));
    EXPECT_EQ(shadow(3, 3), (Shadow{7, 1, 0, 0}));
    EXPECT_EQ(shadow(23, 80), (Shadow{7, 1, 0, 0}));
}

namespace {

// A drawing as the keys make one: whole-screen colours in the prefix as Ctrl+B and
// Ctrl+F append them, written cells in any colours and blink with glyphs readers
// act on among them, and the cells never written on the last Ctrl+B's background.
void drawRandomly(Document& doc, std::mt19937& rng) {
    std::string prefix = "\x1b[0";
    int screenBg = 0;
    // Adds none to three codes. Only kind 0 sets a background, and a later one replaces an earlier
    // one, so screenBg ends as the last background in the prefix.
    for (unsigned n = rng() % 4; n > 0; --n) {
        const auto bg = int(rng() % 8);
        const auto fg = std::to_string(rng() % 8);
        const auto kind = rng() % 3;
        if (kind == 0) screenBg = bg;
        // The background goes through ansiColour because screenBg is a console colour and the two
        // numberings differ: console 1 is ANSI 4. The foreground digit is used as drawn, since no
        // cell here depends on it.
        prefix += kind == 0   ? ";4" + std::to_string(ansiColour(bg))
                  : kind == 1 ? ";3" + fg
                              : ";1;3" + fg;
    }
    doc.ansiResetPrefix = prefix;
    static const uint8_t awkward[] = {7, 8, 9, 10, 11, 12, 13, 26, 27, 32};
    // From 1 to 4: at 1 about three quarters of the cells stay unwritten, at 4 none do, so sparse
    // and full drawings both turn up.
    const unsigned density = 1 + rng() % 4;
    for (int row = 1; row <= CANVAS_ROWS; ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col) {
            if (rng() % 4 >= density) {
                // Must match what putOnCanvas leaves for a cell the file does not mention,
                // foreground 7 on the screen's background, or the reopened drawing would differ
                // from this one.
                doc.canvas.write(row, col, CanvasCell{0, {7, uint8_t(screenBg), false}});
                continue;
            }
            // Two in three glyphs are drawn from 1 to 255, the others from the awkward list. 0 is
            // left out because it means never written.
            const auto glyph =
                rng() % 3 ? uint8_t(1 + rng() % 255) : awkward[rng() % std::size(awkward)];
            const bool blink = rng() % 2 != 0;
            const auto fg = uint8_t(rng() % 16);
            // The background stays below 8 because the attribute's top bit is blink; a foreground
            // can take all 16 colours.
            doc.canvas.write(row, col, CanvasCell{glyph, {fg, uint8_t(rng() % 8), blink}});
        }
    }
}

std::array<Cell, CANVAS_ROWS * SCREEN_COLS> canvasRows() {
    std::array<Cell, CANVAS_ROWS * SCREEN_COLS> rows;
    // Cells are stored row by row from the top, so the first CANVAS_ROWS rows are the drawing; the
    // rows below it, which carry notices and status, are not compared.
    std::copy_n(pageCells(canvasPage).begin(), rows.size(), rows.begin());
    return rows;
}

} // namespace

TEST_F(PutOnCanvas, AnyDrawingOpenedAgainShowsTheSameAndSavesTheSameBytes) {
    ScopedTempDir dir;
    // The fixed seed gives the same eight drawings on every run, so a failure can be repeated by
    // the number n it prints.
    std::mt19937 rng(1009);
    for (int n = 0; n < 8; ++n) {
        SetUp();
        drawRandomly(doc(), rng);
        const std::string saved = exportBytes(doc());
        const auto shown = canvasRows();
        writeWholeFile("drawing.scr", saved);

        // Starts again from a new document, so that what is compared below comes from the file and
        // not from the drawing made above.
        SetUp();
        const DrawingFileCheck check = readDrawingFile("drawing.scr");
        // ASSERT, because a refused file leaves nothing worth opening in check.file.
        ASSERT_EQ(check.refusal, "");
        // An empty notice means that nothing in the file was skipped, dimmed or approximated.
        EXPECT_EQ(openDrawing(doc(), check.file), "") << n;
        EXPECT_EQ(doc().modified, 0);
        ASSERT_EQ(exportBytes(doc()), saved) << n;
        ASSERT_EQ(canvasRows(), shown) << n;
    }
}

TEST(OpenedNotice, SaysWhatWasLeftOut) {
    const std::string longName = std::string(80, 'p') + "/house.ans";
    struct Case {
        // Only the named counts are set and the rest stay at their defaults. afterEnd is a flag
        // and a count of bytes; with the flag set and no bytes left over there is nothing to
        // report.
        LeftOut leftOut;
        std::string name, want;
    } cases[] = {
        {{}, "house.ans", ""},
        {{.rowsBelow = 2}, "house.ans", "Opened house.ans: 2 rows below row 5,000 left out"},
        {{.rowsBelow = 94999, .unknownSequences = 1},
         "sea.ans",
         "Opened sea.ans: 94,999 rows below row 5,000 left out; 1 sequence skipped"},
        {{.unknownSequences = 1}, "caf\xc3\xa9.ans", "Opened caf\x82.ans: 1 sequence skipped"},
        {{.brightBackgrounds = 12}, "house.ans", "Opened house.ans: bright backgrounds dimmed"},
        {{.unknownSequences = 2, .brightBackgrounds = 1},
         "house.ans",
         "Opened house.ans: 2 sequences skipped; bright backgrounds dimmed"},
        // Many of them: the counts alone, and the name kept to its end; with more,
        // the name gives way, never a count.
        {{.rowsBelow = 2, .unknownSequences = 3, .brightBackgrounds = 40},
         "house.ans",
         "Opened house.ans: 2 rows, 3 sequences left out; backgrounds dimmed"},
        {{.rowsBelow = 2, .unknownSequences = 3, .brightBackgrounds = 40},
         "a/long/path/to/pictures/house.ans",
         "Opened .../pictures/house.ans: 2 rows, 3 sequences left out; backgrounds dimmed"},
        {{.rowsBelow = 2, .unknownSequences = 3, .brightBackgrounds = 40, .approximatedColours = 7},
         "house.ans",
         "Opened ...ans: 2 rows, 3 sequences left out; backgrounds dimmed; 7 colours near"},
        {{.approximatedColours = 5084},
         "house.ans",
         "Opened house.ans: 5,084 cells in the nearest colour"},
        {{.afterEnd = {false, 5}},
         "hello.ans",
         "Opened hello.ans: 5 bytes after the end mark unread"},
        {{.afterEnd = {true, 0}}, "sauce.ans", ""},
        {{.rowsBelow = 2, .unknownSequences = 3, .approximatedColours = 9, .afterEnd = {true, 200}},
         "house.ans",
         "Opened house.ans: 2 rows, 3 sequences, 200 bytes left out; 9 colours near"},
        {{.rowsBelow = 5},
         longName,
         "Opened ..." + longName.substr(longName.size() - 36) +
             ": 5 rows below row 5,000 left out"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openedNotice(c.name, c.leftOut), c.want);
        // The counts are fitted first and the name gets what remains. In the case with four kinds
        // of loss the other words take 73 columns, which leaves 6: three dots and "ans".
        EXPECT_LE(openedNotice(c.name, c.leftOut).size(), 79u);
    }
}

// The record's title gives way before anything that was left out, and a width
// other than 80 is named after it.
TEST(OpenedNotice, ALongTitleGivesWayNeverACount) {
    // tInfo[0] is the record's width in columns. The default of 80 is the canvas's own width, so
    // no width is mentioned.
    auto record = [](std::string title, std::string author, std::string group, int width = 80) {
        Sauce sauce;
        sauce.title = std::move(title);
        sauce.author = std::move(author);
        sauce.group = std::move(group);
        sauce.tInfo[0] = uint16_t(width);
        return sauce;
    };
    // The three texts fill their fields, 35, 20 and 20 characters. One lost byte still leaves room
    // for a cut title and group, which brings the notice to exactly 79; with more losses the
    // record's texts are dropped altogether.
    const Sauce bbs = record("Ansi of the forest and black maiden", "twenty letters long.",
                             "a group of twenty...");
    const Sauce wide = record("Wide", "Me", "Grp", 160);
    // The title is dropped whole here while the author stays: without it the notice takes 76
    // columns, and the 3 left could not hold a cut title.
    const Sauce wideLong = record("A title of thirty-five letters, long", "Me", "", 160);
    struct Case {
        const Sauce* sauce;
        LeftOut leftOut;
        OpenedFacts more;
        std::string want;
    } cases[] = {
        {&bbs,
         {.afterEnd = {true, 1}},
         {},
         "Opened bbs.ans: \"Ansi of t...\" by twenty letters long. / a ...; 1 byte left out"},
        {&bbs,
         {.unknownSequences = 3, .afterEnd = {true, 1}},
         {.iceCells = 37, .reading = {}},
         "Opened bbs.ans: 3 sequences, 1 byte left out; 37 iCE backgrounds dimmed"},
        {&wide, {}, {}, "Opened bbs.ans: \"Wide\" by Me / Grp; 160 columns wide, shown 80 wide"},
        {&wideLong,
         {.unknownSequences = 2},
         {},
         "Opened bbs.ans: by Me; 160 columns wide, shown 80 wide; 2 sequences left out"},
    };
    for (const Case& c : cases) {
        // A copy, because the cases are const. The sauce pointer refers to the records above,
        // which outlive the loop.
        OpenedFacts facts = c.more;
        facts.sauce = c.sauce;
        const std::string notice = openedNotice("bbs.ans", c.leftOut, facts);
        EXPECT_EQ(notice, c.want);
        EXPECT_LE(notice.size(), 79u);
    }
}

} // namespace

namespace {

// An earlier run's emergency copy, in every place the copy may have gone.
class KeptCopies : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* old = std::getenv("HOME")) oldHome_ = old;
        if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
        fs::create_directory("home");
        setenv("HOME", (dir.path() / "home").c_str(), 1);
        fs::create_directory("tmp");
        setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", oldHome_.c_str(), 1);
        if (oldTmp_)
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // A file whose modification time is secondsAgo in the past.
    static void writeAged(const std::string& name, time_t secondsAgo) {
        writeWholeFile(name, "x");
        const timespec t[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), t, 0), 0);
    }
    ScopedTempDir dir;
    std::string oldHome_;
    std::optional<std::string> oldTmp_;
};

TEST_F(KeptCopies, TheNewestCopyNewerThanTheFileIsFound) {
    const std::string home = (dir.path() / "home").string();
    const std::string tmp = (dir.path() / "tmp").string();
    const std::string longName = std::string(251, 'l');
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<std::string, time_t>> copies; // name, seconds ago
        std::string found;
    } cases[] = {
        {"none", "house.scr", {}, ""},
        {"beside", "house.scr", {{"house.scr.save", 60}}, "house.scr.save"},
        {"the newest of several",
         "house.scr",
         {{"house.scr.save", 300}, {"house.scr.save.2", 60}, {"house.scr.save.1", 120}},
         "house.scr.save.2"},
        {"older than the file", "house.scr", {{"house.scr.save", 7200}}, ""},
        {"in $HOME", "house.scr", {{home + "/house.scr.save", 60}}, home + "/house.scr.save"},
        {"in the temporary directory",
         "house.scr",
         {{tmp + "/house.scr.save.3", 60}},
         tmp + "/house.scr.save.3"},
        {"a shortened name",
         longName,
         {{std::string(250, 'l') + ".save", 60}},
         std::string(250, 'l') + ".save"},
        {"not a copy's name", "house.scr", {{"house.scr.saved", 60}, {"house.scr.save.x", 60}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAged(c.file, 3600);
        for (const auto& [name, ago] : c.copies) writeAged(name, ago);
        EXPECT_EQ(newestKeptCopy(c.file).path, c.found);
        for (const auto& [name, ago] : c.copies) fs::remove(name);
        fs::remove(c.file);
    }
}

// In the temporary directory, or any other that others may write into, a copy is
// named only when it is the user's own: another user's file there, or a link to
// one of the user's, is not theirs to open.
TEST_F(KeptCopies, InASharedDirectoryOnlyTheUsersOwnCopyIsNamed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file another user's";
    const std::string tmp = (dir.path() / "tmp").string();
    fs::create_directory("shared");
    ASSERT_EQ(chmod("shared", 01777), 0);
    writeAged("mine.ans", 3600);
    writeAged("mine.txt", 30); // the user's own, a link's target
    struct Case {
        const char* what;
        std::string file, copy;
        bool link, theirs, found;
    } cases[] = {
        {"another user's in the temporary directory", "house.scr", tmp + "/house.scr.save", false,
         true, false},
        {"the user's own in the temporary directory", "house.scr", tmp + "/house.scr.save", false,
         false, true},
        {"another user's link to the user's own", "mine.ans", tmp + "/mine.ans.save.1", true, true,
         false},
        {"another user's in a directory all may write", "shared/pic.ans", "shared/pic.ans.save",
         false, true, false},
        {"the user's own there", "shared/pic.ans", "shared/pic.ans.save", false, false, true},
        {"another user's in the user's own directory", "house.scr", "house.scr.save", false, true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAged(c.file, 3600);
        if (c.link) {
            ASSERT_EQ(symlink((dir.path() / "mine.txt").c_str(), c.copy.c_str()), 0);
        } else {
            writeAged(c.copy, 60);
        }
        if (c.theirs) {
            ASSERT_EQ(lchown(c.copy.c_str(), 65534, 65534), 0);
        }
        const std::string found = newestKeptCopy(c.file).path;
        EXPECT_EQ(found, c.found ? c.copy : "");
        fs::remove(c.copy);
        if (c.file != "mine.ans") fs::remove(c.file);
    }
}

// Row 24 names the copy, and the command that opens it, whole where it fits.
class KeptCopyNotice : public EditorTest {
  protected:
    ScopedTempDir dir;
};

TEST_F(KeptCopyNotice, RowTwentyFourNamesTheCopyAfterTheTitle) {
    char when[8];
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    strftime(when, sizeof when, "%H:%M", &local);
    const std::string at = "Unsaved drawing from " + std::string(when) + " kept in ";
    struct Case {
        std::string name, notice;
    } cases[] = {
        {"art", at + "art.save"},
        {"house.scr", at + "house.scr.save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(c.name, "\x1b[0m\x1b[2J\x1a");
        const timespec hourAgo[2] = {{now - 3600, 0}, {now - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, c.name.c_str(), hourAgo, 0), 0);
        writeWholeFile(c.name + ".save", "x");
        file = readDrawingFile(c.name).file;
        runScript({});
        EXPECT_EQ(canvasText(24, 1, 80), c.notice + std::string(80 - c.notice.size(), ' '));
    }
}

// The path is what the user needs: the words get shorter before it does, a path in
// $HOME starts with "~" before it is cut, and only a path too long for row 24 even
// then is cut, keeping its end.
TEST(KeptCopyNoticeText, ShortensTheWordsBeforeThePath) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", "/home/mira", 1);
    const time_t today = time(nullptr);
    char when[8];
    tm local{};
    localtime_r(&today, &local);
    strftime(when, sizeof when, "%H:%M", &local);
    const std::string w = when;
    const std::string middling = "/srv/art/" + std::string(25, 'd') + "/TESSERAN.SCR.save";
    const std::string deep = "/srv/art/" + std::string(30, 'd') + "/TESSERAN.SCR.save";
    const std::string deeper = "/srv/art/" + std::string(55, 'd') + "/TESSERAN.SCR.save";
    const std::string inHome = std::string(40, 'h') + "/TESSERAN.SCR.save";
    struct Case {
        const char* what;
        std::string path, notice;
    } cases[] = {
        {"the temporary directory", "/tmp/TESSERAN.SCR.save",
         "Unsaved drawing from " + w + " kept in /tmp/TESSERAN.SCR.save"},
        {"fewer words", middling, "Unsaved drawing (" + w + "): " + middling},
        {"fewest words", deep, "Unsaved drawing: " + deep},
        {"~ for $HOME", "/home/mira/" + inHome, "Unsaved drawing: ~/" + inHome},
        {"too long for row 24", deeper, "Unsaved drawing: ..." + deeper.substr(deeper.size() - 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string notice = keptCopyNotice(KeptCopy{c.path, today});
        EXPECT_EQ(notice, c.notice);
        EXPECT_LE(notice.size(), NOTICE_WIDTH);
    }
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
