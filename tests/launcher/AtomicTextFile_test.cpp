/*
 * Tests that AtomicTextFile::Write either replaces a file's whole content or leaves it untouched,
 * keeps its mode, and writes through a symbolic link into the linked file. It also checks that
 * Write cleans up its temporary file and that RemoveLeftovers deletes only temporary files named
 * after the target. Each test gets its own folder from ScratchFolder and counts that folder's
 * entries to prove no temporary file stays behind. Failures are forced with the owner's permission
 * bits, a missing folder, or a lowered file-size limit, either in this process or in a forked
 * child that the limit kills.
 */
#include "AtomicTextFile.h"
#include "LauncherTest_helpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts the folder's entries other than "." and "..", links and subfolders included. Returns -1
// when the folder cannot be opened, which no expected count matches.
int FileCount(const std::string& folder)
{
    int count = 0;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return -1;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            ++count;
    }
    closedir(dir);
    return count;
}

}

TEST(AtomicTextFile, ReplacesTheWholeFileAndKeepsPermissions)
{
    std::string folder = ScratchFolder();
    std::string path = folder + "/conf.cfo";
    // The old text is longer than the new one, so any tail left by an in-place overwrite would
    // show in the read-back.
    ASSERT_TRUE(WriteFile(path, "a much longer old content that must not survive\n"));
    // 0640 differs from the usual creation mode, so a replacement created with fresh permissions
    // would fail the mode check below.
    chmod(path.c_str(), 0640);

    std::string error;
    EXPECT_TRUE(AtomicTextFile(path).Write("a=1;\n", &error)) << error;
    EXPECT_EQ(ReadFile(path), "a=1;\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Only the permission bits are compared; the file-type bits are masked off.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(folder), 1) << "no temporary file stays behind";
}

TEST(AtomicTextFile, SavingThroughALinkReplacesTheLinkedFile)
{
    std::string folder = ScratchFolder();
    std::string target = folder + "/real.cfo";
    std::string link = folder + "/conf.cfo";
    ASSERT_TRUE(WriteFile(target, "old=1;\n"));
    // The link target is relative, so it resolves against the link's own folder.
    ASSERT_EQ(symlink("real.cfo", link.c_str()), 0);

    EXPECT_TRUE(AtomicTextFile(link).Write("new=2;\n", nullptr));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    EXPECT_EQ(ReadFile(target), "new=2;\n");
    // Two entries are the link and the file it names; a third would be a temporary file left
    // behind.
    EXPECT_EQ(FileCount(folder), 2);
}

TEST(AtomicTextFile, FileTheOwnerMayNotWriteIsNotReplaced)
{
    // The test's user owns the file, so the owner's bits decide, for the
    // superuser too; the folder stays writable.
    struct Case
    {
        mode_t mode;
        bool replaced;
    };
    // Every mode without the owner's write bit 0200 must fail, even when group or others may write
    // (0464, 0446). The bit 0200 alone is enough to replace the file.
    const Case cases[] = {
        {0444, false}, {0464, false}, {0446, false}, {0400, false},
        {0644, true},  {0600, true},  {0200, true},
    };
    for (const Case& c : cases) {
        // ScratchFolder is named after the test, so each case wipes and reuses the same folder.
        std::string folder = ScratchFolder();
        std::string path = folder + "/conf.cfo";
        ASSERT_TRUE(WriteFile(path, "old=1;\n"));
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);

        std::string error;
        EXPECT_EQ(AtomicTextFile(path).Write("new=2;\n", &error), c.replaced) << std::oct << c.mode;
        // Gives the owner read access again so ReadFile can check the content even for modes like
        // 0200.
        chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadFile(path), c.replaced ? "new=2;\n" : "old=1;\n") << std::oct << c.mode;
        // A successful write leaves the error string empty.
        EXPECT_EQ(error, c.replaced ? "" : "Could not save '" + path + "': Permission denied");
        EXPECT_EQ(FileCount(folder), 1) << "no temporary file stays behind";
    }
}

TEST(AtomicTextFile, CreatesAMissingFile)
{
    std::string folder = ScratchFolder();
    EXPECT_TRUE(AtomicTextFile(folder + "/new.cfo").Write("b=2;\n", nullptr));
    EXPECT_EQ(ReadFile(folder + "/new.cfo"), "b=2;\n");
}

TEST(AtomicTextFile, FailedWriteLeavesTheOldFileWhole)
{
    std::string folder = ScratchFolder();
    std::string path = folder + "/conf.cfo";
    const std::string old = "Window={\n\twidth=800;\n}\n";
    ASSERT_TRUE(WriteFile(path, old));

    std::string big(100000, 'x');
    std::string error;
    bool written;
    {
        // A 4096-byte limit against 100000 bytes makes the temporary file's write fail partway.
        // The limit is lifted at the end of the block, before the checks read any file.
        ScopedFileSizeLimit limit(4096);
        written = AtomicTextFile(path).Write(big, &error);
    }
    EXPECT_FALSE(written);
    // rfind at position 0 tests that the message starts with this prefix; the reason after it
    // comes from the system.
    EXPECT_EQ(error.rfind("Could not save '" + path + "': ", 0), 0u) << error;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FileCount(folder), 1) << "the temporary file is removed";
}

