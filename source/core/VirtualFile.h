#ifndef TARNHAL_CORE_VIRTUALFILE_H
#define TARNHAL_CORE_VIRTUALFILE_H

#include <string>

struct PHYSFS_File;

// A file of the virtual file system, named relative to its search path with
// forward slashes ("system/white.dds"). It owns its handle and the buffer of
// ReadAll; both are released when it is destroyed. Nothing here prints: the
// callers report their own failures.
class VirtualFile
{
public:
    enum Mode
    {
        ModeNone = 0,
        ModeRead = 1,
        ModeWrite = 2
    };

    // A closed file. Construction initialises the file system when that has
    // not happened yet.
    VirtualFile();
    // Opens for reading (ModeRead) or writing (ModeWrite); any other mode
    // leaves the file closed. Whether the open worked shows in IsOpen.
    VirtualFile(const std::string& fileName, int mode);
    virtual ~VirtualFile();

    // Reads the whole named file into `bytes`, replacing what they held. False,
    // with `bytes` empty, when the file cannot be opened for reading, is empty
    // or cannot be read. Loaders read their files through this.
    static bool ReadWhole(const std::string& fileName, std::string& bytes);
    // Why ReadWhole gave nothing, for the caller's one line: "not found", "is
    // empty", "cannot be read: " and the file system's reason, ...
    static std::string WhyUnread(const std::string& fileName);

    VirtualFile(const VirtualFile&) = delete;
    VirtualFile& operator=(const VirtualFile&) = delete;

    // True when the file exists, is a regular file and was opened. Anything
    // else (a folder, a named pipe, a symbolic link) is refused before the
    // open, which could block for ever on a pipe. Opening again first closes
    // what this object had open.
    virtual bool OpenRead(const std::string& fileName);
    // True when the file was opened (created or truncated) under the write
    // folder; the game sets none, so there it fails.
    virtual bool OpenWrite(const std::string& fileName);

    bool IsOpen() const;
    int GetMode() const;
    // Length in bytes; 0 with no open file, -1 when unknown or beyond 2 GiB.
    int GetLength() const;
    // Reads the file from the current position into the file's own buffer,
    // replacing an earlier one, and returns the byte count. 0 (and no buffer)
    // when the file is not open for reading, is empty or cannot be read.
    int ReadAll();
    // The data of the last ReadAll, followed by one NUL byte; null before.
    const char* GetBuffer() const;
    // Objects of `size` bytes read or written; 0 on error or with no open file.
    int Read(void* buffer, unsigned int size, unsigned int count);
    int Write(const void* buffer, unsigned int size, unsigned int count);
    // Absolute byte position. Seek is false on failure; Tell is -1 then.
    bool Seek(int position);
    int Tell() const;

private:
    void Close();
    void ReleaseBuffer();

    int mMode;
    PHYSFS_File* mHandle;
    char* mBuffer;
};

#endif
