/*
 * Saves into a real temporary directory, which is also the working directory, and then looks at
 * what the file system holds: contents, mode, owner, inode and the list of names. Three ways of
 * saving are tried: a plain whole replacement, one that keeps the old file as a backup, and one
 * that looks for a name not yet taken. A SavePlace imitates a file system that lacks some
 * operations, or sets the start of the run by which leftovers are judged. Inotify catches
 * temporary names that are gone before a listing could show them.
 */
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "format/save_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class SaveFile : public InTempDir {
  protected:
    // Only the target may be left; a temporary file must never survive.
    std::vector<std::string> entries() const { return entriesOf(dir_); }
    // Hidden names are listed too, so a leftover temporary file shows up. The order of a directory
    // iterator is unspecified; sorting lets the tests compare with a plain list.
    static std::vector<std::string> entriesOf(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Holds the file type as well as the permissions, so callers mask with 07777 or ask S_ISLNK.
    static mode_t modeOf(const char* name) { return statOf(name).st_mode; }
    // lstat does not follow a link, so a test can tell the link itself from its target.
    static struct stat statOf(const char* name) {
        struct stat st {};
        EXPECT_EQ(lstat(name, &st), 0) << name;
        return st;
    }
};

// The length is given because the text holds a NUL, at which a plain literal would end: 4 + 4 + 3
// = 11 bytes.
const std::string content = std::string("\x1b[0m\x1b[2J\x1a\0\xff", 11);

} // namespace

TEST_F(SaveFile, WritesANewFileWithTheUmaskMode) {
    // A new file's 0666 less 022 is 0644. The umask belongs to the whole process, so it is put
    // back before anything is checked.
    const mode_t old = umask(022);
    EXPECT_TRUE(saveFileWhole("TESSERAN.SCR", content));
    umask(old);
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(modeOf("TESSERAN.SCR") & 07777, 0644u);
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, ReplacesAnExistingFileWholeAndKeepsItsMode) {
    // Far longer than the new content, so a tail of the old file left behind would show.
    writeWholeFile("TESSERAN.SCR", std::string(5000, 'x'));
    // 0640 is not what a new file would get under the usual umask of 022, so the mode must come
    // from the old file.
    ASSERT_EQ(chmod("TESSERAN.SCR", 0640), 0);
    EXPECT_TRUE(saveFileWhole("TESSERAN.SCR", content));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR"), content);
    EXPECT_EQ(modeOf("TESSERAN.SCR") & 07777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, WritesThroughASymbolicLinkToItsTarget) {
    struct Case {
        const char* what;
        const char* target;
        const char* link;
    } cases[] = {
        {"a link to a file", "target", "target"},
        {"a link to a link, relative to its directory", "sub/target", "sub/hop"},
        {"a dangling link: its target is made", "made.scr", "made.scr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory("sub");
        // The dangling case is known by its description; its target is not made beforehand.
        if (std::string(c.what).find("dangling") == std::string::npos) {
            writeWholeFile(c.target, "keep me");
            ASSERT_EQ(chmod(c.target, 0600), 0);
        }
        if (std::string(c.link) == "sub/hop") {
            // The text "target" counts from sub, where the link lies, and so means sub/target.
            // Resolved from the working directory it would name another file, and the check of the
            // content would fail.
            ASSERT_EQ(symlink("target", "sub/hop"), 0);
        }
        ASSERT_EQ(symlink(c.link, "TESSERAN.SCR"), 0);
        EXPECT_TRUE(saveFileWhole("TESSERAN.SCR", content));
        EXPECT_TRUE(S_ISLNK(modeOf("TESSERAN.SCR")));
        EXPECT_EQ(readWholeFile(c.target), content);
        if (std::string(c.what).find("dangling") == std::string::npos) {
            EXPECT_EQ(modeOf(c.target) & 07777, 0600u) << "the target's mode, not a new file's";
        }
        // The next case makes the same names again, and symlink fails on one that exists. Removing
        // a target that went with sub is no error.
        fs::remove_all("sub");
        fs::remove("TESSERAN.SCR");
        fs::remove(c.target);
        EXPECT_TRUE(entries().empty());
    }
}

TEST_F(SaveFile, ADirectoryInTheWayIsReportedAndLeftAlone) {
    ASSERT_TRUE(fs::create_directory("TESSERAN.SCR"));
    // A file inside keeps the directory from being empty, so it could not be replaced by a rename
    // or removed by rmdir.
    writeWholeFile("TESSERAN.SCR/inside", "old");
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(EISDIR));
    EXPECT_EQ(readWholeFile("TESSERAN.SCR/inside"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"TESSERAN.SCR"});
}

TEST_F(SaveFile, AVanishedWorkingDirectoryIsReported) {
    // Linux lets an empty directory be removed while a process is in it; making a file there then
    // fails with ENOENT.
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
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    rlimit small = saved;
    // 4 of the 11 bytes fit, and writing past them fails.
    small.rlim_cur = 4;
    // By default SIGXFSZ ends the process; ignored, it lets the write return EFBIG instead.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = saveFileWhole("TESSERAN.SCR", content);
    // Both are put back before the first ASSERT, which would leave the function and pass the limit
    // on to the tests that follow.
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
    // The parent directory is not made on the way: the save fails and the listing stays empty.
    const IoResult failure = saveFileWhole("gone/pic.scr", content);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(ENOENT));
    EXPECT_TRUE(entries().empty());
}

