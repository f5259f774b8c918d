#include "core/VirtualFileSystem.h"
#include "world/ABTTree.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A tree file as the writer lays it out (read straight from the mapped
// bytes): `triangles` triangles in one leaf.
std::string LaidOutTree(int triangles)
{
    std::string text = "// Velmiran Adaptive Binary Tree\n// 2026-3-7 9:5:2\n\nverts={\n";
    for (int i = 0; i < triangles; ++i)
        text += "\t{0,0,0, 0,0,1, 0,0, 1,1,1}\n\t{1,0,0, 0,0,1, 1,0, 1,1,1}\n"
                "\t{0,1,0, 0,0,1, 0,1, 1,1,1}\n";
    text += "}\nmat={\n\t{\"t.dds\"}\n}\nnodes={\n\t{-1,1.0,1.0,0.0,0.5,0.5,0.0}\n}\n"
            "chunks={\n\t{0,0,0," +
            std::to_string(triangles * 3) + "}\n}\n";
    return text;
}

bool Write(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string Scratch(const std::string& name)
{
    const fs::path folder =
        fs::path(TARNHAL_TEST_TMP) / ("world_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

} // namespace

// With "pack" mounted at "lv", "lv/tree.abt" is pack/tree.abt (one triangle),
// not pack/lv/tree.abt (two), which the name would give as a path on disk.
TEST(ABTTreeMapped, ATreeBelowAMountPointIsTheOneTheFileSystemHolds)
{
    const std::string pack = Scratch("mounted") + "/pack";
    fs::create_directories(pack + "/lv");
    ASSERT_TRUE(Write(pack + "/tree.abt", LaidOutTree(1)));
    ASSERT_TRUE(Write(pack + "/lv/tree.abt", LaidOutTree(2)));
    ASSERT_TRUE(VirtualFileSystem::Init());
    ASSERT_NE(PHYSFS_mount(pack.c_str(), "lv", 1), 0);
    ABTTree tree;
    testing::internal::CaptureStdout();
    tree.LoadPlain("lv/tree.abt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vertex buffer: 0\nvertex array 0 3\n");
    EXPECT_EQ(tree.GetVertexCount(), 3u);
    PHYSFS_unmount(pack.c_str());
}

// A tree file larger than the file system reads (sparse, 2 GiB) says so in
// one line and gives no tree.
TEST(ABTTreeMapped, ATreeFileTooLargeToReadSaysSo)
{
    const std::string folder = Scratch("huge");
    ASSERT_TRUE(Write(folder + "/huge.abt", ""));
    fs::resize_file(folder + "/huge.abt", 2147483648u);
    ASSERT_TRUE(VirtualFileSystem::Init());
    ASSERT_NE(PHYSFS_mount(folder.c_str(), "/", 1), 0);
    ABTTree tree;
    testing::internal::CaptureStdout();
    tree.LoadPlain("huge.abt");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("CFO Document 'huge.abt' is 2 GiB or larger, too large to read\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(tree.GetNodes().empty());
    PHYSFS_unmount(folder.c_str());
}
