#include "core/MappedFile.h"

#include "core/VirtualFile.h"
#include "core/VirtualFileSystem.h"

#include <physfs.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's place on disk when a folder of the search path holds it; empty
// when an archive does or nothing does.
std::string PathOnDisk(const std::string& fileName)
{
    const char* folder = PHYSFS_getRealDir(fileName.c_str());
    if (folder == nullptr)
        return std::string();
    struct stat info;
    if (stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
        return std::string();
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + fileName;
}

} // namespace

MappedFile::~MappedFile()
{
    Close();
}

void MappedFile::Close()
{
    if (mMapping != nullptr)
        munmap(mMapping, mSize);
    mMapping = nullptr;
    mData = nullptr;
    mSize = 0;
    mCopy.clear();
}

bool MappedFile::Open(const std::string& fileName)
{
    Close();
    // The same files as the virtual file system opens: no symbolic link,
    // nothing but a regular file.
    if (VirtualFileSystem::GetFileType(fileName) != VirtualFileSystem::FileRegular)
        return false;
    const std::string path = PathOnDisk(fileName);
    if (path.empty()) {
        if (!VirtualFile::ReadWhole(fileName, mCopy))
            return false;
        mData = mCopy.data();
        mSize = mCopy.size();
        return true;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    void* mapping = MAP_FAILED;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        mapping = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                       MAP_PRIVATE | MAP_POPULATE,
                       fd, 0);
    close(fd);
    if (mapping == MAP_FAILED)
        return false;
    madvise(mapping, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
    mMapping = mapping;
    mData = static_cast<const char*>(mapping);
    mSize = static_cast<std::size_t>(info.st_size);
    return true;
}
