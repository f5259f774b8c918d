#include "AtomicTextFile.h"
#include "LauncherTest_helpers.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    ASSERT_TRUE(WriteFile(path, "a much longer old content that must not survive\n"));
    chmod(path.c_str(), 0640);

    std::string error;
    EXPECT_TRUE(AtomicTextFile(path).Write("a=1;\n", &error)) << error;
    EXPECT_EQ(ReadFile(path), "a=1;\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(folder), 1) << "no temporary file stays behind";
}

TEST(AtomicTextFile, SavingThroughALinkReplacesTheLinkedFile)
{
    std::string folder = ScratchFolder();
    std::string target = folder + "/real.cfo";
    std::string link = folder + "/conf.cfo";
    ASSERT_TRUE(WriteFile(target, "old=1;\n"));
    ASSERT_EQ(symlink("real.cfo", link.c_str()), 0);

    EXPECT_TRUE(AtomicTextFile(link).Write("new=2;\n", nullptr));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    EXPECT_EQ(ReadFile(target), "new=2;\n");
    EXPECT_EQ(FileCount(folder), 2);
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
        ScopedFileSizeLimit limit(4096);
        written = AtomicTextFile(path).Write(big, &error);
    }
    EXPECT_FALSE(written);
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
