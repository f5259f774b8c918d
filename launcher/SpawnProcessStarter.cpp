/*
 * Starts a program as a child process with posix_spawn and does not wait for it. The path is first
 * made absolute from the current folder, and a failure is reported as one line holding the
 * system's error message.
 */
#include "SpawnProcessStarter.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

namespace {

// The program's path as seen from the launcher's folder, made absolute.
bool AbsolutePath(const std::string& path, std::string* absolute)
{
    if (!path.empty() && path[0] == '/') {
        *absolute = path;
        return true;
    }
    // getcwd fails when the working folder does not fit PATH_MAX, and errno then says why.
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof(folder)) == nullptr)
        return false;
    *absolute = std::string(folder) + "/" + path;
    return true;
}

void SetError(std::string* error, const std::string& program, int code)
{
    if (error != nullptr)
        *error = "Could not start '" + program + "': " + std::strerror(code);
}

}

bool SpawnProcessStarter::Start(const std::string& program, const std::string& folder,
                                std::string* error)
{
    std::string path;
    if (!AbsolutePath(program, &path)) {
        SetError(error, program, errno);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Like posix_spawn, this call returns an error number instead of setting errno, so `result`
    // can go straight to SetError.
    int result = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (result == 0) {
        // The child gets its absolute path as its only argument.
        char* argv[] = {path.data(), nullptr};
        pid_t child = 0;
        result = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
    }
    // Destroyed on both paths, whether or not the spawn went ahead.
    posix_spawn_file_actions_destroy(&actions);

    if (result != 0) {
        SetError(error, program, result);
        return false;
    }
    return true;
}