TEST_F(SaveFile, NothingToReplaceMeansNoBackup) {
    const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
    EXPECT_TRUE(outcome.result);
    // False beside a good result means that there was no old file, not that keeping it failed.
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile("pic.scr", "old drawing");
        ASSERT_EQ(chmod("pic.scr", 0604), 0);
        // The inode tells a kept file from a copy: after the save the old number must be found
        // under pic.scr~, while pic.scr has the old mode on a new file.
        const ino_t oldInode = statOf("pic.scr").st_ino;
        // Runs once the drawing is there and before the save; in the second case the older backup
        // must give way to the drawing just replaced.
        c.before();
        const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
        EXPECT_TRUE(outcome.result);
        EXPECT_TRUE(outcome.oldKept);
        EXPECT_EQ(readWholeFile("pic.scr"), content);
        EXPECT_EQ(modeOf("pic.scr") & 07777, 0604u);
        EXPECT_EQ(readWholeFile("pic.scr~"), "old drawing");
        EXPECT_EQ(statOf("pic.scr~").st_ino, oldInode);
        EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr", "pic.scr~"}));
        fs::remove("pic.scr");
        fs::remove("pic.scr~");
    }
}

TEST_F(SaveFile, TheBackupOfALinkedFileIsBesideItsTarget) {
    writeWholeFile("target", "keep me");
    ASSERT_EQ(symlink("target", "pic.scr"), 0);
    const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.oldKept);
    // The backup takes its name from the file the link leads to, not from the link, so no pic.scr~
    // appears.
    EXPECT_EQ(outcome.backupName, "target~");
    EXPECT_TRUE(S_ISLNK(modeOf("pic.scr")));
    EXPECT_EQ(readWholeFile("target"), content);
    EXPECT_EQ(readWholeFile("target~"), "keep me");
    EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr", "target", "target~"}));
}

// A file with a second name is written in place, so both names see the new drawing;
// its backup is a copy, since a link would change with it.
TEST_F(SaveFile, AFileWithSeveralNamesIsWrittenInPlace) {
    // In the second round the other name is the backup's own. The backup must then be parted from
    // the shared inode before the drawing is written, or it would receive the new content too.
    for (const char* other : {"other.scr", "pic.scr~"}) {
        SCOPED_TRACE(other);
        writeWholeFile("pic.scr", std::string(500, 'o'));
        ASSERT_EQ(link("pic.scr", other), 0);
        const ino_t inode = statOf("pic.scr").st_ino;
        const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
        EXPECT_TRUE(outcome.result);
        // The same inode shows that the file was written and not replaced; a replacement would
        // leave the other name with the old drawing.
        EXPECT_EQ(statOf("pic.scr").st_ino, inode);
        EXPECT_EQ(readWholeFile("pic.scr"), content) << "cut to the new length";
        EXPECT_EQ(readWholeFile("pic.scr~"), std::string(500, 'o'));
        // In the second round this name is the backup, checked above for the old content.
        if (std::string(other) == "other.scr") {
            EXPECT_EQ(readWholeFile(other), content);
        }
        for (const auto& name : entries()) fs::remove(name);
    }
}

