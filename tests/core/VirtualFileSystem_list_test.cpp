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

// Two folders mounted at the root, first and second, each with a folder
// "listing": names only one of them holds, names both hold with different
// types, links, a pipe, and names the file system refuses.
class FolderListing : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = MakeScratchFolder("listing_" + std::to_string(getpid()));
        first = root + "/first";
        second = root + "/second";
        const fs::path a = fs::path(first) / "listing";
        const fs::path b = fs::path(second) / "listing";
        for (const fs::path& folder :
             {a / "sub", a / "empty", a / "colon:dir", a / "folder_or_file", b / "sub",
              b / "only_b_dir", b / "file_or_folder", b / "link_then_folder"})
            fs::create_directories(folder);
        for (const fs::path& file :
             {a / "plain.cfo", a / "B_upper", a / "a_lower", a / "\xc3\xa9.cfo",
              a / "colon:name.cfo", a / "back\\slash", a / "sub/inner.cfo", a / "file_or_folder",
              b / "plain.cfo", b / "only_b.cfo", b / "sub/from_b_sub.cfo", b / "folder_or_file",
              b / "link_then_file", b / "fifo_then_file", b / "file_or_folder/child.cfo",
              b / "link_then_folder/from_b.cfo"})
            WriteFileBytes(file.string(), "x");
        fs::create_symlink("plain.cfo", a / "link_to_file");
        fs::create_symlink("sub", a / "link_to_dir");
        fs::create_symlink("/no/such/file", a / "dangling");
        fs::create_symlink("plain.cfo", a / "link_then_file");
        fs::create_symlink("sub", a / "link_then_folder");
        fs::create_symlink("plain.cfo", a / "links_only");
        fs::create_symlink("plain.cfo", b / "links_only");
        mkfifo((a / "fifo").c_str(), 0644);
        mkfifo((a / "fifo_then_file").c_str(), 0644);
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(first));
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(second));
    }
    static void TearDownTestSuite()
    {
        PHYSFS_unmount(first.c_str());
        PHYSFS_unmount(second.c_str());
        PHYSFS_permitSymbolicLinks(0);
    }

    static std::string root;
    static std::string first;
    static std::string second;
};

std::string FolderListing::root;
std::string FolderListing::first;
std::string FolderListing::second;

// A listing as one line: names in order, folders with a trailing "/".
std::string Line(const std::vector<VirtualFileSystem::FolderEntry>& entries)
{
    std::string line;
    for (const VirtualFileSystem::FolderEntry& entry : entries)
        line += (line.empty() ? "" : " ") + entry.name + (entry.folder ? "/" : "");
    return line;
}

// The same listing from the file system's own calls: its sorted list, and a
// stat of each name, keeping folders and plain files.
std::string ThroughTheFileSystem(const std::string& path)
{
    std::string folder = path;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<VirtualFileSystem::FolderEntry> entries;
    char** list = PHYSFS_enumerateFiles(path.c_str());
    if (list == nullptr)
        return "";
    for (char** name = list; *name != nullptr; ++name) {
        PHYSFS_Stat stat;
        if (!PHYSFS_stat((folder + *name).c_str(), &stat))
            continue;
        if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY)
            entries.push_back({*name, true});
        else if (stat.filetype == PHYSFS_FILETYPE_REGULAR)
            entries.push_back({*name, false});
    }
    PHYSFS_freeList(list);
    return Line(entries);
}

const struct
{
    const char* path;
    const char* listing;
} FolderCases[] = {
    // Bytewise order; the first folder's type wins, its links and pipe are
    // skipped for the second's name; ":" and "\" names, links and pipes go.
    {"listing/",
     "B_upper a_lower empty/ file_or_folder folder_or_file/ link_then_file link_then_folder/ "
     "only_b.cfo only_b_dir/ plain.cfo sub/ \xc3\xa9.cfo"},
    {"listing", nullptr},
    {"/listing//", nullptr},
    // Merged from both folders.
    {"listing/sub/", "from_b_sub.cfo inner.cfo"},
    {"listing/sub", nullptr},
    // Only the folders that hold it as a folder, not through a link.
    {"listing/file_or_folder/", "child.cfo"},
    {"listing/link_then_folder/", "from_b.cfo"},
    {"listing/link_to_dir/", ""},
    {"listing/empty/", ""},
    {"listing/nothere/", ""},
    {"listing/plain.cfo", ""},
    {"listing/colon:dir/", ""},
    {"listing/back\\slash", ""},
    // Paths the file system reads its own way.
    {"listing/./sub/", nullptr},
    {"listing/sub/..", nullptr},
    {"listing/../listing/sub", nullptr},
    // Whatever else this process mounted.
    {"", nullptr},
    {"/", nullptr},
};

