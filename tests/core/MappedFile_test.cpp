#include "core/MappedFile.h"
#include "core/VirtualFile.h"
#include "core/VirtualFileSystem.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder "pack" holding "map.txt", and under "lv/" a "map.txt" of other
// bytes: where a name below the mount point "lv" would lie if the mount
// point were a folder on disk. The archive holds "listing/zip_only.cfo".
TEST(MappedFile, GivesTheBytesTheFileSystemReadsWhereverTheEntryIsMounted)
{
    ASSERT_TRUE(VirtualFileSystem::Init());
    const std::string root = MakeScratchFolder("mapped_" + std::to_string(getpid()));
    const std::string pack = root + "/pack";
    fs::create_directories(pack + "/lv/deeper");
    ASSERT_TRUE(WriteFileBytes(pack + "/map.txt", std::string("the pack's map\0and more", 23)));
    ASSERT_TRUE(WriteFileBytes(pack + "/lv/map.txt", "not the file the mount point names"));
    ASSERT_TRUE(WriteFileBytes(pack + "/lv/deeper/map.txt", "nor this one"));
    const std::string archive = TARNHAL_SOURCE_DIR "/tests/core/fixtures/listing.zip";
    const struct
    {
        std::string entry;
        const char* mountPoint;
        const char* name;
    } cases[] = {
        {pack, "/", "map.txt"},
        {pack, "/", "lv/map.txt"},
        {pack, "lv", "lv/map.txt"},
        {pack, "lv/deeper/", "lv/deeper/map.txt"},
        {archive, "/", "listing/zip_only.cfo"},
        {archive, "zipped", "zipped/listing/zip_only.cfo"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(PHYSFS_mount(c.entry.c_str(), c.mountPoint, 1), 0) << c.mountPoint;
        std::string expected;
        EXPECT_TRUE(VirtualFile::ReadWhole(c.name, expected)) << c.name;
        MappedFile file;
        EXPECT_TRUE(file.Open(c.name)) << c.name;
        EXPECT_EQ(file.View(), expected) << c.name << " mounted at " << c.mountPoint;
        PHYSFS_unmount(c.entry.c_str());
    }
}

// No larger than the file system reads: a sparse file of 2 GiB is refused
// before anything is mapped.
TEST(MappedFile, RefusesWhatTheFileSystemCannotRead)
{
    const std::string folder = MakeScratchFolder("mapped_huge_" + std::to_string(getpid()));
    ASSERT_TRUE(WriteFileBytes(folder + "/huge.abt", ""));
    fs::resize_file(folder + "/huge.abt", 2147483648u);
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));
    MappedFile file;
    EXPECT_FALSE(file.Open("huge.abt"));
    EXPECT_EQ(file.View().size(), 0u);
    PHYSFS_unmount(folder.c_str());
}

// Where the first folder's file cannot be opened by this user, the file
// system reads the next folder's; so does the mapping.
TEST(UnprivilegedMappedFile, AFileThatCannotBeOpenedIsReadAsTheFileSystemReadsIt)
{
    const std::string root =
        MakeUnprivilegedScratchFolder("mapped_locked_" + std::to_string(getpid()));
    if (root.empty())
        GTEST_SKIP() << "file modes do not bind this process";
    fs::create_directories(root + "/first");
    fs::create_directories(root + "/second");
    ASSERT_TRUE(WriteFileBytes(root + "/first/map.txt", "locked"));
    ASSERT_TRUE(WriteFileBytes(root + "/second/map.txt", "readable"));
    ASSERT_EQ(chmod((root + "/first/map.txt").c_str(), 0), 0);
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(root + "/first"));
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(root + "/second"));
    std::string expected;
    const bool read = VirtualFile::ReadWhole("map.txt", expected);
    MappedFile file;
    EXPECT_EQ(file.Open("map.txt"), read);
    EXPECT_EQ(file.View(), expected);
    PHYSFS_unmount((root + "/first").c_str());
    PHYSFS_unmount((root + "/second").c_str());
}

} // namespace
