// The launcher's file backend: plain C files relative to the working folder.
#ifdef TARNHAL_CFO_PLAIN_FILES

#include "core/CfoDocument.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

bool CfoDocument::Load(const std::string& fileName)
{
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    const int descriptor = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        close(descriptor);
        return false;
    }
    std::FILE* file = fdopen(descriptor, "r");
    if (!file) {
        close(descriptor);
        return false;
    }
    std::string text;
    char piece[2048];
    while (std::fgets(piece, sizeof(piece), file))
        text.append(piece, std::strlen(piece));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && ParseText(std::move(text), fileName);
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
