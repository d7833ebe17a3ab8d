// What F2 asks before it replaces a file, on the whole editor: the file changed on
// disk, a read-only file, a file the canvas could not hold whole; and that a
// question is only ever asked, and answered, on the canvas.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editor/editor_fixture.h"
#include "files/read_drawing_file.h"
#include "files/save_questions.h"
#include "format/sauce.h"
#include "support/temp_dir.h"

namespace {

const std::string DRAWING = "\x1b[0m\x1b[2J\x1b[1;1H\x1b[40;37mA\x1b[0m\x1a";

class SaveQuestions : public EditorTest {
  protected:
    std::string row24() const { return canvasText(24, 1, 80); }
    static std::string padded(const std::string& text) {
        return text + std::string(80 - text.size(), ' ');
    }
    // The file opened as the command line opens it.
    void open(const std::string& name, const std::string& bytes) {
        writeWholeFile(name, bytes);
        file = readDrawingFile(name).file;
    }
    ScopedTempDir dir;
};

const std::string CHANGED = "art.ans changed on disk since it was opened; save over it? y/n";

// Every answer to "changed on disk": only Y or y saves; other keys, F-keys and
// arrows included, do nothing while it asks.
TEST_F(SaveQuestions, AFileChangedOnDiskIsReplacedOnlyAfterAYes) {
    struct Case {
        const char* what;
        Script answer;
        bool saved;
    } cases[] = {
        {"y", {"y"}, true},
        {"Y after dropped keys",
         {"q", std::string(keys::F(9)), std::string(keys::RIGHT), "Y"},
         true},
        {"n", {"n"}, false},
        {"N", {"N"}, false},
        {"Esc", {std::string(keys::ESC)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open("art.ans", DRAWING);
        writeWholeFile("art.ans", "other version");
        Script script = {"x", std::string(keys::F(2))};
        script.insert(script.end(), c.answer.begin(), c.answer.end());
        runScript(script);
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(canvasText(1, 1, 3), "x  ") << "no answer key was typed";
        if (c.saved) {
            EXPECT_EQ(readWholeFile("art.ans").substr(0, 4), "\x1b[0m");
            EXPECT_EQ(readWholeFile("art.ans~"), "other version");
            EXPECT_EQ(row24().substr(0, 14), "Saved art.ans ");
        } else {
            EXPECT_EQ(readWholeFile("art.ans"), "other version");
            EXPECT_EQ(row24(), padded("Not saved: art.ans is as it was"));
            EXPECT_EQ(doc().modified, 1);
        }
        std::filesystem::remove("art.ans~");
    }
}

TEST_F(SaveQuestions, TheQuestionStandsOnRow24WithTheCursorAfterIt) {
    open("art.ans", DRAWING);
    writeWholeFile("art.ans", "other version");
    runScript({"x", std::string(keys::F(2))});
    EXPECT_EQ(shown(24), padded(CHANGED));
    EXPECT_EQ(term.cursor.row, 24);
    EXPECT_EQ(term.cursor.col, int(CHANGED.size()) + 2);
}

// After a save the file is checked against what that save left: a change after it
// asks again, an unchanged file never.
TEST_F(SaveQuestions, AChangeAfterASaveAsksAgain) {
    // Another program writes the file once the first save is on row 24.
    auto scenario = [this](const Script& after) {
        open("art.ans", DRAWING);
        term = HeadlessTerminal{};
        bool changed = false;
        term.onWait = [&changed] {
            if (!changed && canvasText(24, 1, 6) == "Saved ") {
                writeWholeFile("art.ans", "changed after the save");
                changed = true;
            }
        };
        for (const std::string& chunk : Script{"x", std::string(keys::F(2)), "y"}) type(chunk);
        for (const std::string& chunk : after) type(chunk);
        run();
    };
    scenario({std::string(keys::F(2))});
    EXPECT_EQ(row24(), padded("art.ans changed on disk since it was saved; save over it? y/n"));
    // A yes keeps the other program's version as the backup, later in a run too.
    scenario({std::string(keys::F(2)), "y"});
    EXPECT_EQ(row24().substr(0, 14), "Saved art.ans ");
    EXPECT_EQ(readWholeFile("art.ans~"), "changed after the save");
}

TEST_F(SaveQuestions, AReadOnlyFileIsAskedForOnceAndKeepsItsMode) {
    open("art.ans", DRAWING);
    ASSERT_EQ(chmod("art.ans", 0444), 0);
    runScript({"x", std::string(keys::F(2))});
    EXPECT_EQ(row24(), padded("art.ans is read-only; save over it? y/n"));
    runScript({"x", std::string(keys::F(2)), "y", "z", std::string(keys::F(2))});
    EXPECT_EQ(row24().substr(0, 14), "Saved art.ans ") << "asked only once a run";
    EXPECT_EQ(canvasText(1, 1, 2), "xz");
    struct stat st {};
    ASSERT_EQ(stat("art.ans", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(readWholeFile("art.ans~"), DRAWING);
}

TEST_F(SaveQuestions, AFileOpenedWithPartsLeftOutAsksOnTheFirstSaveOnly) {
    struct Case {
        const char* bytes;
        const char* question;
    } cases[] = {
        {"\x1b[4mx",
         "wide.ans had sequences the editor skips; they would be lost. Save over it? y/n"},
        // Too much for the full words: the nouns alone, still with the name.
        {"\x1b[104mb\x1b[0m\x1b[4mz\x1a!",
         "wide.ans: sequences, bright backgrounds, more would be lost. Save? y/n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        open("wide.ans", c.bytes);
        runScript({std::string(keys::F(2))});
        EXPECT_EQ(row24(), padded(c.question));
        EXPECT_EQ(readWholeFile("wide.ans"), c.bytes);
    }
    open("wide.ans", cases[0].bytes);
    runScript({std::string(keys::F(2)), "y", "a", std::string(keys::F(2))});
    EXPECT_EQ(row24().substr(0, 15), "Saved wide.ans ");
    EXPECT_EQ(readWholeFile("wide.ans~"), cases[0].bytes);
}

// A record of another width or with iCE colours, and a position below the last row:
// F2 asks before the first save over such a file, and a yes saves.
TEST_F(SaveQuestions, AFileTheDrawingChangesAsksFirst) {
    // A record of the given width and flags, as another editor wrote it.
    auto record = [](int width, uint8_t flags) {
        Sauce sauce;
        sauce.flags = flags;
        std::string bytes = sauceBytes(sauce, {1, 1, false});
        bytes[96] = char(width & 0xFF);
        bytes[97] = char(width >> 8);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* question; // "" for none
    } cases[] = {
        {"wide.ans", "A\x1a" + record(160, 0),
         "wide.ans is 160 columns wide; saving it 80 wide changes its layout. Save? y/n"},
        // The whole question fits only a short name.
        {"a", "A\x1a" + record(40, 0),
         "a is 40 columns wide; saving it 80 wide changes its layout. Save over it? y/n"},
        {"ice.ans", "\x1b[5;44mA\x1a" + record(80, SAUCE_FLAG_ICE),
         "ice.ans had iCE backgrounds; they would be lost. Save over it? y/n"},
        {"deep.ans", "\x1b[5000;1HKEEP\x1b[99999;1HXX",
         "deep.ans had rows below row 5,000; they would be lost. Save over it? y/n"},
        {"plain.ans", "A\x1a" + record(80, 0), ""},
        {"nowidth.ans", "A\x1a" + record(0, 0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.name, c.bytes);
        runScript({std::string(keys::F(2))});
        if (*c.question == '\0') {
            EXPECT_EQ(row24().substr(0, 6), "Saved ");
            continue;
        }
        EXPECT_EQ(row24(), padded(c.question));
        runScript({std::string(keys::F(2)), "n"});
        EXPECT_EQ(readWholeFile(c.name), c.bytes) << "an n keeps the file";
        runScript({std::string(keys::F(2)), "y"});
        EXPECT_EQ(row24().substr(0, 6), "Saved ");
        EXPECT_NE(readWholeFile(c.name), c.bytes);
    }
}

// F2 while the help page or the exit warning is on view: nothing saved, the reason
// on row 24 once the canvas is back, and the warning's y is the warning's.
TEST_F(SaveQuestions, AQuestionIsNeverAskedOutOfSight) {
    const std::string notice =
        "Not saved: art.ans changed on disk since it was opened. F2 here asks first";
    open("art.ans", DRAWING);
    writeWholeFile("art.ans", "other version");
    runScript({"x", std::string(keys::F(1)), std::string(keys::F(2)), std::string(keys::F(1))});
    EXPECT_EQ(shown(24), padded(notice));
    EXPECT_EQ(readWholeFile("art.ans"), "other version");

    open("art.ans", DRAWING);
    writeWholeFile("art.ans", "other version");
    EXPECT_EQ(runScript({"x", std::string(keys::ESC), std::string(keys::F(2)), "y"}), 0)
        << "the y left the editor";
    EXPECT_EQ(readWholeFile("art.ans"), "other version");
}

} // namespace
