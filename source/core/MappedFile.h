#ifndef TARNHAL_CORE_MAPPEDFILE_H
#define TARNHAL_CORE_MAPPEDFILE_H

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a data file named as the virtual file system names it, for a
// reader that only looks at them once. A file that lies in a folder of the
// search path is mapped, not copied; one in an archive is read whole. Only a
// regular, non-empty file opens: a FIFO or a device is never waited on.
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

    const char* mData = nullptr;
    std::size_t mSize = 0;
    void* mMapping = nullptr;
    std::string mCopy;
};

#endif
