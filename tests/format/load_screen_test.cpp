// Loading a screen file by name: regular files only, refused at once otherwise,
// with a size limit, read up to the end mark.
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "format/load_screen.h"
#include "support/temp_dir.h"

namespace {

class LoadScreenFile : public InTempDir {};

} // namespace

TEST_F(LoadScreenFile, ARegularFileUpToItsEndMark) {
    writeWholeFile("house.ans", "\x1b[0;44m\x1b[2JAB\x1a" + std::string(300, 'x'));
    const ScreenFile file = loadScreenFile("house.ans", 1000);
    ASSERT_TRUE(file.ok()) << file.message();
    EXPECT_EQ(file.screen.prefix, "\x1b[0;44");
    EXPECT_EQ(file.screen.at(1, 2).glyph, 'B');
    EXPECT_EQ(file.screen.leftOut, (LeftOut{.afterEnd = {false, 300}}));
}

TEST_F(LoadScreenFile, FilesItCannotTake) {
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::filesystem::create_directory("adir");
    writeWholeFile("big.scr", std::string(1001, 'x'));
    struct Case {
        const char* name;
        int error;
        std::string message;
    } cases[] = {
        {"missing.scr", ENOENT, "No such file or directory"},
        {"adir", EISDIR, "Is a directory"},
        {"pipe", 0, "not a regular file"},
        {"/dev/null", 0, "not a regular file"},
        {"big.scr", 0, "larger than 1000 bytes"},
    };
    for (const auto& c : cases) {
        // A FIFO without a writer would hang an open or a read that waited.
        const ScreenFile file = loadScreenFile(c.name, 1000);
        EXPECT_FALSE(file.ok()) << c.name;
        EXPECT_EQ(file.io.error(), c.error) << c.name;
        EXPECT_EQ(file.message(), c.message) << c.name;
    }
}
