// The game's file backend: files of the virtual file system.
#ifndef TARNHAL_CFO_PLAIN_FILES

#include "core/CfoDocument.h"

#include "core/VirtualFile.h"

#include <cstdio>
#include <string>

bool CfoDocument::Load(const std::string& fileName)
{
    VirtualFile file(fileName, VirtualFile::ModeRead);
    const int count = file.ReadAll();
    if (count <= 0) {
        std::printf("CFO Document '%s' not found\n", fileName.c_str());
        return false;
    }
    // The file may hold NUL bytes; they are part of the text.
    return Parse(std::string(file.GetBuffer(), static_cast<std::size_t>(count)));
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
