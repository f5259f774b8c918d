#ifndef TARNHAL_BENCH_BENCHSUPPORT_H
#define TARNHAL_BENCH_BENCHSUPPORT_H

// What the benchmarks that run the game share: a scratch folder that goes
// with the program, a quiet standard output, and the game's window with its
// GL limits, shader context and sound started as the game starts them.
#include "core/CfoNode.h"
#include "gl/GLEntryPoints.h"
#include "gl/Window.h"
#include "render/CgRuntime.h"
#include "resources/Sound.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

inline std::vector<std::string>& ScratchFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

inline void RemoveScratchFolders()
{
    for (const std::string& folder : ScratchFolders())
        if (std::system(("rm -rf '" + folder + "'").c_str()) != 0)
            std::cerr << "benchmark: could not remove " << folder << std::endl;
}

// A new folder "/tmp/tarnhal_bench_<name>_XXXXXX", removed with everything in
// it when the program ends; empty when it cannot be made.
inline std::string MakeScratchFolder(const std::string& name)
{
    std::string pattern = "/tmp/tarnhal_bench_" + name + "_XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return std::string();
    if (ScratchFolders().empty())
        std::atexit(RemoveScratchFolders);
    ScratchFolders().push_back(pattern);
    return pattern;
}

// Standard output swapped for a string while the game prints its progress.
class QuietOutput
{
public:
    QuietOutput() : mPrevious(std::cout.rdbuf(mSink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(mPrevious); }

private:
    std::ostringstream mSink;
    std::streambuf* mPrevious;
};

// An 800 x 600 game window, the GL limits stored and the shader context and
// sound started; null, with a line naming `who`, when there is no display.
inline Window* OpenGameWindow(const char* who)
{
    std::unique_ptr<Window> opened(new Window());
    CfoNode node("Window", "", nullptr);
    node.CreateChild("width", "800");
    node.CreateChild("height", "600");
    if (!opened->Init(&node)) {
        std::cerr << who << ": no GL window (no display?)" << std::endl;
        return nullptr;
    }
    StoreTextureLimits();
    StoreElementLimits();
    InitCg("arbvp1", "arbfp1");
    StartSound();
    return opened.release();
}

} // namespace bench

#endif