// As exFAT, FAT and some network file systems: no hard links, and under FUSE no
// rename that refuses to replace either. The real exFAT is tried on the binary in
// tests/e2e/exfat_test.sh where loop devices and FUSE can be had.
TEST_F(SaveFile, WithoutHardLinksTheBackupAndTheFreeNameStillWork) {
    for (bool noRenameNoReplace : {false, true}) {
        SCOPED_TRACE(noRenameNoReplace ? "no rename without replace" : "rename without replace");
        // Hard links are off in both rounds; the second also takes away the rename that refuses to
        // replace, so both ways round the missing link are walked.
        const SavePlace exFat{.hardLinks = false, .renameNoReplace = !noRenameNoReplace};
        writeWholeFile("pic.scr", "old drawing");
        writeWholeFile("pic.scr~", "older");
        const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content, exFat);
        EXPECT_TRUE(outcome.result) << outcome.result.message();
        EXPECT_EQ(readWholeFile("pic.scr"), content);
        EXPECT_EQ(readWholeFile("pic.scr~"), "old drawing");

        // With the first choice taken, the search has to go on to .1, and the file already there
        // must keep its content.
        writeWholeFile("pic.scr.save", "first");
        std::string savedAs;
        EXPECT_TRUE(saveFileUnderFreeName("", "pic.scr", ".save", content, savedAs, 07777, exFat));
        EXPECT_EQ(savedAs, "pic.scr.save.1");
        EXPECT_EQ(readWholeFile("pic.scr.save"), "first");
        EXPECT_EQ(readWholeFile("pic.scr.save.1"), content);
        EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr", "pic.scr.save", "pic.scr.save.1",
                                                       "pic.scr~"}));
        for (const auto& name : entries()) fs::remove(name);
    }
}

TEST_F(SaveFile, TheOwnerGroupAndModeOfTheReplacedFileStay) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    writeWholeFile("pic.scr", "theirs");
    ASSERT_EQ(chown("pic.scr", 65534, 65534), 0);
    ASSERT_EQ(chmod("pic.scr", 0640), 0);
    EXPECT_TRUE(saveFileKeepingOld("pic.scr", content).result);
    // The new file has to be given the owner, group and mode of the old one; the backup has to
    // have them as well, whether moved or copied.
    for (const char* name : {"pic.scr", "pic.scr~"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(statOf(name).st_uid, 65534u);
        EXPECT_EQ(statOf(name).st_gid, 65534u);
        EXPECT_EQ(modeOf(name) & 07777, 0640u);
    }
}

TEST(FitName, CutsTheStemToKeepTheExtensionAndTheSuffix) {
    const std::string a251(251, 'a'), a255(255, 'a');
    // "é" is two bytes: a cut never falls between them.
    const std::string accented = std::string(245, 'a') + "\xc3\xa9" + "b.ans";
    // A name may have 255 bytes. 251 + ".ans" + "~" makes 256, so one letter of the stem goes. 255
    // + ".save.12" makes 263, so eight go. The accented name makes 252 + 5 = 257: two bytes over
    // would take the b and half of the é, so the whole é goes and 254 bytes remain.
    struct Case {
        std::string base, suffix, want;
    } cases[] = {
        {"pic.ans", "~", "pic.ans~"},
        {a251 + ".ans", "~", std::string(250, 'a') + ".ans~"},
        {a251, ".save", std::string(250, 'a') + ".save"},
        {a255, ".save.12", std::string(247, 'a') + ".save.12"},
        {accented, ".save", std::string(245, 'a') + ".ans.save"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitName(c.base, c.suffix), c.want);
        EXPECT_LE(fitName(c.base, c.suffix).size(), NAME_MAX_BYTES);
    }
}

