// The launcher's file backend: plain C files relative to the working folder.
#ifdef TARNHAL_CFO_PLAIN_FILES

#include "core/CfoDocument.h"

#include <cstdio>
#include <cstring>

bool CfoDocument::Load(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "r");
    if (!file)
        return false;
    const bool empty = std::fseek(file, 0, SEEK_END) != 0 || std::ftell(file) <= 0;
    if (empty) {
        std::fclose(file);
        return false;
    }
    std::rewind(file);
    std::string text;
    char piece[2048];
    while (std::fgets(piece, sizeof(piece), file))
        text.append(piece, std::strlen(piece));
    // A folder opens and seeks like a file but cannot be read.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && Parse(text);
}

bool CfoDocument::Save(const std::string& fileName) const
{
    std::FILE* file = std::fopen(fileName.c_str(), "w");
    if (!file)
        return false;
    std::string text;
    Serialize(text);
    const bool written = std::fputs(text.c_str(), file) >= 0;
    // Data still buffered is only known to be on disk once the close succeeds.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

#endif
