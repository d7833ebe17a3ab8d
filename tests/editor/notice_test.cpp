// A failed save's message on row 24 stays until the next key, whatever key it is.
#include <filesystem>

#include "editor_fixture.h"
#include "export/temp_dir.h"

namespace {

class NoticeTest : public EditorTest {
  protected:
    void SetUp() override { std::filesystem::create_directory("TESSERAN.SCR"); }
    std::string row24() const { return canvasText(24, 1, 80); }
    ScopedTempDir dir;
};

TEST_F(NoticeTest, StaysWhileNoKeyComes) {
    type("a");
    type(keys::F(2));
    run();
    EXPECT_EQ(row24().substr(0, 30), "Could not save TESSERAN.SCR: I");
    EXPECT_EQ(shown(24).substr(0, 14), "Could not save");
}

TEST_F(NoticeTest, GoesAtTheNextKeyArrowsAndFKeysIncluded) {
    const std::string_view nextKeys[] = {"b", keys::RIGHT, keys::F(7), "\r"};
    for (std::string_view next : nextKeys) {
        SCOPED_TRACE(testing::PrintToString(std::string(next)));
        term = HeadlessTerminal{};
        type("a");
        type(keys::F(2));
        type(next);
        run();
        EXPECT_EQ(row24(), std::string(80, ' '));
        EXPECT_EQ(editorState.modified, 1) << "nothing was saved";
    }
}

} // namespace