TEST_F(SaveFile, ANameOfTheLongestKindSavesWithAShortenedBackup) {
    // 251 + 4 = 255 bytes, the longest name allowed, so the "~" fits only if the stem gives up a
    // letter.
    const std::string name = std::string(251, 'n') + ".ans";
    writeWholeFile(name, "old drawing");
    const SaveOutcome outcome = saveFileKeepingOld(name, content);
    ASSERT_TRUE(outcome.result) << outcome.result.message();
    EXPECT_EQ(outcome.backupName, std::string(250, 'n') + ".ans~");
    EXPECT_EQ(readWholeFile(outcome.backupName), "old drawing");
    EXPECT_EQ(readWholeFile(name), content);
    // The backup sorts first: at byte 250 it has a dot where the full name still has an n.
    EXPECT_EQ(entries(), (std::vector<std::string>{outcome.backupName, name}));
}

// What a kill in the middle of a save leaves: removed by the next save when it has
// exactly our name's form, is ours and is older than this run; a user's files of like
// names (a backup of their own, our names of before) stay.
TEST_F(SaveFile, StaleTemporariesOfTheFileGoAtTheNextSave) {
    const std::vector<std::string> stale = {".pic.scr.tesseran-AbC123", ".pic.scr.tesseran-zz99YY"};
    // Near misses, one rule broken in each: another middle part, another file's name, five or
    // seven characters at the end, a dash among the six, something after them, or no dot in front.
    const std::vector<std::string> kept = {
        ".pic.scr.backup",           ".pic.scr.old123",           ".pic.scr.Ab12Cd",
        ".pic.scr~.4242.0",          ".pic.scr~.Zz99Yy",          ".other.scr.tesseran-AbC123",
        ".pic.scr.tesseran-AbC12",   ".pic.scr.tesseran-AbC1234", ".pic.scr.tesseran-AbC-12",
        ".pic.scr.tesseran-AbC123~", "pic.scr.tesseran-AbC123"};
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const auto& name : stale) writeWholeFile(name, "x");
    for (const auto& name : kept) writeWholeFile(name, "x");
    // Sets the access and modification times back an hour. The change time cannot be set and
    // becomes the present moment, which is still before the run begins below.
    for (const auto& name : stale) ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), hourAgo, 0), 0);
    for (const auto& name : kept) ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), hourAgo, 0), 0);
    std::vector<std::string> want = kept;
    // The name has the right form with six characters at its end, but a directory or a link is not
    // a file a save makes, so both must stay.
    ASSERT_TRUE(fs::create_directory(".pic.scr.tesseran-Dir123"));
    ASSERT_EQ(symlink("pic.scr.backup", ".pic.scr.tesseran-Link12"), 0);
    want.insert(want.end(), {".pic.scr.tesseran-Dir123", ".pic.scr.tesseran-Link12"});
    // Only root can give a file away, so the case of another owner is added to the wanted list
    // just there.
    if (geteuid() == 0) {
        writeWholeFile(".pic.scr.tesseran-NotOur", "x");
        ASSERT_EQ(chown(".pic.scr.tesseran-NotOur", 65534, 65534), 0);
        want.emplace_back(".pic.scr.tesseran-NotOur");
    }
    // This run begins now.
    SavePlace run;
    // Has to come after the files above and before the fresh one, since it is the line between
    // leftovers and files in use.
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &run.runStart), 0);
    // Made during this run, by a save going on in another editor: its own.
    writeWholeFile(".pic.scr.tesseran-Fresh1", "x");
    // With a modification time an hour old the file still has to stay, so that time alone cannot
    // decide whether a temporary is stale.
    ASSERT_EQ(utimensat(AT_FDCWD, ".pic.scr.tesseran-Fresh1", hourAgo, 0), 0);
    want.emplace_back(".pic.scr.tesseran-Fresh1");
    EXPECT_TRUE(saveFileWhole("pic.scr", content, run));
    want.emplace_back("pic.scr");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(), want);
}

