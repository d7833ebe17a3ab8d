// The copy of an unsaved drawing that a hang-up or a termination leaves.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

#include "editor/command_fixture.h"
#include "editor/editor_fixture.h"
#include "editor/history.h"
#include "files/document_record.h"
#include "files/keep_drawing.h"
#include "format/export_bytes.h"
#include "format/load_screen.h"
#include "support/temp_dir.h"

namespace {

// Restores an environment variable when it ends.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class KeepDrawing : public CommandTest {
  protected:
    void SetUp() override {
        dir_.emplace();
        // Never the real home or /tmp: the fallbacks are directories of the test.
        home_.emplace("HOME", (dir_->path() / "home").string());
        tmp_.emplace("TMPDIR", (dir_->path() / "tmp").string());
        CommandTest::SetUp();
    }
    void TearDown() override {
        tmp_.reset();
        home_.reset();
        dir_.reset();
    }

    std::optional<ScopedTempDir> dir_;
    std::optional<ScopedEnv> home_, tmp_;
};

TEST_F(KeepDrawing, AChangedDrawingIsWrittenAsTheExportAndNamed) {
    typeAt(3, 5, "Hi");
    const std::string expected = exportBytes(doc());
    EXPECT_EQ(keepUnsavedDrawing(doc()), "tesseran: unsaved drawing kept in TESSERAN.SCR.save");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), expected);
    EXPECT_EQ(keepUnsavedDrawing(doc()), "tesseran: unsaved drawing kept in TESSERAN.SCR.save.1");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), expected) << "never replaced";
}

TEST_F(KeepDrawing, TheCopyGoesBesideTheFileBeingEdited) {
    ASSERT_TRUE(std::filesystem::create_directory("art"));
    doc().saveName = "art/pic.ans";
    typeAt(1, 1, "x");
    EXPECT_EQ(keepUnsavedDrawing(doc()), "tesseran: unsaved drawing kept in art/pic.ans.save");
    EXPECT_EQ(readWholeFile("art/pic.ans.save"), exportBytes(doc()));
}

TEST_F(KeepDrawing, NothingUnsavedOrNothingDrawnKeepsNothing) {
    EXPECT_EQ(doc().modified, 1) << "as start-up leaves it";
    EXPECT_EQ(keepUnsavedDrawing(doc()), "") << "the empty screen of start-up";
    typeAt(1, 1, "x");
    doc().history.markSaved(); // as a save leaves it
    EXPECT_EQ(keepUnsavedDrawing(doc()), "") << "saved";
    EXPECT_TRUE(std::filesystem::is_empty(dir_->path()));
}

TEST_F(KeepDrawing, AWholeScreenColourAloneIsADrawingToKeep) {
    doc().ansiResetPrefix += ";44";
    EXPECT_NE(keepUnsavedDrawing(doc()), "");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), exportBytes(doc()));
}

// The file's directory gone (as for a full disk or one not writable): the copy goes
// to $HOME, else to the temporary directory, and the line says where and why.
TEST_F(KeepDrawing, ADirectoryThatTakesNoCopySendsItHomeOrToTheTemporaryDirectory) {
    doc().saveName = "gone/pic.ans";
    typeAt(1, 1, "x");
    const std::string why =
        " (not in gone/pic.ans.save: " + std::string(std::strerror(ENOENT)) + ")";
    const std::string home = (dir_->path() / "home").string();
    const std::string tmp = (dir_->path() / "tmp").string();
    EXPECT_EQ(keepUnsavedDrawing(doc()),
              "tesseran: could not keep the unsaved drawing in gone/pic.ans.save: " +
                  std::string(std::strerror(ENOENT)))
        << "neither there yet";
    ASSERT_TRUE(std::filesystem::create_directory(tmp));
    EXPECT_EQ(keepUnsavedDrawing(doc()),
              "tesseran: unsaved drawing kept in " + tmp + "/pic.ans.save" + why);
    ASSERT_TRUE(std::filesystem::create_directory(home));
    EXPECT_EQ(keepUnsavedDrawing(doc()),
              "tesseran: unsaved drawing kept in " + home + "/pic.ans.save" + why);
    EXPECT_EQ(readWholeFile(home + "/pic.ans.save"), exportBytes(doc()));
}

// A private drawing stays private in its copy, wherever that goes; a new one's
// copy has a new file's mode.
TEST_F(KeepDrawing, TheCopyIsNoMoreOpenThanTheDrawing) {
    namespace fs = std::filesystem;
    const auto modeOf = [](const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::mask;
    };
    const mode_t umaskWas = umask(022);
    typeAt(1, 1, "x");
    EXPECT_NE(keepUnsavedDrawing(doc()), "");
    EXPECT_EQ(modeOf("TESSERAN.SCR.save"), fs::perms(0644)) << "a new drawing";

    ASSERT_TRUE(fs::create_directory("art"));
    writeWholeFile("art/pic.ans", "mine");
    fs::permissions("art/pic.ans", fs::perms(0600));
    doc().saveName = "art/pic.ans";
    EXPECT_NE(keepUnsavedDrawing(doc()), "");
    EXPECT_EQ(modeOf("art/pic.ans.save"), fs::perms(0600));

    // The directory takes no copy (not as root, who writes anywhere): the one in
    // $HOME is as private.
    const fs::path home = dir_->path() / "home";
    ASSERT_TRUE(fs::create_directory(home));
    fs::permissions("art", fs::perms(0500));
    if (geteuid() != 0) {
        EXPECT_NE(keepUnsavedDrawing(doc()).find(home.string() + "/pic.ans.save"),
                  std::string::npos);
        EXPECT_EQ(modeOf(home / "pic.ans.save"), fs::perms(0600));
    }
    fs::permissions("art", fs::perms(0700));
    umask(umaskWas);
}

