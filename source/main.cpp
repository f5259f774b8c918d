// The game program. Built twice: Tarnhal (release) and TarnhalD (debug,
// TARNHAL_DEBUG).

#include <cstdio>
#include <iostream>

#include <sys/stat.h>

#include "core/Application.h"

namespace {

// The release build writes its output to files, removed at exit when empty.
void RemoveIfEmpty(const char* fileName)
{
    struct stat info;
    if (stat(fileName, &info) == 0 && info.st_size == 0)
        std::remove(fileName);
}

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

}

int main(int argc, char** argv)
{
#ifdef TARNHAL_DEBUG
    return RunGame(argc, argv);
#else
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    const int status = RunGame(argc, argv);
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    RemoveIfEmpty("stdout.txt");
    RemoveIfEmpty("stderr.txt");
    return status;
#endif
}
