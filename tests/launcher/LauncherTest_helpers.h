#pragma once

#include <string>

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
