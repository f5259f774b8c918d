#pragma once

#include <string>
#include <sys/resource.h>

// A fresh, empty scratch folder for the running test, named after it.
std::string ScratchFolder();

// The whole content of a file; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// Writes `text` as the whole content of a file; false when it cannot.
bool WriteFile(const std::string& path, const std::string& text);

// Changes the current folder for one scope and changes back at its end.
class ScopedFolder
{
public:
    explicit ScopedFolder(const std::string& folder);
    ~ScopedFolder();

private:
    std::string mPrevious;
};

// Lowers the largest file size the process may write for one scope, so that
// writes past it fail as they would on a full disk.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();

private:
    rlimit mOld;
    void (*mOldHandler)(int);
};
