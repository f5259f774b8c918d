#include "core/CfoDocument.h"
#include "core/VirtualFileSystem.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <filesystem>
#include <string>

namespace {
class CfoLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = MakeScratchFolder(
            std::string("cfo_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(WriteFileBytes(mFolder + "/conf.cfo", "// conf\r\nWindow={width=800;}\r\n"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/more.cfo", "extra=1;"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/empty.cfo", ""));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/comments.cfo", "/* nothing */\n// here\n"));
        ASSERT_TRUE(WriteFileBytes(mFolder + "/broken.cfo", "a={"));
        ASSERT_TRUE(std::filesystem::create_directory(mFolder + "/folder.cfo"));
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

TEST_F(CfoLoadTest, MissingOrEmptyFilesAreNotFound)
{
    // A folder exists in the search path but is no file to read.
    for (const char* name : {"nothere.cfo", "empty.cfo", "folder.cfo"}) {
        CfoDocument document;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(document.Load(name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("CFO Document '") + name + "' not found\n");
        EXPECT_EQ(document.FirstChild(), nullptr);
    }
}

TEST_F(CfoLoadTest, CommentsOnlyAndBrokenFiles)
{
    CfoDocument comments;
    EXPECT_TRUE(comments.Load("comments.cfo"));
    EXPECT_EQ(comments.FirstChild(), nullptr);
    EXPECT_EQ(comments.GetName(), "Document");

    CfoDocument broken;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(broken.Load("broken.cfo"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Parse failed: Missing scopes\n");
}

TEST_F(CfoLoadTest, ConstructorWithANameLoads)
{
    CfoDocument document("conf.cfo");
    EXPECT_NE(document.FindChild("Window"), nullptr);
    testing::internal::CaptureStdout();
    CfoDocument missing("nothere.cfo");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing.FirstChild(), nullptr);
}

TEST_F(CfoLoadTest, SaveReportsWhetherItWrote)
{
    CfoDocument document("conf.cfo");
    EXPECT_FALSE(document.Save("saved.cfo"));

    ASSERT_TRUE(PHYSFS_setWriteDir(mFolder.c_str()));
    EXPECT_TRUE(document.Save("saved.cfo"));
    PHYSFS_setWriteDir(nullptr);
    CfoDocument back;
    ASSERT_TRUE(back.Load("saved.cfo"));
    EXPECT_EQ(RenderChildren(back), "Window{width=800}");
}