// Names made in a directory while it is watched, in the order they were made.
class NamesMade {
  public:
    // The watch begins here, so names made earlier are not reported. IN_CREATE reports new files
    // and links, IN_MOVED_TO names that arrive by a rename. Non-blocking reading lets take() end
    // when the queue is empty.
    explicit NamesMade(const fs::path& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    }
    ~NamesMade() { close(fd_); }
    // The destructor closes the descriptor, so a copy would close it twice.
    NamesMade(const NamesMade&) = delete;
    NamesMade& operator=(const NamesMade&) = delete;
    // Empties the queue: a second call gives just the names made since the first.
    std::vector<std::string> take() {
        std::vector<std::string> names;
        // The bytes are read in place as inotify_event, so the buffer needs that type's alignment.
        alignas(inotify_event) char buf[65536];
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
                if (event->len > 0) names.emplace_back(event->name);
                // An event is a fixed head and len bytes of name, padding included, so the next
                // one starts after both.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

  private:
    int fd_;
};

bool isOurTemporaryName(const std::string& name) {
    static const std::regex form{R"(\.pic\.scr\.tesseran-[A-Za-z0-9]{6})"};
    // regex_match takes the whole name, so a longer one with the right form inside it does not
    // pass.
    return std::regex_match(name, form);
}

// Every temporary file a save makes, for the file, its backup and an emergency copy,
// linked or copied, has the one form the clean-up removes: a save killed at any point
// leaves nothing the next save would keep, and nothing a user would name so.
TEST_F(SaveFile, EveryTemporaryFileHasTheFormTheCleanUpRemoves) {
    for (bool noLinks : {false, true}) {
        SCOPED_TRACE(noLinks ? "without hard links" : "with hard links");
        writeWholeFile("pic.scr", "old");
        writeWholeFile("pic.scr.save", "first");
        // Made after the two files above, so their names are not among those seen.
        NamesMade made(dir_);
        const SavePlace place{.hardLinks = !noLinks, .renameNoReplace = !noLinks};
        EXPECT_TRUE(saveFileKeepingOld("pic.scr", content, place).result);
        std::string savedAs;
        EXPECT_TRUE(saveFileUnderFreeName("", "pic.scr", ".save", content, savedAs, 07777, place));
        std::vector<std::string> temporaries;
        for (const std::string& name : made.take()) {
            // The finished names may arrive by a link or a rename; whatever else appeared must be
            // a temporary.
            if (name == "pic.scr" || name == "pic.scr~" || name == "pic.scr.save.1") continue;
            EXPECT_TRUE(isOurTemporaryName(name)) << name;
            temporaries.push_back(name);
        }
        // Without this the loop would pass if no temporary had been seen at all.
        EXPECT_GE(temporaries.size(), 3u) << "the file, its backup and the copy";
        EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr", "pic.scr.save", "pic.scr.save.1",
                                                       "pic.scr~"}));
        for (const auto& name : entries()) fs::remove(name);
    }
}

