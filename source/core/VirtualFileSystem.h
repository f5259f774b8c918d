#ifndef TARNHAL_CORE_VIRTUALFILESYSTEM_H
#define TARNHAL_CORE_VIRTUALFILESYSTEM_H

#include <cstdint>
#include <string>
#include <vector>

struct PHYSFS_File;

// The process-wide virtual file system (PhysicsFS). This is the one place that
// knows which PhysicsFS calls stand in for the ones the engine was written
// against (search path, last error, directory test, counted reads and writes);
// everything else calls these.
class VirtualFileSystem
{
public:
    // Initialises the file system once; later calls only report whether it is
    // up. A failed attempt is tried again by the next call.
    static bool Init();
    static bool IsInitialised();

    // Appends a real folder (or archive) to the search path, initialising the
    // file system first if needed. On false, GetLastError says why.
    static bool AddToSearchPath(const std::string& path);
    // The text of the file system's last error; never null, "" when unknown.
    static const char* GetLastError();

    static bool Exists(const std::string& fileName);
    static bool IsDirectory(const std::string& path);
    // The names in a folder of the search path ("" is the root), without the
    // folder, in the file system's own order (bytewise, each name once). A
    // folder that cannot be listed gives an empty list.
    static std::vector<std::string> EnumerateFiles(const std::string& path);

    struct FolderEntry
    {
        std::string name; // without the folder
        bool folder;      // false: a plain file
    };
    // The folders and plain files of a folder of the search path ("" is the
    // root) that the file system will open, in EnumerateFiles' order, each
    // typed as GetFileType types it: a name held by several search-path
    // entries takes the first entry that gives it, and links, pipes, devices,
    // sockets and names with ":" or "\" are left out. Built for the file
    // dialog's large folders: a folder on disk is read in one pass with no
    // query per name, then sorted once; archives, mount points below the root,
    // permitted links and folders that cannot be searched go through the file
    // system's own calls (one type query per name). A folder that cannot be
    // listed gives an empty list.
    static std::vector<FolderEntry> ListFolder(const std::string& path);

    enum FileType
    {
        FileMissing,
        FileRegular,
        FileDirectory,
        // The file system does not follow symbolic links; a file that is one,
        // or lies behind one, cannot be opened.
        FileSymbolicLink,
        // A named pipe, device or socket: opening one could block for ever.
        FileOther
    };
    // What the search path holds under that name.
    static FileType GetFileType(const std::string& path);
    // The file's path on disk when the search-path entry that holds it is a
    // folder mounted at the root (where its name is its path below that
    // folder); empty when an archive or a folder mounted below the root holds
    // it, or nothing does.
    static std::string PathOnDisk(const std::string& fileName);

    // Reads up to `count` objects of `size` bytes; returns the number of whole
    // objects read, or -1 on a complete failure.
    static std::int64_t Read(PHYSFS_File* file, void* buffer, std::uint32_t size,
                             std::uint32_t count);
    // Writes `count` objects of `size` bytes; returns the number of whole
    // objects written, or -1 on a complete failure.
    static std::int64_t Write(PHYSFS_File* file, const void* buffer, std::uint32_t size,
                              std::uint32_t count);

private:
    static bool sInitialised;
};

#endif
