#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/temp_dir.h"
#include "support/screen_checks.h"
#include "viewer/control_check.h"
#include "viewer/screen_player.h"
#include "viewer/view_cli.h"

namespace {

class ViewerCli : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        resetEditorState();
        put(2, 3, 'A');
        put(2, 4, 7);
        put(23, 80, 27);
        put(12, 10, 26);
        put(12, 11, 13);
        // Neighbours of the control ranges draw fine everywhere.
        put(12, 12, 6);
        put(12, 13, 14);
        put(12, 14, 25);
        put(12, 15, 28);
        file_ = exportBytes();
        writeWholeFile("TESSERAN.SCR", file_);
        resetEditorState();
    }
    static void put(int row, int col, int glyph) { writeShadow(row, col, {7, 0, glyph, 0}); }
    static bool oneLine(const std::string& s) {
        return !s.empty() && s.back() == '\n' && s.find('\n') == s.size() - 1;
    }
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
    EXPECT_EQ(runViewer({"TESSERAN.SCR", "--check"}).out, run.out);
}

TEST_F(ViewerCli, CheckOfEveryCode) {
    resetEditorState();
    for (int code = 1; code <= 255; ++code) put(1 + (code - 1) / 80, 1 + (code - 1) % 80, code);
    std::string want;
    for (int code : {7, 8, 9, 10, 11, 12, 13, 26, 27})
        want += "row 1, column " + std::to_string(code) + ": code " + std::to_string(code) + "\n";
    EXPECT_EQ(describeControlCells(findControlCells(exportBytes())), want);
    resetEditorState();
}

TEST_F(ViewerCli, HelpAndVersion) {
    const ViewerRun help = runViewer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: tesseran-view", 0), 0u);
    const ViewerRun version = runViewer({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string{"tesseran-view "} + TESSERAN_VERSION + "\n");
}

TEST_F(ViewerCli, UsageErrorsExitTwoWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"-x"}, {"--chek", "TESSERAN.SCR"}, {"--check"}, {"TESSERAN.SCR", "other"}};
    for (const auto& args : cases) {
        const ViewerRun run = runViewer(args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(oneLine(run.err)) << run.err;
    }
}

TEST_F(ViewerCli, UnreadableFilesExitOneWithOneLine) {
    std::filesystem::create_directory("adir");
    // A FIFO without a writer once hung the viewer in its open.
    ASSERT_EQ(mkfifo("apipe", 0600), 0);
    for (const char* name : {"missing.scr", "adir", "apipe", "/dev/zero"}) {
        const ViewerRun run = runViewer({name});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(oneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
}

TEST_F(ViewerCli, ADoubleDashEndsTheOptions) {
    writeWholeFile("--check", file_);
    EXPECT_EQ(runViewer({"--", "--check"}).out, playScreen(file_));
}

TEST_F(ViewerCli, BaudGivesThePlaybackInSteps) {
    const ViewerRun run = runViewer({"--baud", "2400", "TESSERAN.SCR"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.baud, 2400);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.pacedFile, file_);
    EXPECT_EQ(runViewer({"--baud", "2400", "missing.scr"}).status, 1);
}

TEST_F(ViewerCli, Utf8CopyOfAScreenFileIsItsPlayback) {
    const ViewerRun run = runViewer({"--utf-8", "TESSERAN.SCR"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, playScreen(file_, TerminalColours::Eight));
}

TEST_F(ViewerCli, NewOptionUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"--baud"},
        {"--baud", "9600"},
        {"--baud", "fast", "TESSERAN.SCR"},
        {"--png"},
        {"--png", "out.png"},
        {"--png", "out.png", "--check", "TESSERAN.SCR"},
        {"--utf-8", "--baud", "9600", "TESSERAN.SCR"},
    };
    for (const auto& args : cases) {
        const ViewerRun run = runViewer(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        EXPECT_TRUE(oneLine(run.err)) << run.err;
    }
}

TEST_F(ViewerCli, EveryModeRefusesWhatPlayingRefuses) {
    std::filesystem::create_directory("adir");
    ASSERT_EQ(mkfifo("apipe", 0600), 0);
    const std::vector<std::vector<std::string>> modes = {
        {"--baud", "9600"}, {"--utf-8"}, {"--png", "out.png"}, {"--check"}};
    for (const auto& mode : modes) {
        for (const char* name : {"missing.scr", "adir", "apipe", "/dev/zero"}) {
            std::vector<std::string> args = mode;
            args.push_back(name);
            const ViewerRun run = runViewer(args);
            EXPECT_EQ(run.status, 1) << mode[0] << " " << name;
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.pacedFile.empty());
            EXPECT_TRUE(oneLine(run.err)) << run.err;
            EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists("out.png"));
}

TEST_F(ViewerCli, Utf8ArtPlaysAsItsGlyphsUnlessToldOtherwise) {
    const std::string utf8 = "\x1b[1;33mH\xC3\xA9llo \xE2\x96\x88\xE2\x96\x91\r\n";
    writeWholeFile("art.ans", utf8);
    const std::string glyphs = "\x1b[1;33mH\x82llo \xDB\xB0\r\n";
    EXPECT_EQ(runViewer({"art.ans"}).out, playScreen(glyphs));
    EXPECT_EQ(runViewer({"--encoding", "cp437", "art.ans"}).out, playScreen(utf8));
    EXPECT_EQ(runViewer({"--baud", "9600", "art.ans"}).pacedFile, glyphs);
    EXPECT_EQ(runViewer({"TESSERAN.SCR"}).out, playScreen(file_)); // our own: code page 437
    EXPECT_EQ(runViewer({"--encoding", "utf-8", "--utf-8", "art.ans"}).out, utf8);
    const ViewerRun bad = runViewer({"--encoding", "latin1", "art.ans"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(oneLine(bad.err)) << bad.err;
}
