/*
 * Static wrappers over PhysicsFS that keep the rest of the engine off its API. Init is the gate:
 * AddToSearchPath calls it, EnumerateFiles returns an empty list until PhysicsFS is up, and the
 * other queries go straight to PhysicsFS. GetFileType turns a failed stat into either a refused
 * link or a missing file, and PathOnDisk maps a name back to disk only for folders mounted at the
 * root. Read and Write multiply size by count in 64 bits and return whole objects.
 */
#include "core/VirtualFileSystem.h"

#include <physfs.h>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

bool VirtualFileSystem::sInitialised = false;

bool VirtualFileSystem::Init()
{
    // The flag turns true only on success, so a failed PHYSFS_init is tried again by the next
    // call.
    if (!sInitialised)
        sInitialised = PHYSFS_init(nullptr) != 0;
    return sInitialised;
}

bool VirtualFileSystem::IsInitialised()
{
    return sInitialised;
}

bool VirtualFileSystem::AddToSearchPath(const std::string& path)
{
    // Current PhysicsFS refuses search paths before it is initialised.
    if (!Init())
        return false;
    // A null mount point mounts at the root, and 1 appends the entry after those already in the
    // search path.
    return PHYSFS_mount(path.c_str(), nullptr, 1) != 0;
}

const char* VirtualFileSystem::GetLastError()
{
    // Reading the code clears it; an unknown code gives null text, replaced by "" so callers never
    // print null.
    const char* text = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return text ? text : "";
}

bool VirtualFileSystem::Exists(const std::string& fileName)
{
    return PHYSFS_exists(fileName.c_str()) != 0;
}

bool VirtualFileSystem::IsDirectory(const std::string& path)
{
    PHYSFS_Stat stat;
    // A path that cannot be looked up counts as not a folder.
    if (!PHYSFS_stat(path.c_str(), &stat))
        return false;
    return stat.filetype == PHYSFS_FILETYPE_DIRECTORY;
}

std::vector<std::string> VirtualFileSystem::EnumerateFiles(const std::string& path)
{
    std::vector<std::string> names;
    if (!PHYSFS_isInit())
        return names;
    // The file system's own list inserts each name in order, moving the rest:
    // quadratic in a large folder. Collected as given, sorted once here.
    const auto collect = [](void* data, const char*, const char* name) {
        // Names arrive per search-path entry, so a name held by two entries is pushed twice until
        // the unique pass below.
        static_cast<std::vector<std::string>*>(data)->push_back(name);
        return PHYSFS_ENUM_OK;
    };
    // On failure any names already gathered are dropped.
    if (!PHYSFS_enumerate(path.c_str(), collect, &names))
        return std::vector<std::string>();
    // Bytewise, as the file system orders its list; a name in several
    // search-path entries once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

VirtualFileSystem::FileType VirtualFileSystem::GetFileType(const std::string& path)
{
    PHYSFS_Stat stat;
    if (!PHYSFS_stat(path.c_str(), &stat)) {
        // A link is refused while the path is checked, before anything is looked up.
        const bool link = PHYSFS_getLastErrorCode() == PHYSFS_ERR_SYMLINK_FORBIDDEN;
        return link ? FileSymbolicLink : FileMissing;
    }
    switch (stat.filetype) {
    case PHYSFS_FILETYPE_REGULAR: return FileRegular;
    case PHYSFS_FILETYPE_DIRECTORY: return FileDirectory;
    case PHYSFS_FILETYPE_SYMLINK: return FileSymbolicLink;
    default: return FileOther;
    }
}

std::string VirtualFileSystem::PathOnDisk(const std::string& fileName)
{
    // The search-path entry that holds the file, or null when none does.
    const char* entry = PHYSFS_getRealDir(fileName.c_str());
    if (entry == nullptr)
        return std::string();
    const char* mountPoint = PHYSFS_getMountPoint(entry);
    if (mountPoint == nullptr || std::strcmp(mountPoint, "/") != 0)
        return std::string();
    struct stat info;
    if (stat(entry, &info) != 0 || !S_ISDIR(info.st_mode))
        return std::string();
    std::string path(entry);
    if (!path.empty() && path.back() != '/')
        path += '/';
    // An entry "/data/game" and name "maps/one.cfo" give "/data/game/maps/one.cfo".
    return path + fileName;
}

std::int64_t VirtualFileSystem::Read(PHYSFS_File* file, void* buffer, std::uint32_t size,
                                     std::uint32_t count)
{
    if (!file || size == 0 || count == 0)
        return 0;
    const PHYSFS_sint64 bytes =
        PHYSFS_readBytes(file, buffer, static_cast<PHYSFS_uint64>(size) * count);
    // Partial objects are dropped: 10 bytes read with size 4 gives 2.
    return bytes < 0 ? -1 : bytes / size;
}

std::int64_t VirtualFileSystem::Write(PHYSFS_File* file, const void* buffer, std::uint32_t size,
                                      std::uint32_t count)
{
    if (!file || size == 0 || count == 0)
        return 0;
    const PHYSFS_sint64 bytes =
        PHYSFS_writeBytes(file, buffer, static_cast<PHYSFS_uint64>(size) * count);
    return bytes < 0 ? -1 : bytes / size;
}
