// The game's file backend: files of the virtual file system.
#ifndef TARNHAL_CFO_PLAIN_FILES

#include "core/CfoDocument.h"

#include "core/VirtualFile.h"
#include "core/VirtualFileSystem.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {
// Why a file gave no text, for the one line that says so.
const char* WhyUnread(const std::string& fileName)
{
    switch (VirtualFileSystem::GetFileType(fileName)) {
    case VirtualFileSystem::FileMissing: return "not found";
    case VirtualFileSystem::FileSymbolicLink: return "is a symbolic link, which is not followed";
    case VirtualFileSystem::FileRegular: break;
    default: return "is not a regular file";
    }
    VirtualFile file(fileName, VirtualFile::ModeRead);
    return file.GetLength() == 0 ? "is empty" : "could not be read";
}
}

bool CfoDocument::Load(const std::string& fileName)
{
    std::string text;
    if (!VirtualFile::ReadWhole(fileName, text)) {
        std::printf("CFO Document '%s' %s\n", fileName.c_str(), WhyUnread(fileName));
        return false;
    }
    // The file may hold NUL bytes; they are part of the text.
    return ParseText(std::move(text), fileName);
}

bool CfoDocument::Save(const std::string& fileName) const
{
    VirtualFile file(fileName, VirtualFile::ModeWrite);
    std::string text;
    Serialize(text);
    if (text.empty())
        return file.IsOpen();
    if (text.size() > 0xffffffffu)
        return false;
    return file.Write(text.data(), static_cast<unsigned int>(text.size()), 1) == 1;
}

#endif