// Runs fn as the user nobody when root (root may write anything), else as we are;
// its result is the child's status.
bool asAnotherUser(const std::function<bool()>& fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: after setuid the process would no longer have the right to change
        // it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        // _exit leaves without running the exit handlers or flushing the output buffers copied
        // from the parent. Just the returned bool reaches the parent, so the function gives its
        // verdict that way.
        _exit(fn() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal counts as a failure, as does one that could not change its user.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A directory the user may not write, with a file in it they may: the file is
// written in place, and its backup goes to $HOME.
TEST_F(SaveFile, ADirectoryThatTakesNoNewFileHasItsFileWrittenInPlace) {
    // The other user has to pass through this directory to reach the two below it.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_TRUE(fs::create_directory("locked"));
    ASSERT_TRUE(fs::create_directory("home"));
    writeWholeFile("locked/pic.scr", "old drawing");
    if (geteuid() == 0) {
        ASSERT_EQ(chown("locked/pic.scr", 65534, 65534), 0);
        ASSERT_EQ(chown("home", 65534, 65534), 0);
    }
    // Set after the file is in place, since from here on no name can be added to the directory;
    // writing the file itself depends on the file's own mode.
    ASSERT_EQ(chmod("locked", 0555), 0);
    const ino_t inode = statOf("locked/pic.scr").st_ino;
    const std::string home = (dir_ / "home").string();
    EXPECT_TRUE(asAnotherUser([&] {
        // Set in the child, so the HOME of the test process stays as it was.
        setenv("HOME", home.c_str(), 1);
        const SaveOutcome outcome = saveFileKeepingOld("locked/pic.scr", content);
        return outcome.result && outcome.backupName == home + "/pic.scr~";
    }));
    // Names in the directory can be removed again only once it is writable.
    chmod("locked", 0755);
    EXPECT_EQ(readWholeFile("locked/pic.scr"), content);
    // The same inode shows that the content was written into the old file.
    EXPECT_EQ(statOf("locked/pic.scr").st_ino, inode);
    EXPECT_EQ(entriesOf("locked"), std::vector<std::string>{"pic.scr"});
    EXPECT_EQ(readWholeFile("home/pic.scr~"), "old drawing");
}

TEST_F(SaveFile, ABackupThatCannotBeMadeStopsTheSave) {
    writeWholeFile("pic.scr", "old drawing");
    // A directory that is not empty holds the backup's name, so no file can be renamed over it.
    ASSERT_TRUE(fs::create_directory("pic.scr~"));
    writeWholeFile("pic.scr~/inside", "x");
    const SaveOutcome outcome = saveFileKeepingOld("pic.scr", content);
    ASSERT_FALSE(outcome.result);
    // Tells a failed backup from a failed write. The backup comes first, so the drawing is still
    // whole when the save stops.
    EXPECT_TRUE(outcome.backupFailed);
    EXPECT_EQ(outcome.result.message(), std::strerror(EISDIR));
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
    // Nothing appears in the working directory, neither a backup nor a temporary file.
    EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
}

TEST_F(SaveFile, AFreeNameIsTakenAndNothingThereIsEverReplaced) {
    // A file, a dangling link and a directory: each makes its name taken.
    writeWholeFile("pic.scr.save", "first");
    // A test that follows links would call this name free, and a plain open for writing would make
    // the file "nowhere" through it; the check below sees that it was not made.
    ASSERT_EQ(symlink("nowhere", "pic.scr.save.1"), 0);
    ASSERT_TRUE(fs::create_directory("pic.scr.save.2"));
    std::string savedAs;
    ASSERT_TRUE(saveFileUnderFreeName("", "pic.scr", ".save", content, savedAs));
    EXPECT_EQ(savedAs, "pic.scr.save.3");
    EXPECT_EQ(readWholeFile("pic.scr.save.3"), content);
    EXPECT_EQ(readWholeFile("pic.scr.save"), "first");
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"pic.scr.save", "pic.scr.save.1",
                                                   "pic.scr.save.2", "pic.scr.save.3"}));

    ASSERT_TRUE(saveFileUnderFreeName("", "new", ".save", content, savedAs));
    // No file "new" exists, yet the suffix is added; a number follows only when that name is
    // taken.
    EXPECT_EQ(savedAs, "new.save") << "the name itself first";
}

TEST_F(SaveFile, AFreeNameThatCannotBeWrittenLeavesNothing) {
    // A value to recognise: after a failure the caller's string must still hold it, as no name was
    // used.
    std::string savedAs = "unchanged";
    const IoResult failure = saveFileUnderFreeName("gone", "pic.scr", ".save", content, savedAs);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.message(), std::strerror(ENOENT));
    EXPECT_EQ(savedAs, "unchanged");
    EXPECT_TRUE(entries().empty());
}