TEST(AtomicTextFile, MissingFolderFailsWithAReason)
{
    std::string folder = ScratchFolder();
    std::string error;
    EXPECT_FALSE(AtomicTextFile(folder + "/no/such/conf.cfo").Write("a=1;", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(AtomicTextFile, WriteKilledMidwayLeavesALeftoverThatTheNextStartRemoves)
{
    std::string folder = ScratchFolder();
    std::string path = folder + "/conf.cfo";
    const std::string old = "Window={\n\twidth=800;\n}\n";
    ASSERT_TRUE(WriteFile(path, old));

    // The child is killed by the file-size limit in the middle of its write.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No core file is written, so the temporary file is the only new entry the signal kill can
        // leave.
        rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        rlimit small = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        // The default action for SIGXFSZ ends the child at the limit instead of letting the write
        // return an error.
        std::signal(SIGXFSZ, SIG_DFL);
        AtomicTextFile(path).Write(std::string(100000, 'x'), nullptr);
        // Reached only if the write was not cut short by the signal, which the WIFSIGNALED check
        // then reports.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not cut short";
    EXPECT_EQ(FileCount(folder), 2) << "the killed write leaves its temporary file";

    EXPECT_EQ(AtomicTextFile(path).RemoveLeftovers(), 1);
    EXPECT_EQ(FileCount(folder), 1);
    EXPECT_EQ(ReadFile(path), old);
}

TEST(AtomicTextFile, RemovesOnlyItsOwnLeftovers)
{
    struct Case
    {
        const char* name;
        bool removed;
    };
    // Only "conf.cfo.saving-" followed by exactly six letters or digits counts. Five or seven
    // characters, "_" or "." among them, another prefix or another file name are kept, so two of
    // these cases match.
    const Case cases[] = {
        {"conf.cfo.saving-Ab3xZ9", true},
        {"conf.cfo.saving-000000", true},
        {"conf.cfo.saving-Ab3xZ", false},
        {"conf.cfo.saving-Ab3xZ90", false},
        {"conf.cfo.saving-Ab_xZ9", false},
        {"conf.cfo.saving-Ab.xZ9", false},
        {"conf.cfo.backup", false},
        {"conf.cfo.ABCDEF", false},
        {"conf.cfo.saving-", false},
        {"xconf.cfo.saving-Ab3xZ9", false},
        {"other.cfo.saving-Ab3xZ9", false},
        {"conf.cf.saving-Ab3xZ9", false},
        {"conf.cfo", false},
    };
    std::string folder = ScratchFolder();
    std::string path = folder + "/conf.cfo";
    int expected = 0;
    for (const Case& c : cases) {
        // The target file itself is written below with its own content, not its name.
        if (std::string(c.name) != "conf.cfo") {
            ASSERT_TRUE(WriteFile(folder + "/" + c.name, c.name));
        }
        expected += c.removed ? 1 : 0;
    }
    ASSERT_TRUE(WriteFile(path, "a=1;\n"));
    // Matching names that are no regular files stay, and so does what a link points to.
    ASSERT_EQ(mkdir((folder + "/conf.cfo.saving-folder").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder + "/precious", "keep"));
    ASSERT_EQ(symlink("precious", (folder + "/conf.cfo.saving-link12").c_str()), 0);

    EXPECT_EQ(AtomicTextFile(path).RemoveLeftovers(), expected);
    for (const Case& c : cases) {
        std::string file = folder + "/" + c.name;
        EXPECT_EQ(access(file.c_str(), F_OK) != 0, c.removed) << c.name;
    }
    EXPECT_EQ(ReadFile(path), "a=1;\n");
    EXPECT_EQ(ReadFile(folder + "/precious"), "keep");
    struct stat info;
    EXPECT_EQ(lstat((folder + "/conf.cfo.saving-link12").c_str(), &info), 0);
    EXPECT_EQ(lstat((folder + "/conf.cfo.saving-folder").c_str(), &info), 0);
}

TEST(AtomicTextFile, LeftoversOfALinkedFileLieBesideTheLinkedFile)
{
    std::string folder = ScratchFolder();
    ASSERT_EQ(mkdir((folder + "/real").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder + "/real/target.cfo", "a=1;\n"));
    ASSERT_EQ(symlink("real/target.cfo", (folder + "/conf.cfo").c_str()), 0);
    // The leftover lies beside the file the link names, not beside the link.
    ASSERT_TRUE(WriteFile(folder + "/real/target.cfo.saving-Ab3xZ9", "half"));

    EXPECT_EQ(AtomicTextFile(folder + "/conf.cfo").RemoveLeftovers(), 1);
    EXPECT_NE(access((folder + "/real/target.cfo.saving-Ab3xZ9").c_str(), F_OK), 0);
    EXPECT_EQ(ReadFile(folder + "/real/target.cfo"), "a=1;\n");
}
