/*
 * Exercises VirtualFile, a file handle over the PhysicsFS search path, together with the static
 * helpers of VirtualFileSystem. Before each test the fixture writes three files into a scratch
 * folder named after the test: plain text, an empty file, and one holding a NUL byte. It then
 * mounts that folder with AddToSearchPath and unmounts it afterwards, so names in the tests are
 * relative to that folder. The tests cover opening, the buffer that ReadAll fills, Read, Seek and
 * Tell, writing under a write folder, file-type checks and ReadWhole.
 */
#include "core/VirtualFile.h"
#include "core/VirtualFileSystem.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// Each test gets a fresh folder of files mounted into the search path.
class VirtualFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name includes the running test's name, so each test starts with its own
        // files.
        mFolder = MakeScratchFolder(
            std::string("vfs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(WriteFileBytes(mFolder + "/hello.txt", "hello world"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/empty.txt", ""));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/nul.bin", std::string("a\0b", 3)));
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(mFolder));
    }
    // Unmounting undoes AddToSearchPath, so later tests cannot see this folder's files.
    void TearDown() override { PHYSFS_unmount(mFolder.c_str()); }
    std::string mFolder;
};
}

TEST_F(VirtualFileTest, ReadAllFillsABufferWithATrailingNul)
{
    VirtualFile file("hello.txt", VirtualFile::ModeRead);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetMode(), VirtualFile::ModeRead);
    // Opening does not read anything: the buffer stays null until ReadAll.
    EXPECT_EQ(file.GetBuffer(), nullptr);
    EXPECT_EQ(file.GetLength(), 11);
    ASSERT_EQ(file.ReadAll(), 11);
    ASSERT_NE(file.GetBuffer(), nullptr);
    // Comparing 12 bytes also checks the NUL written after the eleven bytes read.
    EXPECT_EQ(std::memcmp(file.GetBuffer(), "hello world", 12), 0);
}

TEST_F(VirtualFileTest, BinaryDataKeepsItsNulBytes)
{
    VirtualFile file("nul.bin", VirtualFile::ModeRead);
    ASSERT_EQ(file.ReadAll(), 3);
    // Building the string with an explicit length keeps the middle NUL, where a C-string
    // comparison would stop.
    EXPECT_EQ(std::string(file.GetBuffer(), 3), std::string("a\0b", 3));
}

TEST_F(VirtualFileTest, MissingAndEmptyFilesReadNothing)
{
    // A failed open keeps the requested mode, but reports length 0, reads nothing, refuses Seek
    // and gives -1 from Tell.
    VirtualFile missing("nothere.txt", VirtualFile::ModeRead);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetMode(), VirtualFile::ModeRead);
    EXPECT_EQ(missing.GetLength(), 0);
    EXPECT_EQ(missing.ReadAll(), 0);
    EXPECT_EQ(missing.GetBuffer(), nullptr);
    char byte = 'x';
    EXPECT_EQ(missing.Read(&byte, 1, 1), 0);
    EXPECT_FALSE(missing.Seek(0));
    EXPECT_EQ(missing.Tell(), -1);

    VirtualFile empty("empty.txt", VirtualFile::ModeRead);
    EXPECT_TRUE(empty.IsOpen());
    // An empty file opens, but ReadAll leaves no buffer at all rather than an empty one.
    EXPECT_EQ(empty.ReadAll(), 0);
    EXPECT_EQ(empty.GetBuffer(), nullptr);
}

TEST_F(VirtualFileTest, OtherModesLeaveTheFileClosed)
{
    // 3 is taken as an unknown mode, so the constructor opens nothing and the mode falls back to
    // ModeNone.
    VirtualFile file("hello.txt", 3);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetMode(), VirtualFile::ModeNone);
    EXPECT_EQ(file.GetLength(), 0);
}

TEST_F(VirtualFileTest, ReadSeekAndTell)
{
    VirtualFile file;
    EXPECT_EQ(file.GetMode(), VirtualFile::ModeNone);
    ASSERT_TRUE(file.OpenRead("hello.txt"));
    char part[6] = {};
    // Read returns a count of whole objects: here one object of five bytes.
    EXPECT_EQ(file.Read(part, 5, 1), 1);
    EXPECT_STREQ(part, "hello");
    EXPECT_EQ(file.Tell(), 5);
    ASSERT_TRUE(file.Seek(6));
    char bytes[8] = {};
    // Only whole objects count: five bytes are left, two objects of two fit.
    EXPECT_EQ(file.Read(bytes, 2, 4), 2);
    EXPECT_EQ(std::string(bytes, 5), "world");
    // The fifth byte was still copied into the buffer above, so the position is already at the end
    // and a one-byte read returns 0.
    EXPECT_EQ(file.Read(bytes, 1, 4), 0);
    // A negative offset is refused.
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_TRUE(file.Seek(0));
    EXPECT_EQ(file.Tell(), 0);
}

