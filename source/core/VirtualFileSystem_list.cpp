// Folder listings for the file dialog. The file system's own way (a sorted
// insert per name, then a path check and a stat per name and search-path
// entry) is several system calls a name; a folder on disk is read here in one
// pass, with the same answers, and only what that reading cannot see for sure
// is left to the file system.
#include "core/VirtualFileSystem.h"

#include <physfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a search-path folder holds under a name, as the file system's checks
// see it: links are looked at, not followed.
enum class Kind
{
    Folder,
    File,
    Link,
    Other
};

// A name read from the search path's entry number `entry`.
struct Found
{
    std::string name;
    std::size_t entry;
    Kind kind;
};

// Characters the file system refuses in a path.
const char* const RefusedCharacters = ":\\";

// The elements of a folder path as the file system reads it (leading, doubled
// and trailing "/" dropped). False for a path left to the file system: one
// with ".", ".." or a refused character.
bool PathElements(const std::string& path, std::vector<std::string>& elements)
{
    std::string::size_type start = 0;
    while (start < path.size()) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) {
            const std::string element = path.substr(start, end - start);
            if (element == "." || element == ".." ||
                element.find_first_of(RefusedCharacters) != std::string::npos)
                return false;
            elements.push_back(element);
        }
        start = end + 1;
    }
    return true;
}

// The search path's entries, in order, when reading them from disk sees what
// the file system sees: each a folder mounted at the root, links refused.
// False for anything else (an archive, a mount point below the root,
// permitted links).
bool FoldersOnDisk(std::vector<std::string>& roots)
{
    if (PHYSFS_symbolicLinksPermitted())
        return false;
    char** list = PHYSFS_getSearchPath();
    if (list == nullptr)
        return false;
    bool plain = true;
    for (char** entry = list; *entry != nullptr && plain; ++entry) {
        const char* mountPoint = PHYSFS_getMountPoint(*entry);
        // The file system reads an entry that is a folder (through links) as
        // a folder, anything else as an archive.
        struct stat info;
        plain = mountPoint != nullptr && std::strcmp(mountPoint, "/") == 0 &&
                stat(*entry, &info) == 0 && S_ISDIR(info.st_mode);
        roots.push_back(*entry);
    }
    PHYSFS_freeList(list);
    return plain;
}

// The folder below root, checked element by element as the file system checks
// a path: each there, none a link, each a folder, the last one searchable. 1
// with its place on disk in real; 0 when this entry has no such folder; -1
// when a check failed for another reason (left to the file system).
int FolderBelow(const std::string& root, const std::vector<std::string>& elements,
                std::string& real)
{
    real = root;
    for (const std::string& element : elements) {
        if (real.empty() || real.back() != '/')
            real += '/';
        real += element;
        // No trailing "/": with one, lstat would follow a link.
        struct stat info;
        if (lstat(real.c_str(), &info) != 0)
            return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
        if (!S_ISDIR(info.st_mode))
            return 0;
    }
    // A folder that can be read but not searched lists names the file system
    // cannot open: its own calls say what they make of them.
    if (faccessat(AT_FDCWD, real.c_str(), X_OK, AT_EACCESS) != 0)
        return -1;
    return 1;
}

Kind KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISREG(mode))
        return Kind::File;
    return S_ISLNK(mode) ? Kind::Link : Kind::Other;
}

// Appends the names of one folder on disk, typed from the folder's own
// records (lstat only where the disk keeps no type). False when it cannot be
// read whole.
bool ReadFolder(const std::string& real, std::size_t entry, std::vector<Found>& found)
{
    DIR* dir = opendir(real.c_str());
    if (dir == nullptr)
        return false;
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* item = readdir(dir);
        if (item == nullptr) {
            whole = errno == 0;
            break;
        }
        const char* name = item->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
            std::strpbrk(name, RefusedCharacters) != nullptr)
            continue;
        Kind kind = Kind::Other;
        switch (item->d_type) {
        case DT_DIR: kind = Kind::Folder; break;
        case DT_REG: kind = Kind::File; break;
        case DT_LNK: kind = Kind::Link; break;
        case DT_UNKNOWN: {
            struct stat info;
            if (lstat((real + "/" + name).c_str(), &info) == 0)
                kind = KindOf(info.st_mode);
            else if (errno == ENOENT)
                continue; // removed since the folder was read
            else
                whole = false;
            break;
        }
        default: break;
        }
        if (!whole)
            break;
        found.push_back(Found{name, entry, kind});
    }
    closedir(dir);
    return whole;
}

// Every name of the folder in every search-path entry. False when the folder
// is left to the file system.
bool ReadFromDisk(const std::string& path, std::vector<Found>& found)
{
    std::vector<std::string> elements;
    std::vector<std::string> roots;
    if (!PathElements(path, elements) || !FoldersOnDisk(roots))
        return false;
    for (std::size_t entry = 0; entry < roots.size(); ++entry) {
        std::string real;
        const int there = FolderBelow(roots[entry], elements, real);
        if (there < 0 || (there > 0 && !ReadFolder(real, entry, found)))
            return false;
    }
    return true;
}

// The file system's own listing and a type query per name.
std::vector<VirtualFileSystem::FolderEntry> ListThroughFileSystem(const std::string& path)
{
    std::string folder = path;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<VirtualFileSystem::FolderEntry> entries;
    for (std::string& name : VirtualFileSystem::EnumerateFiles(path)) {
        switch (VirtualFileSystem::GetFileType(folder + name)) {
        case VirtualFileSystem::FileDirectory: entries.push_back({std::move(name), true}); break;
        case VirtualFileSystem::FileRegular: entries.push_back({std::move(name), false}); break;
        default: break;
        }
    }
    return entries;
}

} // namespace

std::vector<VirtualFileSystem::FolderEntry> VirtualFileSystem::ListFolder(const std::string& path)
{
    if (!PHYSFS_isInit())
        return std::vector<FolderEntry>();
    std::vector<Found> found;
    if (!ReadFromDisk(path, found))
        return ListThroughFileSystem(path);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const int order = a.name.compare(b.name);
        return order < 0 || (order == 0 && a.entry < b.entry);
    });
    // A name's first entry that is not a link decides it, as the file
    // system's lookup skips an entry whose name is a link; a name that is a
    // link everywhere is not listed at all.
    std::vector<FolderEntry> entries;
    entries.reserve(found.size());
    std::size_t first = 0;
    while (first < found.size()) {
        std::size_t next = first;
        Found* decides = nullptr;
        for (; next < found.size() && found[next].name == found[first].name; ++next)
            if (decides == nullptr && found[next].kind != Kind::Link)
                decides = &found[next];
        if (decides != nullptr && (decides->kind == Kind::Folder || decides->kind == Kind::File))
            entries.push_back({std::move(decides->name), decides->kind == Kind::Folder});
        first = next;
    }
    return entries;
}
