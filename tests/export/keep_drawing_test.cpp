// The copy of an unsaved drawing that a hang-up or a termination leaves.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

#include "editor/history.h"
#include "editor/command_fixture.h"
#include "editor/editor_fixture.h"
#include "export/export_bytes.h"
#include "export/keep_drawing.h"
#include "export/temp_dir.h"

namespace {

class KeepDrawing : public CommandTest {
  protected:
    void SetUp() override {
        dir_.emplace();
        CommandTest::SetUp();
    }
    void TearDown() override { dir_.reset(); }

    std::optional<ScopedTempDir> dir_;
};

TEST_F(KeepDrawing, AChangedDrawingIsWrittenAsTheExportAndNamed) {
    typeAt(3, 5, "Hi");
    const std::string expected = exportBytes();
    EXPECT_EQ(keepUnsavedDrawing(), "tesseran: unsaved drawing kept in TESSERAN.SCR.save");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), expected);
    EXPECT_EQ(keepUnsavedDrawing(), "tesseran: unsaved drawing kept in TESSERAN.SCR.save.1");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), expected) << "never replaced";
}

TEST_F(KeepDrawing, TheCopyGoesBesideTheFileBeingEdited) {
    ASSERT_TRUE(std::filesystem::create_directory("art"));
    editorState.saveName = "art/pic.ans";
    typeAt(1, 1, "x");
    EXPECT_EQ(keepUnsavedDrawing(), "tesseran: unsaved drawing kept in art/pic.ans.save");
    EXPECT_EQ(readWholeFile("art/pic.ans.save"), exportBytes());
}

TEST_F(KeepDrawing, NothingUnsavedOrNothingDrawnKeepsNothing) {
    EXPECT_EQ(editorState.modified, 1) << "as start-up leaves it";
    EXPECT_EQ(keepUnsavedDrawing(), "") << "the empty screen of start-up";
    typeAt(1, 1, "x");
    markSaved(); // as a save leaves it
    EXPECT_EQ(keepUnsavedDrawing(), "") << "saved";
    EXPECT_TRUE(std::filesystem::is_empty(dir_->path()));
}

TEST_F(KeepDrawing, AWholeScreenColourAloneIsADrawingToKeep) {
    editorState.ansiResetPrefix += ";44";
    EXPECT_NE(keepUnsavedDrawing(), "");
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), exportBytes());
}

TEST_F(KeepDrawing, ACopyThatCannotBeWrittenSaysWhy) {
    editorState.saveName = "gone/pic.ans";
    typeAt(1, 1, "x");
    EXPECT_EQ(keepUnsavedDrawing(),
              "tesseran: could not keep the unsaved drawing in gone/pic.ans.save: " +
                  std::string(std::strerror(ENOENT)));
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
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), exportBytes());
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
    EXPECT_EQ(readWholeFile("TESSERAN.SCR.save"), exportBytes());
}

} // namespace
