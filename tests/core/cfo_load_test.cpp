/*
 * Loads, constructs and saves CfoDocuments through the virtual file system. The fixture makes a
 * scratch folder named after the running test, fills it with one file per case Load must handle
 * (valid, empty, comments only, unbalanced, misnested, a directory, a symlink, a sparse oversized
 * file) and mounts it; TearDown clears the write directory and unmounts the folder so no mount
 * outlives the test. The failure cases check the single stdout line naming the file and the
 * reason.
 */
#include "core/CfoDocument.h"
#include "core/VirtualFileSystem.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class CfoLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = MakeScratchFolder(
            std::string("cfo_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // CRLF line ends and a line comment, so the load path must handle both.
        ASSERT_TRUE(WriteFileBytes(mFolder + "/conf.cfo", "// conf\r\nWindow={width=800;}\r\n"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/more.cfo", "extra=1;"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/empty.cfo", ""));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/comments.cfo", "/* nothing */\n// here\n"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/broken.cfo", "a={"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/nesting.cfo", "}a={"));
        ASSERT_TRUE(std::filesystem::create_directory(mFolder + "/folder.cfo"));
        // The target is relative, so the link resolves to conf.cfo in the same folder; only the
        // refusal to follow links can make Load fail on it.
        ASSERT_EQ(symlink("conf.cfo", (mFolder + "/link.cfo").c_str()), 0);
        // Sparse: one byte more than the file system's lengths hold.
        ASSERT_TRUE(WriteFileBytes(mFolder + "/huge.cfo", ""));
        // 2147483648 bytes is exactly 2 GiB, the smallest size the "2 GiB or larger" message
        // covers.
        std::filesystem::resize_file(mFolder + "/huge.cfo", 2147483648u);
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(mFolder));
    }
    void TearDown() override
    {
        PHYSFS_setWriteDir(nullptr);
        PHYSFS_unmount(mFolder.c_str());
    }
    std::string mFolder;
};
}

TEST_F(CfoLoadTest, LoadsThroughTheVirtualFileSystemAndAppends)
{
    CfoDocument document;
    ASSERT_TRUE(document.Load("conf.cfo"));
    int width = 0;
    EXPECT_TRUE(document.FindChild("Window")->ReadInt("width", &width));
    EXPECT_EQ(width, 800);
    ASSERT_TRUE(document.Load("more.cfo"));
    EXPECT_EQ(RenderChildren(document), "Window{width=800}|extra=1");
}

// One line says which file failed and why.
TEST_F(CfoLoadTest, UnreadableFilesSayWhy)
{
    // Named .cfo inside the mounted folder so Load finds it; checking Fired after every case ties
    // a blocked open to the case that caused it.
    PipeWatchdog pipe(mFolder + "/pipe.cfo", 5);
    ASSERT_TRUE(pipe.Made());
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"nothere.cfo", "CFO Document 'nothere.cfo' not found\n"},
        {"empty.cfo", "CFO Document 'empty.cfo' is empty\n"},
        {"folder.cfo", "CFO Document 'folder.cfo' is not a regular file\n"},
        {"pipe.cfo", "CFO Document 'pipe.cfo' is not a regular file\n"},
        {"link.cfo", "CFO Document 'link.cfo' is a symbolic link, which is not followed\n"},
        {"huge.cfo", "CFO Document 'huge.cfo' is 2 GiB or larger, too large to read\n"},
        {"broken.cfo", "CFO Document 'broken.cfo': Parse failed: Missing scopes\n"},
        {"nesting.cfo", "CFO Document 'nesting.cfo': Parse failed: Blocks not properly nested\n"},
    };
    // A fresh document per case, so no earlier child or error carries over.
    for (const auto& c : cases) {
        CfoDocument document;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(document.Load(c.name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_FALSE(pipe.Fired()) << c.name;
    }
}

// A file this user may not read says so, with the system's reason, also when
// a later folder of the search path has no such file.
TEST(UnprivilegedCfoLoad, AFileThatCannotBeOpenedSaysWhy)
{
    // The process id keeps the folders of concurrent runs apart.
    const std::string folder =
        MakeUnprivilegedScratchFolder("cfo_locked_" + std::to_string(getpid()));
    if (folder.empty())
        GTEST_SKIP() << "file modes do not bind this process";
    std::filesystem::create_directories(folder + "/locked");
    std::filesystem::create_directories(folder + "/other");
    ASSERT_TRUE(WriteFileBytes(folder + "/locked/locked.cfo", "a=1;"));
    ASSERT_EQ(chmod((folder + "/locked/locked.cfo").c_str(), 0), 0);
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder + "/locked"));
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder + "/other"));
    CfoDocument document;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.Load("locked.cfo"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CFO Document 'locked.cfo' cannot be read: Permission denied\n");
    // Not a fixture test, so both mounts are undone here by hand.
    PHYSFS_unmount((folder + "/locked").c_str());
    PHYSFS_unmount((folder + "/other").c_str());
}

TEST_F(CfoLoadTest, CommentsOnlyFileIsAnEmptyDocument)
{
    CfoDocument comments;
    // Comments only means success with no children, while the zero-byte empty.cfo fails.
    EXPECT_TRUE(comments.Load("comments.cfo"));
    EXPECT_EQ(comments.FirstChild(), nullptr);
    EXPECT_EQ(comments.GetName(), "Document");
}

// Text parsed without a file keeps its short messages.
TEST(CfoParseMessages, TextWithoutAFileIsNotNamed)
{
    CfoDocument broken;
    testing::internal::CaptureStdout();
    // Same message as for a file but without the "CFO Document 'name': " prefix; misnesting prints
    // nothing here, whereas loading nesting.cfo prints a line.
    EXPECT_FALSE(broken.Parse("a={"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Parse failed: Missing scopes\n");
    EXPECT_EQ(broken.GetError(), "Parse failed: Missing scopes");
    CfoDocument nesting;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(nesting.Parse("}a={"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(CfoLoadTest, ConstructorWithANameLoads)
{
    CfoDocument document("conf.cfo");
    EXPECT_NE(document.FindChild("Window"), nullptr);
    testing::internal::CaptureStdout();
    CfoDocument missing("nothere.cfo");
    // The not-found line is captured and thrown away; only the empty result matters.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing.FirstChild(), nullptr);
}

TEST_F(CfoLoadTest, SaveReportsWhetherItWrote)
{
    CfoDocument document("conf.cfo");
    // No write directory is set yet, so Save must report false.
    EXPECT_FALSE(document.Save("saved.cfo"));

    // The write directory is the mounted folder, so Load finds saved.cfo through the search path
    // afterwards.
    ASSERT_TRUE(PHYSFS_setWriteDir(mFolder.c_str()));
    EXPECT_TRUE(document.Save("saved.cfo"));
    PHYSFS_setWriteDir(nullptr);
    CfoDocument back;
    ASSERT_TRUE(back.Load("saved.cfo"));
    // The round trip drops the comment and CRLFs and keeps the structure.
    EXPECT_EQ(RenderChildren(back), "Window{width=800}");
}
