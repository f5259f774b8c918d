#include "core/MappedFile.h"

#include "core/VirtualFile.h"
#include "core/VirtualFileSystem.h"

#include <climits>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string path = VirtualFileSystem::PathOnDisk(fileName);
    if (!path.empty() && Map(path))
        return true;
    // Anything not mapped is read as the file system reads it, which also
    // decides where a file the mapping could not open comes from.
    if (!VirtualFile::ReadWhole(fileName, mCopy))
        return false;
    mData = mCopy.data();
    mSize = mCopy.size();
    return true;
}

bool MappedFile::Map(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    void* mapping = MAP_FAILED;
    // No larger than the file system reads (VirtualFile's lengths are ints).
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= INT_MAX)
        mapping = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                       MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    if (mapping == MAP_FAILED)
        return false;
    madvise(mapping, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
    mMapping = mapping;
    mData = static_cast<const char*>(mapping);
    mSize = static_cast<std::size_t>(info.st_size);
    return true;
}
