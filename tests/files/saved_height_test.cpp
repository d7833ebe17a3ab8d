// The height F2 saves in scene ANSI: the drawing's own (as far as the opened file
// printed, or as its record said, or as Alt+R set it), or down to its last row
// holding anything, never the rows the editor only shows. The record says it, the
// file opens again as tall and saves to the same bytes, and the archives' renderer
// draws every row of it. On the whole editor (scripted keys).
#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "files/document_record.h"
#include "files/open_drawing.h"
#include "files/read_drawing_file.h"
#include "files/save_questions.h"
#include "format/ansilove_render.h"
#include "support/temp_dir.h"

namespace {

const std::string ALT_R = "\x1br", ALT_U = "\x1bu",
                  ALT_E = "\x1b"
                          "e",
                  DOWN = "\x1b[B";

// Two rows: what a logo opened in the editor's 23-row view is.
const std::string LOGO = "\x1b[0;1;33m/\\ logo\r\n\x1b[0;36m\\/ art\r\n";

// Fifteen rows of art and a record of lines rows, as another program wrote it.
std::string artWithRecord(int lines) {
    std::string art;
    for (int row = 1; row <= 15; ++row) art += "row " + std::to_string(row) + "\r\n";
    Sauce record;
    record.title = "Tall";
    record.tInfo = {80, uint16_t(lines), 0, 0};
    return art + '\x1a' + sauceBytes(record, {uint32_t(art.size()), lines, false});
}

Script withF2(Script keys) {
    keys.push_back(fkey(2));
    return keys;
}

class SavedHeight : public EditorTest {
  protected:
    // The editor starts on name: the file of those bytes, or a new drawing.
    void start(const std::string& name, const std::string& bytes) {
        if (bytes.empty()) {
            file = DrawingFile{name, std::nullopt};
            return;
        }
        writeWholeFile(name, bytes);
        file = readDrawingFile(name).file;
    }
    ScopedTempDir dir;
};

} // namespace

TEST_F(SavedHeight, TheFileKeepsTheDrawingsOwnRows) {
    struct Case {
        const char* what;
        std::string bytes; // empty: a new drawing
        Script keys;
        int rows;
    } cases[] = {
        {"a new drawing", "", {}, 23},
        {"a two-row logo", LOGO, {}, 2},
        {"a record of 64 rows over 15 rows of art", artWithRecord(64), {}, 64},
        {"a record of fewer rows than the art", artWithRecord(10), {}, 15},
        {"a file that prints nothing", "\r\n\r\n", {}, 23},
        {"drawn below the logo",
         LOGO,
         {DOWN + DOWN + DOWN + DOWN + DOWN + DOWN + DOWN + DOWN + DOWN + "z"},
         10},
        {"Alt+R on a new drawing", "", {ALT_R, "40\r"}, 40},
        {"Alt+R undone", "", {ALT_R, "40\r", ALT_U}, 23},
        {"Alt+R on the logo", LOGO, {ALT_R, "23\r"}, 23},
        {"Alt+R on the logo undone", LOGO, {ALT_R, "23\r", ALT_U}, 2},
        {"Alt+R above the art's record", artWithRecord(64), {ALT_R, "30\r"}, 30},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "h" + std::to_string(++n) + ".ans";
        start(name, c.bytes);
        runScript(withF2(c.keys));
        const std::string saved = readWholeFile(name);
        const std::optional<Sauce> record = parseSauce(saved);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->lines(), c.rows);

        const DrawingFile opened = readDrawingFile(name).file;
        ASSERT_TRUE(opened.screen);
        EXPECT_EQ(opened.screen->ownRows, c.rows) << "opened again";
        Document reopened;
        openDrawing(reopened, opened);
        EXPECT_EQ(drawingBytes(reopened, FileFormat::Scene).bytes, saved) << "saved again";
#ifdef TESSERAN_RENDER_TESTS
        EXPECT_EQ(renderAnsi(saved, dir.path()).height, c.rows * CELL_H) << "as ansilove draws it";
#endif
    }
}

// The own height is part of the document: Alt+R's change of it alone is a step,
// undone and redone, and modified follows it.
TEST_F(SavedHeight, AltRsHeightIsUndoneAndRedone) {
    start("logo.ans", LOGO);
    runScript({ALT_R, "23\r"});
    EXPECT_EQ(canvas().rows(), 23);
    EXPECT_EQ(doc().ownRows, 23);
    EXPECT_EQ(doc().modified, 1);

    runScript({ALT_R, "23\r", ALT_U});
    EXPECT_EQ(doc().ownRows, 2);
    EXPECT_EQ(doc().modified, 0) << "back to the file as opened";

    runScript({ALT_R, "23\r", ALT_U, ALT_E});
    EXPECT_EQ(doc().ownRows, 23);
    EXPECT_EQ(doc().modified, 1);
}