TEST_F(KeepDrawing, ALongNameIsShortenedForTheCopy) {
    doc().saveName = std::string(251, 'n');
    typeAt(1, 1, "x");
    const std::string kept = std::string(250, 'n') + ".save";
    EXPECT_EQ(keepUnsavedDrawing(doc()), "tesseran: unsaved drawing kept in " + kept);
    EXPECT_EQ(readWholeFile(kept), exportBytes(doc()));
}

// Start-up registers the copy: a hang-up noted while the editor waits ends it with
// the drawing kept.
class KeepDrawingEditor : public EditorTest {
  protected:
    ScopedTempDir dir_;
};

TEST_F(KeepDrawingEditor, AHangUpWhileWaitingKeepsTheDrawing) {
    type("AB");
    term.onWait = [this] {
        if (term.scriptDone()) term.endingSignalNoted = SIGHUP;
    };
    run();
    EXPECT_EQ(quitStatus, 128 + SIGHUP);
    EXPECT_EQ(term.farewell, "tesseran: unsaved drawing kept in TESSERAN.SCR.save");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), exportBytes(doc()));
    EXPECT_EQ(canvasText(1, 1, 2), "AB");
}

// A stroke of the mouse is one undo step, open from the first drag to the release;
// what it painted is unsaved from the first cell on.
TEST_F(KeepDrawingEditor, AHangUpInTheMiddleOfAStrokeKeepsWhatItPainted) {
    type("AB");
    type(fkey(2));
    type("\x1b[<0;5;3M\x1b[<32;9;3M"); // pressed on row 3, column 5, dragged on
    term.onWait = [this] {
        if (term.scriptDone()) term.endingSignalNoted = SIGHUP;
    };
    run();
    EXPECT_EQ(quitStatus, 128 + SIGHUP);
    EXPECT_EQ(term.farewell, "tesseran: unsaved drawing kept in TESSERAN.SCR.save");
    EXPECT_EQ(canvasText(3, 5, 5), "BBBBB") << "the brush: the last glyph typed";
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), exportBytes(doc()));
}

// The glyphs of rows 1 to rows of a screen file's cells, a cell never written as a
// space.
std::vector<std::string> fileRows(const std::string& bytes, int rows) {
    const LoadedScreen screen = loadScreen(bytes);
    std::vector<std::string> out;
    for (int row = 1; row <= rows; ++row) {
        std::string line;
        for (int col = 1; col <= CANVAS_COLS; ++col)
            line += screen.at(row, col).written() ? char(screen.at(row, col).glyph) : ' ';
        out.push_back(line);
    }
    return out;
}

// The drawing's row, without its trailing blanks.
std::string drawingText(const ShadowCanvas& shadow, int row) {
    std::string line;
    for (int col = 1; col <= CANVAS_COLS; ++col) {
        const uint8_t glyph = shadow.glyphMap(row, col);
        line += glyph == 0 ? ' ' : char(glyph);
    }
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

// An ending while a float is up keeps what the screen showed: the drawing with the
// float stamped where it floated (a moved block's source still in place, as it is
// shown until the stamp), and says so; the drawing itself stays without it. A float
// that shows nothing new over a saved drawing leaves nothing to keep.
TEST_F(KeepDrawingEditor, AnEndingWithAFloatUpKeepsTheFloatWhereItFloated) {
    const std::string ALT_A = "\x1b"
                              "a",
                      ALT_V = "\x1bv", F2 = fkey(2), LEFT{keys::LEFT}, RIGHT{keys::RIGHT},
                      DOWN{keys::DOWN};
    // "AB" at the top left, marked as a block, the editing position on the B.
    const Script marked = {"AB", LEFT, LEFT, ALT_A, RIGHT};
    struct Case {
        const char* what;
        Script then;
        std::vector<std::string> drawing; // rows 1-3, without the float
        bool kept;
        const char* where;
    };
    const Case cases[] = {
        {"X, then Alt+V lower down", {"x", DOWN, DOWN, ALT_V}, {"", "", ""}, true, "3, column 2"},
        {"M, moved lower down", {"m", DOWN, DOWN}, {"AB", "", ""}, true, "3, column 1"},
        {"C and Alt+V lower down after F2",
         {F2, "c", DOWN, ALT_V},
         {"AB", "", ""},
         true,
         "2, column 2"},
        {"C and Alt+V on the same cells after F2",
         {F2, "c", LEFT, ALT_V},
         {"AB", "", ""},
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove(entry.path());
        Script script = marked;
        script.insert(script.end(), c.then.begin(), c.then.end());
        term = HeadlessTerminal{};
        quitStatus = -1;
        for (const std::string& chunk : script) type(chunk);
        std::vector<std::string> onScreen;
        term.onWait = [&] {
            if (!term.scriptDone()) return;
            for (int row = 1; row <= 3; ++row) onScreen.push_back(shown(row));
            term.endingSignalNoted = SIGTERM;
        };
        run();
        EXPECT_EQ(quitStatus, 128 + SIGTERM);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(drawingText(shadowCanvas(), row), c.drawing[size_t(row - 1)])
                << "row " << row;
        if (!c.kept) {
            EXPECT_EQ(term.farewell, "");
            EXPECT_FALSE(std::filesystem::exists("TESSERAN.SCR.save"));
            continue;
        }
        EXPECT_EQ(term.farewell,
                  std::string{"tesseran: unsaved drawing kept in TESSERAN.SCR.save, the floating "
                              "block stamped at row "} +
                      c.where);
        EXPECT_EQ(fileRows(readWholeFile("TESSERAN.SCR.save"), 3), onScreen);
    }
}

} // namespace
