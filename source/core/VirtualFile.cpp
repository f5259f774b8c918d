/*
 * Wraps one PhysicsFS handle, opened for reading or writing a file of the search path, plus a heap
 * buffer that ReadAll fills and the destructor frees. Both constructors initialise the file system
 * before anything else. Opening for reading goes through GetFileType first, so only regular files
 * reach PHYSFS_openRead. Reads and writes pass through VirtualFileSystem, which turns byte counts
 * into object counts, and the methods here fit those into an int. ReadWhole reads a file;
 * WhyUnread can be called afterwards to say why it gave nothing.
 */
#include "core/VirtualFile.h"

#include "core/VirtualFileSystem.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <physfs.h>
#include <string>
#include <unistd.h>

namespace {

// Why the file system could not open a file it holds, as ": reason", or
// nothing when no reason is known. The system's own reason where a folder on
// disk holds the file: the file system's code may come from a later entry of
// the search path that has no such file.
std::string WhyNotOpened(const std::string& fileName, PHYSFS_ErrorCode code)
{
    // Only a folder mounted at the root yields a disk path; for anything else the file system's
    // code is all there is.
    const std::string path = VirtualFileSystem::PathOnDisk(fileName);
    if (!path.empty()) {
        // O_NONBLOCK keeps a named pipe from blocking this probe and O_NOFOLLOW makes a link fail
        // instead of being followed; the descriptor exists only to learn errno and is closed at
        // once.
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return std::string(": ") + std::strerror(errno);
        close(fd);
    }
    // PHYSFS_ERR_OK means no reason was recorded, so nothing is appended.
    return code == PHYSFS_ERR_OK ? std::string() : std::string(": ") + PHYSFS_getErrorByCode(code);
}

} // namespace

VirtualFile::VirtualFile() : mMode(ModeNone), mHandle(nullptr), mBuffer(nullptr)
{
    VirtualFileSystem::Init();
}

VirtualFile::VirtualFile(const std::string& fileName, int mode)
    : mMode(ModeNone), mHandle(nullptr), mBuffer(nullptr)
{
    VirtualFileSystem::Init();
    if (mode == ModeRead)
        OpenRead(fileName);
    else if (mode == ModeWrite)
        OpenWrite(fileName);
}

VirtualFile::~VirtualFile()
{
    ReleaseBuffer();
    Close();
}

bool VirtualFile::OpenRead(const std::string& fileName)
{
    // Any earlier handle is closed first; the mode becomes ModeRead even when the open then fails,
    // and GetMode reports that.
    Close();
    mMode = ModeRead;
    // Checking the type first means PHYSFS_openRead never sees a folder, link or pipe.
    if (VirtualFileSystem::GetFileType(fileName) != VirtualFileSystem::FileRegular)
        return false;
    mHandle = PHYSFS_openRead(fileName.c_str());
    return mHandle != nullptr;
}

bool VirtualFile::ReadWhole(const std::string& fileName, std::string& bytes)
{
    bytes.clear();
    VirtualFile file;
    if (!file.OpenRead(fileName))
        return false;
    const int length = file.GetLength();
    // A length of -1 (unknown or over 2 GiB) or 0 ends here, with bytes still empty.
    if (length <= 0)
        return false;
    bytes.resize(static_cast<std::size_t>(length));
    const int count = file.Read(&bytes[0], 1, static_cast<unsigned int>(length));
    // Shrinks to what was really read: a 100-byte file that yields 60 bytes leaves 60.
    bytes.resize(static_cast<std::size_t>(count));
    return count > 0;
}

