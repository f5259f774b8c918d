#include "AtomicTextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Between the file's name and the six characters that mkstemp fills in.
const char kTemporaryInfix[] = ".saving-";
const size_t kUniqueLength = 6;

bool IsUniqueCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True for "<fileName>.saving-" and six letters or digits.
bool IsTemporaryName(const std::string& name, const std::string& fileName)
{
    const std::string prefix = fileName + kTemporaryInfix;
    if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!IsUniqueCharacter(name[i]))
            return false;
    }
    return true;
}

// 0 when the user may write the existing file at `path`, else the reason's
// error code. The superuser passes every write check of the system, so for it
// the owner's write bit decides: a file made read-only to keep its settings
// stays as it is, whoever owns it.
int WriteRefusal(const std::string& path, const struct stat& info)
{
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (geteuid() != 0)
        return 0;
    return (info.st_mode & S_IWUSR) != 0 ? 0 : EACCES;
}

}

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
    // The rename would replace a file that the user may not write.
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists) {
        const int refusal = WriteRefusal(target, old);
        if (refusal != 0)
            return Fail("", refusal, error);
    }

    std::string temporary = target + kTemporaryInfix + std::string(kUniqueLength, 'X');
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return Fail("", errno, error);

    // mkstemp makes the file private; the replacement keeps the old file's
    // permissions, or gets the usual ones for a new file.
    mode_t mode = exists ? (old.st_mode & 07777) : 0644;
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

int AtomicTextFile::RemoveLeftovers() const
{
    // The temporary files lie beside the file that Write replaces.
    const std::string target = ResolvedTarget(mPath);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? target : target.substr(slash + 1);

    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name, fileName))
            continue;
        const std::string path = slash == std::string::npos ? name : folder + name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}
