/*
 * Exercises three ways of saving against real files in a temporary directory: replacing a target
 * whole, replacing it while the old file stays under the name with "~" added, and writing under
 * the first free name. Most tests check the result, then the content, then the sorted directory
 * listing, where a leftover temporary file would appear as an extra name. Errors are provoked in
 * the file system itself and compared by their strerror() text. Modes and types are read without
 * following links, so a link and its target are told apart.
 */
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
    std::vector<std::string> entries() const { return entriesOf(dir_); }
    static std::vector<std::string> entriesOf(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        // The order of directory iteration is unspecified, so the names are sorted to compare with
        // a fixed list. Names starting with a dot are listed too, so a hidden temporary file would
        // not escape.
        std::sort(names.begin(), names.end());
        return names;
    }
    // This is the whole st_mode, type bits included: callers mask it with 07777 for the
    // permissions or hand it to S_ISREG and S_ISLNK.
    static mode_t modeOf(const char* name) { return statOf(name).st_mode; }
    static struct stat statOf(const char* name) {
        struct stat st {};
        // ASSERT_EQ cannot be used in a function that returns a value. After a failure the zeroed
        // struct is returned, so its mode matches no file type.
        EXPECT_EQ(lstat(name, &st), 0) << name;
        return st;
    }
};

// The length is given because the content holds a zero byte, at which a plain C string would end:
// 4 + 4 bytes for the two sequences, then 3 single ones, make 11.
const std::string content = std::string("\x1b[0m\x1b[2J\x1a\0\xff", 11);

} // namespace

TEST_F(SaveFile, WritesANewFileWithTheUmaskMode) {
    // The umask belongs to the whole process, so it is fixed for this save and put back before
    // anything else is checked. With 022, a file asked for as 0666 ends up as 0644.
    const mode_t old = umask(022);
    EXPECT_TRUE(saveFileWhole("TESSERAN.SCR", content));
    umask(old);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(modeOf("TESSERAN.SCR") & 07777, 0644u);
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, ReplacesAnExistingFileWholeAndKeepsItsMode) {
    // Far longer than the new content of 11 bytes, so any tail of the old file left behind would
    // show.
    writeWholeFile("TESSERAN.SCR", std::string(5000, 'x'));
    // Under a umask of 022 a new file would get 0644; 0640 shows that the mode was taken from the
    // old file.
    ASSERT_EQ(chmod("TESSERAN.SCR", 0640), 0);
    EXPECT_TRUE(saveFileWhole("TESSERAN.SCR", content));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(modeOf("TESSERAN.SCR") & 07777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, ReplacesASymbolicLinkWithoutFollowingIt) {
    writeWholeFile("target", "keep me");
    ASSERT_EQ(chmod("target", 0600), 0);
    ASSERT_EQ(symlink("target", "TESSERAN.SCR"), 0);
    EXPECT_TRUE(saveFileWhole("TESSERAN.SCR", content));
    // modeOf() does not follow links, so a regular file here means the link itself was replaced.
    EXPECT_TRUE(S_ISREG(modeOf("TESSERAN.SCR")));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(readWholeFile("target"), "keep me");
    EXPECT_EQ(entries(), (std::vector<std::string>{"TESSERAN.SCR", "target"}));
}

TEST_F(SaveFile, ADanglingLinkIsReplacedToo) {
    // The directory "elsewhere" does not exist, so a save that wrote through the link would fail.
    ASSERT_EQ(symlink("elsewhere/nothing", "TESSERAN.SCR"), 0);
    EXPECT_TRUE(saveFileWhole("TESSERAN.SCR", content));
    EXPECT_TRUE(S_ISREG(modeOf("TESSERAN.SCR")));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
}

TEST_F(SaveFile, ADirectoryInTheWayIsReportedAndLeftAlone) {
    ASSERT_TRUE(fs::create_directory("TESSERAN.SCR"));
    // A file inside makes any removal or emptying of the directory visible.
    writeWholeFile("TESSERAN.SCR/inside", "old");
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(EISDIR));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR/inside"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, AVanishedWorkingDirectoryIsReported) {
    // The process still has the removed directory as its working directory, and creating a file
    // there gives ENOENT.
    ASSERT_EQ(rmdir(dir_.c_str()), 0);
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(ENOENT));
}

TEST_F(SaveFile, AWriteCutShortLeavesTheOldFileUntouched) {
    writeWholeFile("TESSERAN.SCR", "old content");
    // A file size limit fails the write part-way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. At 4 bytes the
    // 11 bytes of content cannot be written in full.
    small.rlim_cur = 4;
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with EFBIG and the
    // save can report it.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    // Limit and handler are restored before the first check on the result, because a failed ASSERT
    // returns at once and would leave both in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(EFBIG));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), "old content");
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, ATargetElsewhereHasItsTemporaryFileBesideIt) {
    // With the working directory gone, a temporary file there could not be made.
    const fs::path other = fs::path(dir_).concat("-other");
    // concat() lengthens the last name instead of adding a level, so this directory lies beside
    // dir_ and the test has to remove it itself.
    ASSERT_TRUE(fs::create_directory(other));
    ASSERT_EQ(rmdir(dir_.c_str()), 0);
    const std::string target = (other / "pic.scr").string();
    EXPECT_TRUE(saveFileWhole(target, content));
    EXPECT_EQ(readWholeFile(target), content);
    EXPECT_EQ(entriesOf(other), std::vector<std::string>{"pic.scr"});
    fs::remove_all(other);
    fs::create_directory(dir_);
}

TEST_F(SaveFile, AMissingDirectoryIsReported) {
    const IoResult failure = saveFileWhole("gone/pic.scr", content);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(ENOENT));
    // The missing parent directory is not created on the way.
    EXPECT_TRUE(entries().empty());
}

