#ifndef TARNHAL_CORE_MAPPEDFILE_H
#define TARNHAL_CORE_MAPPEDFILE_H

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a data file named as the virtual file system names it, for a
// reader that only looks at them once: the bytes VirtualFile would read. A
// file that lies in a folder mounted at the root of the search path is
// mapped, not copied; any other (in an archive, below a mount point) is read
// whole. Only a regular, non-empty file of at most 2 GiB - 1 bytes opens: a
// FIFO or a device is never waited on.
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False, printing nothing, when the file cannot be found, opened or read,
    // or is empty; the view is then empty.
    bool Open(const std::string& fileName);
    // Valid until the object goes or opens another file.
    std::string_view View() const { return std::string_view(mData, mSize); }

private:
    void Close();
    // Maps the file at `path` on disk; false, with nothing held, when it
    // cannot be opened or is not a regular file of a readable size.
    bool Map(const std::string& path);

    const char* mData = nullptr;
    std::size_t mSize = 0;
    void* mMapping = nullptr;
    std::string mCopy;
};

#endif
