// The art archives' own files (Debian's ansilove examples) through the editor: opened,
// saved with F2 as scene ANSI with their SAUCE record kept, and drawn by libansilove
// as the original is, cell for cell. Also: a Ctrl+B sky saved under a .ans name
// renders blue.
#include <gtest/gtest.h>

#include "editor/canvas.h"
#include "editor/editor_fixture.h"
#include "files/document_record.h"
#include "files/export_screen.h"
#include "files/open_drawing.h"
#include "files/read_drawing_file.h"
#include "files/save_questions.h"
#include "format/ansilove_render.h"
#include "support/temp_dir.h"

#ifdef TESSERAN_RENDER_TESTS

namespace {

namespace fs = std::filesystem;

const fs::path EXAMPLES = "/usr/share/doc/ansilove/examples";

std::vector<fs::path> exampleFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(EXAMPLES, ec))
        if (entry.path().extension() == ".ans") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The cells of rows 1..rows where the two pictures differ.
int differingCells(const Picture& a, const Picture& b, int rows) {
    int differ = 0;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= 80; ++col) {
            bool same = true;
            for (int y = (row - 1) * CELL_H; same && y < row * CELL_H; ++y)
                for (int x = (col - 1) * CELL_W; same && x < col * CELL_W; ++x)
                    same = a.at(x, y) == b.at(x, y);
            if (!same) ++differ;
        }
    }
    return differ;
}

class AnsiloveExamples : public EditorTest {
  protected:
    void SetUp() override {
        files = exampleFiles();
        if (files.size() != 5) GTEST_SKIP() << "ansilove's examples are not installed";
    }
    // The example opened as the command line opens it and saved with F2 (the
    // question of what the canvas left out answered yes).
    std::string openAndSave(const fs::path& example) {
        const std::string original = readWholeFile(example);
        writeWholeFile("art.ans", original);
        file = readDrawingFile("art.ans").file;
        runScript({fkey(2), "y"});
        return readWholeFile("art.ans");
    }
    // How many rows the editor held of the file: all of them.
    int rowsHeld() { return canvas().rows(); }
    std::vector<fs::path> files;
    ScopedTempDir dir;
};

TEST_F(AnsiloveExamples, SavedAsSceneAnsiTheyKeepTheirRecordAndRenderTheSame) {
    for (const fs::path& example : files) {
        SCOPED_TRACE(example.filename().string());
        const std::string original = readWholeFile(example);
        const std::string saved = openAndSave(example);
        EXPECT_EQ(doc().fileFormat, FileFormat::Scene);
        const std::optional<Sauce> before = parseSauce(original), after = parseSauce(saved);
        ASSERT_TRUE(after);
        if (before) {
            EXPECT_EQ(after->title, before->title);
            EXPECT_EQ(after->author, before->author);
            EXPECT_EQ(after->group, before->group);
            EXPECT_EQ(after->date, before->date);
            EXPECT_EQ(after->readComments, before->readComments);
            EXPECT_EQ(after->tInfoS, before->tInfoS);
        }
        const Picture want = renderAnsi(original, dir.path()), got = renderAnsi(saved, dir.path());
        ASSERT_EQ(got.width, want.width);
        const int rows = std::min(rowsHeld(), want.height / CELL_H);
        ASSERT_GE(got.height, rows * CELL_H);
        EXPECT_EQ(differingCells(got, want, rows), 0);
    }
}

// The rows below 23 are held, and saved, too.
TEST_F(AnsiloveExamples, TheyOpenWholeRowsBelow23Included) {
    for (const fs::path& example : files) {
        SCOPED_TRACE(example.filename().string());
        const std::string original = readWholeFile(example);
        const std::string saved = openAndSave(example);
        const Picture want = renderAnsi(original, dir.path());
        EXPECT_GE(rowsHeld() * CELL_H, want.height) << "every row the renderer shows";
        const Picture got = renderAnsi(saved, dir.path());
        ASSERT_EQ(got.height, want.height);
        EXPECT_EQ(differingCells(got, want, want.height / CELL_H), 0);
    }
}

// A sky from Ctrl+B and nothing typed: saved with Alt+S as sky.ans, it is blue in
// the archives' renderer too.
TEST_F(AnsiloveExamples, ACtrlBSkySavedAsSkyAnsRendersBlue) {
    file = DrawingFile{"TESSERAN.SCR", std::nullopt};
    // Ctrl+B, then the background menu's blue; Alt+S, the name, Enter.
    runScript({"\x02", "1", "\x1bs", std::string(12, '\b'), "sky.ans", "\r"});
    ASSERT_EQ(doc().saveName, "sky.ans");
    const Picture picture = renderAnsi(readWholeFile("sky.ans"), dir.path());
    ASSERT_EQ(picture.height, CANVAS_ROWS * CELL_H);
    for (const Rgb& pixel : picture.pixels) ASSERT_EQ(pixel, VGA[1]);
}

} // namespace

#else

TEST(AnsiloveExamples, NeedLibansiloveAndLibpng) {
    GTEST_SKIP() << "built without libansilove or libpng";
}

#endif
