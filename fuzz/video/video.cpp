// Plays arbitrary bytes as a video file into textures in memory: opening and
// decoding must neither crash, leak nor hang, and every upload must fit the
// texture it goes to.
#include "../../tests/render/FakeVideoSink.h"

#include "core/VirtualFileSystem.h"
#include "render/VideoStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A scratch folder of this process on the virtual file system. It exists only
// while an input is being opened, so no run, not even one that crashes while
// decoding, leaves it behind.
const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        const std::string path = "/tmp/tarnhal_fuzz_video_" + std::to_string(getpid());
        mkdir(path.c_str(), 0700);
        VirtualFileSystem::AddToSearchPath(path);
        // Refused frames print a line each time.
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            std::perror("stdout");
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = ScratchFolder();
    const std::string clip = folder + "/clip.m1v";
    mkdir(folder.c_str(), 0700);
    std::FILE* file = std::fopen(clip.c_str(), "wb");
    if (file == nullptr) {
        rmdir(folder.c_str());
        return 0;
    }
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    FakeVideoSink sink;
    // A generous texture limit: the stream's own bounds must stop large frames.
    sink.maxSide = 16384;
    {
        VideoStream stream(&sink);
        const bool opened = stream.Open("clip.m1v", 3);
        // The stream reads through the handle it opened.
        unlink(clip.c_str());
        rmdir(folder.c_str());
        if (opened) {
            // A fast game, then a slow one that forces rebuffering.
            float now = 0.0f;
            for (int i = 0; i < 3000 && stream.GetState() != VideoStream::StateEnded; ++i) {
                now += i % 3 == 0 ? 0.09f : 0.002f;
                stream.Update(now);
            }
        }
    }
    if (sink.badUploads != 0 || !sink.textures.empty())
        std::abort();
    return 0;
}
