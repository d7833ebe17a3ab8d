// A failed save's message on row 24 stays until the next key, whatever key it is.
#include <filesystem>

#include "editor/command_fixture.h"
#include "editor/notice.h"
#include "editor_fixture.h"
#include "support/temp_dir.h"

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
        EXPECT_EQ(doc().modified, 1) << "nothing was saved";
    }
}

// F2 while another page is on view writes the notice on the hidden canvas page: it
// must be there when the canvas comes back, and go only at the key after that.
TEST_F(NoticeTest, AFailureBehindAnotherPageIsSeenWhenTheCanvasComesBack) {
    const struct {
        const char* name;
        std::string_view open, close;
    } pages[] = {
        {"help page", keys::F(1), keys::F(1)},
        {"colour menu", keys::F(9), "4"},
        {"Ctrl+B's menu", "\x02", "\x1b"},
        {"exit warning", "\x1b", "n"},
    };
    for (const auto& p : pages) {
        for (bool oneKeyMore : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (oneKeyMore ? ", one key more" : ""));
            term = HeadlessTerminal{};
            type("a");
            type(p.open);
            type(keys::F(2));
            type(p.close);
            if (oneKeyMore) type(keys::RIGHT);
            run();
            EXPECT_EQ(visiblePage(), canvasPage);
            EXPECT_EQ(shown(24, 1, 14), oneKeyMore ? std::string(14, ' ') : "Could not save");
        }
    }
}

class SavedNoticeTest : public EditorTest {
  protected:
    ScopedTempDir dir;
};

TEST_F(SavedNoticeTest, ASaveAtTheHelpPageIsReportedOnTheCanvas) {
    type("a");
    type(keys::F(1));
    type(keys::F(2));
    type(keys::F(1));
    run();
    EXPECT_EQ(shown(24, 1, 20), "Saved TESSERAN.SCR (");
    EXPECT_EQ(doc().modified, 0);
}

// Who shows on row 24: a prompt before a notice, a notice before a tool's status.
class Row24Test : public CommandTest {
  protected:
    std::string row24() const { return text(24, 1, 80).substr(0, 12); }
    // A key as the main loop takes it, with the notice's turn after it.
    void key() {
        term.typeNow("k");
        pollKey();
        clearNoticeAfterKey(ctx());
    }
    static std::string padded(const std::string& t) { return t + std::string(12 - t.size(), ' '); }
};

TEST_F(Row24Test, APromptBeforeNoticesNoticesOnePerKeyThenTheToolStatus) {
    setToolStatus(ctx(), "line 3,4");
    EXPECT_EQ(row24(), padded("line 3,4"));
    showNotice(ctx(), "first saved", NoticeKind::info);
    showNotice(ctx(), "second");
    EXPECT_EQ(row24(), padded("first saved")) << "the first whole, the second waits";
    EXPECT_EQ(pageAttr(canvasPage, 24, 1), 7);
    showPrompt(ctx(), "How many?");
    EXPECT_EQ(row24(), padded("How many?"));
    key();
    key();
    endPrompt(ctx());
    EXPECT_EQ(row24(), padded("first saved")) << "keys under the prompt did not count";
    clearNoticeAfterKey(ctx()); // the loop goes idle: on view from here
    key();
    EXPECT_EQ(row24(), padded("second"));
    EXPECT_EQ(pageAttr(canvasPage, 24, 1), 12) << "in its own colour";
    clearNoticeAfterKey(ctx());
    EXPECT_EQ(row24(), padded("second")) << "no key yet";
    key();
    EXPECT_EQ(row24(), padded("line 3,4")) << "the status comes back";
    showNotice(ctx(), "third");
    term.typeNow(std::string(keys::F(2))); // taken, and its handler saves at once
    pollKey();
    showNotice(ctx(), "fourth"); // the third had its key: the fourth takes the row at once
    EXPECT_EQ(row24(), padded("fourth"));
}

} // namespace
