#include "AtomicTextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

AtomicTextFile::AtomicTextFile(const std::string& path) : mPath(path) {}

bool AtomicTextFile::Fail(const std::string& temporary, int code, std::string* error) const
{
    if (!temporary.empty())
        unlink(temporary.c_str());
    if (error != nullptr)
        *error = "Could not save '" + mPath + "': " + std::strerror(code);
    return false;
}

// The file a link points to, so that saving through a link replaces the linked
// file and keeps the link; the path itself when it is no link or cannot be
// resolved (a new file).
static std::string ResolvedTarget(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool AtomicTextFile::Write(const std::string& text, std::string* error) const
{
    const std::string target = ResolvedTarget(mPath);
    std::string temporary = target + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return Fail("", errno, error);

    // mkstemp makes the file private; the replacement keeps the old file's
    // permissions, or gets the usual ones for a new file.
    struct stat old;
    mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (fchmod(descriptor, mode) != 0) {
        int code = errno;
        close(descriptor);
        return Fail(temporary, code, error);
    }

    FILE* file = fdopen(descriptor, "w");
    if (file == nullptr) {
        int code = errno;
        close(descriptor);
        return Fail(temporary, code, error);
    }

    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                   std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    int code = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        code = errno;
    }
    if (!written)
        return Fail(temporary, code != 0 ? code : EIO, error);

    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return Fail(temporary, errno, error);
    return true;
}