// Each case equals the file system's own answer, and the listing written
// out where it is given.
void CheckCases()
{
    for (const auto& c : FolderCases) {
        const std::string listed = Line(VirtualFileSystem::ListFolder(c.path));
        EXPECT_EQ(listed, ThroughTheFileSystem(c.path)) << "'" << c.path << "'";
        if (c.listing != nullptr) {
            EXPECT_EQ(listed, c.listing) << "'" << c.path << "'";
        }
    }
}

TEST_F(FolderListing, ListsWhatTheFileSystemWouldOpen)
{
    CheckCases();
}

TEST_F(FolderListing, PermittedLinksGiveTheFileSystemsAnswer)
{
    PHYSFS_permitSymbolicLinks(1);
    for (const auto& c : FolderCases)
        EXPECT_EQ(Line(VirtualFileSystem::ListFolder(c.path)), ThroughTheFileSystem(c.path))
            << "'" << c.path << "'";
    PHYSFS_permitSymbolicLinks(0);
    CheckCases();
}

// An archive between the two folders takes its place in the order: its
// folder "only_b.cfo" hides the second folder's plain file.
TEST_F(FolderListing, MergesAnArchiveInTheSearchPath)
{
    const std::string archive = TARNHAL_SOURCE_DIR "/tests/core/fixtures/listing.zip";
    PHYSFS_unmount(second.c_str());
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(archive));
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(second));
    for (const auto& c : FolderCases)
        EXPECT_EQ(Line(VirtualFileSystem::ListFolder(c.path)), ThroughTheFileSystem(c.path))
            << "'" << c.path << "'";
    EXPECT_EQ(Line(VirtualFileSystem::ListFolder("listing/")),
              "B_upper a_lower empty/ file_or_folder folder_or_file/ link_then_file "
              "link_then_folder/ only_b.cfo/ only_b_dir/ plain.cfo sub/ zip_dir/ zip_only.cfo "
              "\xc3\xa9.cfo");
    EXPECT_EQ(Line(VirtualFileSystem::ListFolder("listing/zip_dir")), "inner.cfo");
    PHYSFS_unmount(archive.c_str());
    CheckCases();
}

// Mounted below the root, a folder shows as the folders of its mount point.
TEST_F(FolderListing, FollowsAMountPointBelowTheRoot)
{
    PHYSFS_unmount(second.c_str());
    ASSERT_NE(PHYSFS_mount(second.c_str(), "mounted/deep", 1), 0);
    for (const char* path : {"", "mounted", "mounted/deep/", "mounted/deep/listing/sub"})
        EXPECT_EQ(Line(VirtualFileSystem::ListFolder(path)), ThroughTheFileSystem(path))
            << "'" << path << "'";
    EXPECT_EQ(Line(VirtualFileSystem::ListFolder("mounted/deep/listing/sub")), "from_b_sub.cfo");
    PHYSFS_unmount(second.c_str());
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(second));
    CheckCases();
}

// A folder that can be read but not searched shows its names to a reader of
// the folder, while the file system opens none of them: none is listed.
TEST(UnprivilegedFolderListing, AFolderThatCannotBeSearchedListsOnlyWhatOpens)
{
    const std::string root =
        MakeUnprivilegedScratchFolder("listing_closed_" + std::to_string(getpid()));
    if (root.empty())
        GTEST_SKIP() << "file modes do not bind this process";
    for (const char* folder : {"closed", "open"}) {
        fs::create_directories(fs::path(root) / folder / "sub");
        ASSERT_TRUE(WriteFileBytes(root + "/" + folder + "/a.cfo", "x"));
    }
    ASSERT_EQ(chmod((root + "/closed").c_str(), 0644), 0);
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(root));
    for (const char* path : {"closed", "closed/", "closed/sub", "open", ""})
        EXPECT_EQ(Line(VirtualFileSystem::ListFolder(path)), ThroughTheFileSystem(path))
            << "'" << path << "'";
    EXPECT_EQ(Line(VirtualFileSystem::ListFolder("closed")), "");
    EXPECT_EQ(Line(VirtualFileSystem::ListFolder("open")), "a.cfo sub/");
    PHYSFS_unmount(root.c_str());
    chmod((root + "/closed").c_str(), 0755);
}

TEST(FolderListingOrder, EnumerateFilesKeepsTheFileSystemsOrder)
{
    const std::string folder = MakeScratchFolder("listing_order_" + std::to_string(getpid()));
    fs::create_directories(folder + "/order");
    for (const char* name : {"b", "B", "a", "_", "a.b", "a-b", "\xc3\xa9", "~", "0"})
        WriteFileBytes(folder + "/order/" + name, "x");
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));
    std::vector<std::string> expected;
    char** list = PHYSFS_enumerateFiles("order");
    ASSERT_NE(list, nullptr);
    for (char** name = list; *name != nullptr; ++name)
        expected.push_back(*name);
    PHYSFS_freeList(list);
    EXPECT_EQ(expected.size(), 9u);
    EXPECT_EQ(VirtualFileSystem::EnumerateFiles("order"), expected);
    PHYSFS_unmount(folder.c_str());
}

} // namespace
