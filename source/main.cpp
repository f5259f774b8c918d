// The game program. Built twice: Tarnhal (release) and TarnhalD (debug,
// TARNHAL_DEBUG).

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Application.h"

namespace {

// 0 after a normal quit, 1 when start-up failed (after its message). The
// window starts SDL and shuts it down.
int RunGame(int argc, char** argv)
{
    Application application;
    if (!application.Start(argc, argv))
        return 1;
    application.Run();
    return 0;
}

#ifndef TARNHAL_DEBUG
// The release build writes its output to files, removed at exit when empty.
void RemoveIfEmpty(const char* fileName)
{
    struct stat info;
    if (stat(fileName, &info) == 0 && info.st_size == 0)
        std::remove(fileName);
}

// Sends the stream's descriptor to a new file of that name. False, leaving
// the stream where it was (the terminal), when the file cannot be made, as
// in a folder the player may not write, or when the name is taken by anything
// but a regular file: a link is not followed (its target stays as it was) and
// a FIFO is not waited on (the start would hang until a reader came).
bool RedirectTo(const char* fileName, std::FILE* stream)
{
    const int fd = open(fileName, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat info;
    const int flags = fcntl(fd, F_GETFL);
    const bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flags >= 0 &&
                        ftruncate(fd, 0) == 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    const bool moved = usable && dup2(fd, fileno(stream)) >= 0;
    close(fd);
    return moved;
}
#endif

}

int main(int argc, char** argv)
{
#ifdef TARNHAL_DEBUG
    return RunGame(argc, argv);
#else
    const bool toStdout = RedirectTo("stdout.txt", stdout);
    const bool toStderr = RedirectTo("stderr.txt", stderr);
    const int status = RunGame(argc, argv);
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    if (toStdout)
        RemoveIfEmpty("stdout.txt");
    if (toStderr)
        RemoveIfEmpty("stderr.txt");
    return status;
#endif
}
