// The game's file backend: files of the virtual file system.
#ifndef TARNHAL_CFO_PLAIN_FILES

#include "core/CfoDocument.h"

#include "core/VirtualFile.h"

#include <cstdio>
#include <string>
#include <utility>

bool CfoDocument::Load(const std::string& fileName)
{
    std::string text;
    if (!VirtualFile::ReadWhole(fileName, text)) {
        std::printf("CFO Document '%s' %s\n", fileName.c_str(),
                    VirtualFile::WhyUnread(fileName).c_str());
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
