/*
 * Runs the viewer's command line on files in a temporary directory and checks its exit status,
 * output and error text, and for --baud the bytes and wrap mode handed on for pacing. The expected
 * pictures come from calling playScreen or screenAsLines directly, so these tests pin down which
 * encoding, wrap and mode the options select, not how cells are drawn. The fixture exports one
 * drawing with control codes in its cells as TESSERAN.SCR and keeps the same bytes in file_ for
 * comparison.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "editor/document.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "format/sauce.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"
#include "viewer/control_check.h"
#include "viewer/png_render.h"
#include "viewer/screen_player.h"
#include "viewer/view_cli.h"

namespace {

class ViewerCli : public InTempDir {
  protected:
    void SetUp() override {
        // The override replaces the base's SetUp, so it has to be called by hand, and before the
        // first file is written under a relative name.
        InTempDir::SetUp();
        put(2, 3, 'A');
        put(2, 4, 7);
        // Written before the cells of row 12, yet the check must list it last: the list goes by
        // position on the screen.
        put(23, 80, 27);
        put(12, 10, 26);
        put(12, 11, 13);
        // Neighbours of the control ranges draw fine everywhere.
        put(12, 12, 6);
        put(12, 13, 14);
        put(12, 14, 25);
        put(12, 15, 28);
        file_ = exportBytes(doc());
        writeWholeFile("TESSERAN.SCR", file_);
        // Tests that draw something of their own start from a blank document, while file_ still
        // matches what is on disk.
        newDocument();
    }
    Document& doc() { return *document_; }
    Canvas& canvas() { return document_->canvas; }
    void newDocument() { document_ = std::make_unique<Document>(); }
    void put(int row, int col, int glyph) { writeShadow(doc(), row, col, {7, 0, glyph, 0}); }
    // True only if the first line feed is also the last character, so empty text, a missing line
    // end and a second line all fail.
    static bool oneLine(const std::string& s) {
        return !s.empty() && s.back() == '\n' && s.find('\n') == s.size() - 1;
    }
    // Created here as well because SetUp draws into it before newDocument is first called.
    std::unique_ptr<Document> document_ = std::make_unique<Document>();
    std::string file_;
};

} // namespace

TEST_F(ViewerCli, PlaysTheFile) {
    const ViewerRun run = runViewer({"TESSERAN.SCR"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, playScreen(file_));
    EXPECT_EQ(run.err, "");
}

TEST_F(ViewerCli, CheckListsTheCellsOtherViewersActOn) {
    const ViewerRun run = runViewer({"--check", "TESSERAN.SCR"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "row 2, column 4: code 7\n"
                       "row 12, column 10: code 26\n"
                       "row 12, column 11: code 13\n"
                       "row 23, column 80: code 27\n");
    // The option may also follow the file name.
    EXPECT_EQ(runViewer({"TESSERAN.SCR", "--check"}).out, run.out);
}

TEST_F(ViewerCli, CheckOfEveryCode) {
    newDocument();
    // Fills rows of 80: code 80 lands in row 1, column 80, code 81 in row 2, column 1, and code
    // 255 in row 4, column 15. The codes wanted below are all under 80, so each stands in row 1 at
    // the column of its own number.
    for (int code = 1; code <= 255; ++code) put(1 + (code - 1) / 80, 1 + (code - 1) % 80, code);
    std::string want;
    for (int code : {7, 8, 9, 10, 11, 12, 13, 26, 27})
        want += "row 1, column " + std::to_string(code) + ": code " + std::to_string(code) + "\n";
    EXPECT_EQ(describeControlCells(findControlCells(exportBytes(doc()))), want);
}

TEST_F(ViewerCli, CheckReachesTheRowsOfATallDrawing) {
    newDocument();
    // The canvas has to grow before a cell in row 40 can be written.
    canvas().resize(40);
    put(40, 80, 27);
    EXPECT_EQ(describeControlCells(findControlCells(exportBytes(doc()))),
              "row 40, column 80: code 27\n");
}

TEST_F(ViewerCli, HelpAndVersion) {
    const ViewerRun help = runViewer({"--help"});
    EXPECT_EQ(help.status, 0);
    // A search from position 0 backwards can match only at the start, so the rest of the help text
    // may change freely.
    EXPECT_EQ(help.out.rfind("usage: tesseran-view", 0), 0u);
    const ViewerRun version = runViewer({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string{"tesseran-view "} + TESSERAN_VERSION + "\n");
}

TEST_F(ViewerCli, UsageErrorsExitTwoWithOneLine) {
    // An option that takes a value uses up the next word: in the case of --png and out.png alone,
    // out.png is the output name and no drawing is left to read. Other cases pair modes that
    // exclude each other.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-x"},
        {"--chek", "TESSERAN.SCR"},
        {"--check"},
        {"TESSERAN.SCR", "other"},
        {"--wrap", "ibm", "TESSERAN.SCR"},
        {"TESSERAN.SCR", "--wrap"},
        {"--baud"},
        {"--baud", "9600"},
        {"--baud", "fast", "TESSERAN.SCR"},
        {"--png"},
        {"--png", "out.png"},
        {"--png", "out.png", "--check", "TESSERAN.SCR"},
        {"--utf-8", "--baud", "9600", "TESSERAN.SCR"},
        {"--vga-palette", "--check", "TESSERAN.SCR"},
        {"--encoding", "latin1", "TESSERAN.SCR"}};
    for (const auto& args : cases) {
        const ViewerRun run = runViewer(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(oneLine(run.err)) << run.err;
    }
}

TEST_F(ViewerCli, UnreadableFilesExitOneWithOneLineInEveryMode) {
    std::filesystem::create_directory("adir");
    // A FIFO without a writer once hung the viewer in its open.
    ASSERT_EQ(mkfifo("apipe", 0600), 0);
    // Each entry holds the options put before the file name; the empty one is plain playing.
    std::vector<std::vector<std::string>> modes = {
        {}, {"--baud", "9600"}, {"--utf-8"}, {"--check"}, {"--vga-palette"}};
    // Without the library --png says only that.
    if (pngRenderingBuiltIn()) modes.push_back({"--png", "out.png"});
    for (const auto& mode : modes) {
        // A name that does not exist, a directory, a pipe and a device whose data has no end:
        // reading the last one to its end would not return.
        for (const char* name : {"missing.scr", "adir", "apipe", "/dev/zero"}) {
            std::vector<std::string> args = mode;
            args.push_back(name);
            const ViewerRun run = runViewer(args);
            // Status 1 is for a file that cannot be read, 2 for a wrong command line.
            EXPECT_EQ(run.status, 1) << testing::PrintToString(args);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.pacedFile.empty());
            EXPECT_TRUE(oneLine(run.err)) << run.err;
            EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
        }
    }
    // A failed --png must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists("out.png"));
}

// A name with controls in it (an option, a file from an archive) reaches the
// terminal on stderr without them, C1 included.
TEST_F(ViewerCli, MessagesNameWhatTheyWereGivenWithoutItsControls) {
    // Covers a file name, an unknown option and an option's value. The third case has the C1
    // control 9B both as UTF-8, C2 9B, and as a bare byte.
    const std::vector<std::vector<std::string>> cases = {{"\x1b]0;PWNED\x07.ans"},
                                                         {"--\x1b[6n"},
                                                         {"--utf-8", "\xc2\x9b"
                                                                     "6n\x9b"
                                                                     "c.ans"},
                                                         {"--baud", "\x1b[?1000h", "TESSERAN.SCR"}};
    for (const auto& args : cases) {
        const std::string err = runViewer(args).err;
        // Has to hold before the loop, which leaves out the last character as the one line feed
        // allowed.
        ASSERT_TRUE(oneLine(err)) << err;
        for (const char ch : err.substr(0, err.size() - 1)) {
            // Where char is signed, byte 9B is negative and would not compare equal to 0x9b
            // without the cast.
            const auto byte = uint8_t(ch);
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7f && byte != 0x9b)
                << testing::PrintToString(err);
        }
        EXPECT_EQ(err.find("\xc2\x9b"), std::string::npos) << err;
    }
}

TEST_F(ViewerCli, ADoubleDashEndsTheOptions) {
    // Without the double dash this name would be read as the option.
    writeWholeFile("--check", file_);
    EXPECT_EQ(runViewer({"--", "--check"}).out, playScreen(file_));
}

TEST_F(ViewerCli, WrapChoosesTheReadingOfColumn80) {
    // A full row, then CR LF: the DOS console leaves a blank row, xterm does not.
    writeWholeFile("full.ans", std::string(80, 'x') + "\r\ny");
    for (const char* wrap : {"dos", "vt"}) {
        const WrapMode mode = wrap[0] == 'd' ? WrapMode::Dos : WrapMode::Vt;
        const std::string want =
            playScreen(readWholeFile("full.ans"), TerminalColours::Eight, mode);
        EXPECT_EQ(runViewer({"--wrap", wrap, "full.ans"}).out, want) << wrap;
        EXPECT_EQ(runViewer({std::string("--wrap=") + wrap, "full.ans"}).out, want) << wrap;
    }
    // Without this the loop above could pass with --wrap ignored, if both modes drew the file
    // alike.
    EXPECT_NE(runViewer({"--wrap", "vt", "full.ans"}).out, runViewer({"full.ans"}).out);
    // In the DOS wrap the 80th x already moves the cursor to row 2 and CR LF then to row 3, so
    // finding the y there shows that DOS is the default for this file.
    EXPECT_NE(runViewer({"full.ans"}).out.find("\x1b[3;1H"), std::string::npos);
}

TEST_F(ViewerCli, BaudGivesTheFileForThePacedPlayer) {
    const ViewerRun run = runViewer({"--baud", "2400", "TESSERAN.SCR"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.baud, 2400);
    // With --baud nothing is played here: the output stays empty, and the caller gets the bytes,
    // the rate and the wrap mode.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.pacedFile, file_);
    EXPECT_EQ(run.wrap, WrapMode::Dos);
    EXPECT_EQ(runViewer({"--baud", "2400", "--wrap", "vt", "TESSERAN.SCR"}).wrap, WrapMode::Vt);
}

TEST_F(ViewerCli, Utf8CopyIsTheCellsAsLines) {
    const ViewerRun run = runViewer({"--utf-8", "TESSERAN.SCR"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, screenAsLines(file_));
    EXPECT_EQ(run.err, "");
}

TEST_F(ViewerCli, Utf8ArtPlaysAsItsGlyphsUnlessToldOtherwise) {
    const std::string utf8 = "\x1b[1;33mH\xC3\xA9llo \xE2\x96\x88\xE2\x96\x91\r\n";
    writeWholeFile("art.ans", utf8);
    // The same art in code page 437: C3 A9 becomes 82, E2 96 88 becomes DB and E2 96 91 becomes
    // B0.
    const std::string glyphs = "\x1b[1;33mH\x82llo \xDB\xB0\r\n";
    EXPECT_EQ(runViewer({"art.ans"}).out, playScreen(glyphs, TerminalColours::Eight, WrapMode::Vt));
    // Told that the file is code page 437, the viewer draws the bytes of é as two glyphs and goes
    // back to the DOS wrap.
    EXPECT_EQ(runViewer({"--encoding", "cp437", "art.ans"}).out, playScreen(utf8));
    // The paced player gets the converted bytes, not those of the file.
    EXPECT_EQ(runViewer({"--baud", "9600", "art.ans"}).pacedFile, glyphs);
    EXPECT_EQ(runViewer({"TESSERAN.SCR"}).out, playScreen(file_)); // our own: code page 437
    EXPECT_EQ(runViewer({"--utf-8", "art.ans"}).out, screenAsLines(glyphs, WrapMode::Vt));
    EXPECT_EQ(runViewer({"--encoding", "cp437", "--utf-8", "art.ans"}).out, screenAsLines(utf8));
}

// UTF-8 art was made on a terminal that wraps as xterm does; code page 437 art on
// the DOS console. --wrap overrides either, in every mode that reads the cells.
TEST_F(ViewerCli, TheWrapFollowsTheEncodingUnlessGiven) {
    // A full row, then CR LF: the DOS console leaves a blank row, xterm does not.
    const std::string cp437 = std::string(80, '\xDB') + "\r\ny";
    std::string utf8;
    // Three bytes a glyph, 240 in all, but still 80 cells, so both files hold the same picture and
    // share the expected outputs below.
    for (int i = 0; i < 80; ++i) utf8 += "\xE2\x96\x88";
    utf8 += "\r\ny";
    writeWholeFile("cp437.ans", cp437);
    writeWholeFile("utf8.ans", utf8);
    const std::string dos = playScreen(cp437, TerminalColours::Eight, WrapMode::Dos),
                      vt = playScreen(cp437, TerminalColours::Eight, WrapMode::Vt);
    // If the two wraps drew this alike, the cases below could not tell which one was used.
    ASSERT_NE(dos, vt);
    const struct {
        std::vector<std::string> args;
        std::string want;
    } cases[] = {
        {{"utf8.ans"}, vt},
        {{"--wrap", "dos", "utf8.ans"}, dos},
        {{"--encoding", "cp437", "--wrap", "vt", "cp437.ans"}, vt},
        {{"--encoding", "utf-8", "utf8.ans"}, vt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runViewer(c.args).out, c.want) << testing::PrintToString(c.args);
    EXPECT_EQ(runViewer({"--utf-8", "utf8.ans"}).out, screenAsLines(cp437, WrapMode::Vt));
    EXPECT_EQ(runViewer({"--utf-8", "--wrap", "dos", "utf8.ans"}).out,
              screenAsLines(cp437, WrapMode::Dos));
    EXPECT_EQ(runViewer({"--baud", "9600", "utf8.ans"}).wrap, WrapMode::Vt);
    EXPECT_EQ(runViewer({"--baud", "9600", "--wrap", "dos", "utf8.ans"}).wrap, WrapMode::Dos);
}

// A SAUCE record at the end is not drawn, whether byte 26 stands before it or not.
TEST_F(ViewerCli, ARecordWithoutTheEndMarkIsNotDrawn) {
    const std::string record = sauceBytes(Sauce{}, {7, 1, false});
    writeWholeFile("noeof.ans", "Hello\r\n" + record);
    EXPECT_EQ(runViewer({"noeof.ans"}).out, playScreen("Hello\r\n"));
    // The record is cut off before the bytes are handed on, so the paced player does not meet it
    // either.
    EXPECT_EQ(runViewer({"--baud", "9600", "noeof.ans"}).pacedFile, "Hello\r\n");
}