TEST_F(SaveFile, NothingToReplaceMeansNoBackup) {
    const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
    EXPECT_TRUE(outcome.result);
    // Having no old file to keep is no error: the result is a success and only oldKept tells the
    // difference.
    EXPECT_FALSE(outcome.oldKept);
    EXPECT_EQ(entries(), std::vector<std::string>{"pic.scr"});
}

TEST_F(SaveFile, TheReplacedFileIsKeptItselfAsTheBackup) {
    struct Case {
        const char* what;
        void (*before)();
    } cases[] = {
        {"no backup yet", [] {}},
        {"an older backup", [] { writeWholeFile("pic.scr~", "older"); }},
        // The rename of a second name of the same file does nothing at all.
        {"the backup already a link to it", [] { ASSERT_EQ(link("pic.scr", "pic.scr~"), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile("pic.scr", "old drawing");
        ASSERT_EQ(chmod("pic.scr", 0604), 0);
        // The inode identifies the file itself, so the check below can tell a backup that is the
        // old file from a copy with equal content.
        const ino_t oldInode = statOf("pic.scr").st_ino;
        // Runs once pic.scr exists, because the last case makes a second link to it.
        c.before();
        const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
        EXPECT_TRUE(outcome.result);
        EXPECT_TRUE(outcome.oldKept);
        EXPECT_EQ(readWholeFile("pic.scr"), content);
        EXPECT_EQ(modeOf("pic.scr") & 07777, 0604u);
        EXPECT_EQ(readWholeFile("pic.scr~"), "old drawing");
        EXPECT_EQ(statOf("pic.scr~").st_ino, oldInode);
        EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr", "pic.scr~"}));
        // Both names must go before the next case, as link() fails when the new name already
        // exists.
        fs::remove("pic.scr");
        fs::remove("pic.scr~");
    }
}

TEST_F(SaveFile, ALinkIsKeptAsALinkAndItsTargetLeftAlone) {
    writeWholeFile("target", "keep me");
    ASSERT_EQ(symlink("target", "pic.scr"), 0);
    const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.oldKept);
    EXPECT_TRUE(S_ISREG(modeOf("pic.scr")));
    EXPECT_EQ(readWholeFile("pic.scr"), content);
    ASSERT_TRUE(S_ISLNK(modeOf("pic.scr~")));
    // The link's own text is compared, so the backup must be the old link and not a copy of what
    // it pointed to.
    EXPECT_EQ(fs::read_symlink("pic.scr~"), "target");
    EXPECT_EQ(readWholeFile("target"), "keep me");
}

TEST_F(SaveFile, ABackupThatCannotBeMadeStopsTheSave) {
    writeWholeFile("pic.scr", "old drawing");
    // A file cannot be renamed over a directory, which gives the EISDIR expected below.
    ASSERT_TRUE(fs::create_directory("pic.scr~"));
    writeWholeFile("pic.scr~/inside", "x");
    const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
    ASSERT_FALSE(outcome.result);
    EXPECT_TRUE(outcome.backupFailed);
    EXPECT_EQ(outcome.result.message(), std::strerror(EISDIR));
    // The old drawing must still be under its own name: when no backup can be made, the target is
    // not replaced.
    EXPECT_EQ(readWholeFile("pic.scr"), "old drawing");
    EXPECT_EQ(readWholeFile("pic.scr~/inside"), "x");
    EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr", "pic.scr~"}));
}

TEST_F(SaveFile, TheBackupOfATargetElsewhereIsBesideIt) {
    ASSERT_TRUE(fs::create_directory("sub"));
    writeWholeFile("sub/pic.scr", "old drawing");
    const SaveOutcome outcome = saveFileKeepingOld("sub/pic.scr", content);
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.oldKept);
    EXPECT_EQ(readWholeFile("sub/pic.scr~"), "old drawing");
    EXPECT_EQ(entriesOf("sub"), (std::vector<std::string>{"pic.scr", "pic.scr~"}));
    // Nothing but the subdirectory may appear here, so neither the backup nor a temporary file
    // went to the working directory.
    EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
}

TEST_F(SaveFile, AFreeNameIsTakenAndNothingThereIsEverReplaced) {
    // A file, a dangling link and a directory: each makes its name taken.
    writeWholeFile("pic.scr.save", "first");
    ASSERT_EQ(symlink("nowhere", "pic.scr.save.1"), 0);
    ASSERT_TRUE(fs::create_directory("pic.scr.save.2"));
    std::string savedAs;
    ASSERT_TRUE(saveFileUnderFreeName("pic.scr.save", content, savedAs));
    // The plain name and the suffixes .1 and .2 are taken, so .3 is the first free one.
    EXPECT_EQ(savedAs, "pic.scr.save.3");
    EXPECT_EQ(readWholeFile("pic.scr.save.3"), content);
    EXPECT_EQ(readWholeFile("pic.scr.save"), "first");
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr.save", "pic.scr.save.1",
                                                   "pic.scr.save.2", "pic.scr.save.3"}));

    ASSERT_TRUE(saveFileUnderFreeName("new.save", content, savedAs));
    EXPECT_EQ(savedAs, "new.save") << "the name itself first";
}

TEST_F(SaveFile, AFreeNameThatCannotBeWrittenLeavesNothing) {
    // Preset so that the check below shows a failed save does not touch the caller's string.
    std::string savedAs = "unchanged";
    const IoResult failure = saveFileUnderFreeName("gone/pic.scr.save", content, savedAs);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(ENOENT));
    EXPECT_EQ(savedAs, "unchanged");
    EXPECT_TRUE(entries().empty());
}