// Reading and opening again give up what the earlier call held (the
// sanitizer build reports a leak otherwise).
TEST_F(VirtualFileTest, SecondOpenOrReadReleasesTheFirst)
{
    VirtualFile file("hello.txt", VirtualFile::ModeRead);
    ASSERT_EQ(file.ReadAll(), 11);
    ASSERT_TRUE(file.Seek(0));
    // The second ReadAll replaces the first buffer rather than adding to it.
    ASSERT_EQ(file.ReadAll(), 11);
    EXPECT_EQ(std::string(file.GetBuffer()), "hello world");

    // Nothing left to read: no count and no buffer, not even the earlier one.
    ASSERT_TRUE(file.Seek(11));
    EXPECT_EQ(file.ReadAll(), 0);
    EXPECT_EQ(file.GetBuffer(), nullptr);

    ASSERT_TRUE(file.OpenRead("nul.bin"));
    EXPECT_EQ(file.GetLength(), 3);
    // A failed reopen also drops the earlier file and its buffer, leaving the object closed.
    EXPECT_FALSE(file.OpenRead("nothere.txt"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.ReadAll(), 0);
    EXPECT_EQ(file.GetBuffer(), nullptr);
}

TEST_F(VirtualFileTest, WritingFailsWithoutAWriteFolder)
{
    // With no write folder set, opening for writing fails, yet the mode is still recorded.
    VirtualFile file("out.txt", VirtualFile::ModeWrite);
    EXPECT_EQ(file.GetMode(), VirtualFile::ModeWrite);
    EXPECT_FALSE(file.IsOpen());
    // Write on a file that never opened counts no objects.
    EXPECT_EQ(file.Write("x", 1, 1), 0);
}

TEST_F(VirtualFileTest, WritesUnderAWriteFolderAndReadAllRefusesThem)
{
    // Using the mounted folder as the write folder lets the written file be read back through the
    // search path.
    ASSERT_TRUE(PHYSFS_setWriteDir(mFolder.c_str()));
    {
        VirtualFile file("out.txt", VirtualFile::ModeWrite);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Write("abcdef", 3, 2), 2);
        // ReadAll refuses a file opened for writing, even after two three-byte objects were
        // written.
        EXPECT_EQ(file.ReadAll(), 0);
    }
    // The inner scope closes the written file before the write folder is cleared and the file is
    // reopened for reading.
    PHYSFS_setWriteDir(nullptr);
    VirtualFile back("out.txt", VirtualFile::ModeRead);
    ASSERT_EQ(back.ReadAll(), 6);
    EXPECT_EQ(std::string(back.GetBuffer()), "abcdef");
}

TEST_F(VirtualFileTest, FileSystemStartsOnceAndKnowsFolders)
{
    // The file system is already running before the test body starts, and a second Init still
    // reports success.
    EXPECT_TRUE(VirtualFileSystem::IsInitialised());
    EXPECT_TRUE(VirtualFileSystem::Init());
    VirtualFile first;
    VirtualFile second;
    EXPECT_TRUE(VirtualFileSystem::IsInitialised());
    EXPECT_TRUE(VirtualFileSystem::Exists("hello.txt"));
    EXPECT_FALSE(VirtualFileSystem::IsDirectory("hello.txt"));
    // The root of the search path counts as a directory.
    EXPECT_TRUE(VirtualFileSystem::IsDirectory("/"));
    EXPECT_FALSE(VirtualFileSystem::IsDirectory("nothere"));
}

// Only regular files open: a named pipe would block the open until a writer
// came, and the file system does not follow symbolic links.
TEST_F(VirtualFileTest, OnlyRegularFilesOpen)
{
    // After each case the loop checks that the watchdog has not fired, so an open that blocked on
    // the pipe would be caught.
    PipeWatchdog pipe(mFolder + "/pipe.cfo", 5);
    ASSERT_TRUE(pipe.Made());
    // link.txt links to a file and linked links to a folder. A path that passes through the linked
    // folder is also reported as FileSymbolicLink.
    ASSERT_EQ(symlink("hello.txt", (mFolder + "/link.txt").c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(mFolder + "/folder"));
    ASSERT_TRUE(std::filesystem::create_directory(mFolder + "/real"));
    ASSERT_TRUE(WriteFileBytes(mFolder + "/real/inner.txt", "inner"));
    ASSERT_EQ(symlink("real", (mFolder + "/linked").c_str()), 0);
    const struct
    {
        const char* name;
        VirtualFileSystem::FileType type;
        bool opens;
    } cases[] = {
        {"hello.txt", VirtualFileSystem::FileRegular, true},
        {"empty.txt", VirtualFileSystem::FileRegular, true},
        {"nothere.txt", VirtualFileSystem::FileMissing, false},
        {"folder", VirtualFileSystem::FileDirectory, false},
        {"pipe.cfo", VirtualFileSystem::FileOther, false},
        {"link.txt", VirtualFileSystem::FileSymbolicLink, false},
        {"linked/inner.txt", VirtualFileSystem::FileSymbolicLink, false},
    };
    // For each name, the reported type and whether ModeRead opens it must match the table. Only
    // the FileRegular entries open.
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualFileSystem::GetFileType(c.name), c.type) << c.name;
        VirtualFile file(c.name, VirtualFile::ModeRead);
        EXPECT_EQ(file.IsOpen(), c.opens) << c.name;
        EXPECT_FALSE(pipe.Fired()) << c.name;
    }
}

TEST_F(VirtualFileTest, ReadWholeGivesTheBytesOrNothing)
{
    std::string bytes = "left over";
    // ReadWhole replaces the string's content rather than appending to it.
    ASSERT_TRUE(VirtualFile::ReadWhole("nul.bin", bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    ASSERT_TRUE(VirtualFile::ReadWhole("hello.txt", bytes));
    EXPECT_EQ(bytes, "hello world");
    // An empty file, a missing file and an empty name all fail, and each leaves the string empty
    // instead of keeping its old content.
    for (const char* name : {"empty.txt", "nothere.txt", ""}) {
        bytes = "left over";
        EXPECT_FALSE(VirtualFile::ReadWhole(name, bytes)) << name;
        EXPECT_EQ(bytes, "") << name;
    }
}

TEST(VirtualFileSystemTest, MissingSearchPathReportsAnError)
{
    // A folder that does not exist is refused, and GetLastError then gives a non-empty message.
    EXPECT_FALSE(
        VirtualFileSystem::AddToSearchPath(std::string(TARNHAL_TEST_TMP) + "/no/such/folder"));
    EXPECT_STRNE(VirtualFileSystem::GetLastError(), "");
}