std::string VirtualFile::WhyUnread(const std::string& fileName)
{
    switch (VirtualFileSystem::GetFileType(fileName)) {
    case VirtualFileSystem::FileMissing: return "not found";
    case VirtualFileSystem::FileSymbolicLink: return "is a symbolic link, which is not followed";
    case VirtualFileSystem::FileRegular: break;
    default: return "is not a regular file";
    }
    // Reading the code clears it: what is set after the open is the open's.
    PHYSFS_getLastErrorCode();
    VirtualFile file;
    if (!file.OpenRead(fileName))
        return "cannot be read" + WhyNotOpened(fileName, PHYSFS_getLastErrorCode());
    // Taken raw rather than through GetLength, so a file over INT_MAX is told apart from one whose
    // length is unknown.
    const PHYSFS_sint64 length = PHYSFS_fileLength(file.mHandle);
    if (length == 0)
        return "is empty";
    if (length > INT_MAX)
        return "is 2 GiB or larger, too large to read";
    // Reached when the open worked but the length is unknown or the read itself gave nothing.
    return "could not be read";
}

bool VirtualFile::OpenWrite(const std::string& fileName)
{
    Close();
    mMode = ModeWrite;
    // No type check as for reads: the file is created or truncated under the write folder.
    mHandle = PHYSFS_openWrite(fileName.c_str());
    return mHandle != nullptr;
}

bool VirtualFile::IsOpen() const
{
    return mHandle != nullptr;
}

int VirtualFile::GetMode() const
{
    return mMode;
}

int VirtualFile::GetLength() const
{
    if (!mHandle)
        return 0;
    const PHYSFS_sint64 length = PHYSFS_fileLength(mHandle);
    // Callers treat anything not positive as nothing to read.
    if (length < 0 || length > INT_MAX)
        return -1;
    return static_cast<int>(length);
}

int VirtualFile::ReadAll()
{
    ReleaseBuffer();
    const int length = GetLength();
    // Checked after the release, so a call that fails leaves no earlier buffer behind.
    if (length <= 0 || mMode != ModeRead || !mHandle)
        return 0;
    // One byte more for a NUL, so text readers cannot run past the data.
    char* buffer = new char[static_cast<std::size_t>(length) + 1];
    // Reads from the current position, so after a Seek the count can fall short of the length; the
    // NUL goes right after what was read.
    const std::int64_t count =
        VirtualFileSystem::Read(mHandle, buffer, 1, static_cast<unsigned int>(length));
    if (count <= 0) {
        delete[] buffer;
        return 0;
    }
    buffer[count] = '\0';
    // The object owns the buffer from here; ReleaseBuffer frees it on the next ReadAll or in the
    // destructor.
    mBuffer = buffer;
    return static_cast<int>(count);
}

const char* VirtualFile::GetBuffer() const
{
    return mBuffer;
}

int VirtualFile::Read(void* buffer, unsigned int size, unsigned int count)
{
    // A null handle gives 0 from VirtualFileSystem::Read, so no open check is needed here.
    const std::int64_t objects = VirtualFileSystem::Read(mHandle, buffer, size, count);
    if (objects <= 0)
        return 0;
    // A -1 failure becomes 0; a count above INT_MAX is clamped to it.
    return objects > INT_MAX ? INT_MAX : static_cast<int>(objects);
}

int VirtualFile::Write(const void* buffer, unsigned int size, unsigned int count)
{
    const std::int64_t objects = VirtualFileSystem::Write(mHandle, buffer, size, count);
    if (objects <= 0)
        return 0;
    return objects > INT_MAX ? INT_MAX : static_cast<int>(objects);
}

bool VirtualFile::Seek(int position)
{
    // A negative position would be a huge unsigned offset, which fails anyway.
    if (!mHandle || position < 0)
        return false;
    return PHYSFS_seek(mHandle, static_cast<PHYSFS_uint64>(position)) != 0;
}

int VirtualFile::Tell() const
{
    if (!mHandle)
        return -1;
    const PHYSFS_sint64 position = PHYSFS_tell(mHandle);
    if (position < 0 || position > INT_MAX)
        return -1;
    return static_cast<int>(position);
}

void VirtualFile::Close()
{
    if (mHandle)
        PHYSFS_close(mHandle);
    // Reset either way, so Close can run twice, as OpenRead and the destructor may both call it.
    mHandle = nullptr;
}

void VirtualFile::ReleaseBuffer()
{
    // delete[] of null does nothing, so this also runs before any ReadAll.
    delete[] mBuffer;
    mBuffer = nullptr;
}
