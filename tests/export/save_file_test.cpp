#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/save_file.h"
#include "export/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class SaveFile : public InTempDir {
  protected:
    // Only the target may be left; a temporary file must never survive.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t modeOf(const char* name) {
        struct stat st {};
        EXPECT_EQ(lstat(name, &st), 0);
        return st.st_mode;
    }
};

const std::string content = std::string("\x1b[0m\x1b[2J\x1a\0\xff", 11);

} // namespace

TEST_F(SaveFile, WritesANewFileWithTheUmaskMode) {
    const mode_t old = umask(022);
    EXPECT_EQ(saveFileWhole("TESSERAN.SCR", content), std::nullopt);
    umask(old);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(modeOf("TESSERAN.SCR") & 07777, 0644u);
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, ReplacesAnExistingFileWholeAndKeepsItsMode) {
    writeWholeFile("TESSERAN.SCR", std::string(5000, 'x'));
    ASSERT_EQ(chmod("TESSERAN.SCR", 0640), 0);
    EXPECT_EQ(saveFileWhole("TESSERAN.SCR", content), std::nullopt);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(modeOf("TESSERAN.SCR") & 07777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, ReplacesASymbolicLinkWithoutFollowingIt) {
    writeWholeFile("target", "keep me");
    ASSERT_EQ(chmod("target", 0600), 0);
    ASSERT_EQ(symlink("target", "TESSERAN.SCR"), 0);
    EXPECT_EQ(saveFileWhole("TESSERAN.SCR", content), std::nullopt);
    EXPECT_TRUE(S_ISREG(modeOf("TESSERAN.SCR")));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(readWholeFile("target"), "keep me");
    EXPECT_EQ(entries(), (std::vector<std::string>{"TESSERAN.SCR", "target"}));
}

TEST_F(SaveFile, ADanglingLinkIsReplacedToo) {
    ASSERT_EQ(symlink("elsewhere/nothing", "TESSERAN.SCR"), 0);
    EXPECT_EQ(saveFileWhole("TESSERAN.SCR", content), std::nullopt);
    EXPECT_TRUE(S_ISREG(modeOf("TESSERAN.SCR")));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
}

TEST_F(SaveFile, ADirectoryInTheWayIsReportedAndLeftAlone) {
    ASSERT_TRUE(fs::create_directory("TESSERAN.SCR"));
    writeWholeFile("TESSERAN.SCR/inside", "old");
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, std::strerror(EISDIR));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR/inside"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, AVanishedWorkingDirectoryIsReported) {
    ASSERT_EQ(rmdir(dir_.c_str()), 0);
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, std::strerror(ENOENT));
}

TEST_F(SaveFile, AWriteCutShortLeavesTheOldFileUntouched) {
    writeWholeFile("TESSERAN.SCR", "old content");
    // A file size limit fails the write part-way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, std::strerror(EFBIG));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), "old content");
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}
