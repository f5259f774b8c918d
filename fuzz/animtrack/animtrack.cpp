// Feeds arbitrary text to the animation track reader through the CFO parser,
// then samples every track and asks the clock: frames never negative, no
// read outside the key lists, no NaN frame from an empty file.
#include "core/CfoDocument.h"
#include "render/Animation.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CfoDocument document;
    document.Parse(std::string(reinterpret_cast<const char*>(data), size));
    TrackFile file;
    ReadTrackFile(document, file);
    if (file.frameCount < 0)
        std::abort();
    Animation animation;
    animation.Read(file);
    animation.speed = 5.0f;
    animation.time = 9.0f;
    if (std::isnan(animation.GetFrame()))
        std::abort();
    float sum = 0.0f;
    for (const KeyframeTrack& track : animation.GetTracks()) {
        for (float t = -1.0f;
             t <= static_cast<float>(animation.GetFrameCount()) + 1.0f && t < 64.0f; t += 0.5f) {
            sum += track.SamplePosition(t).position.x;
            sum += track.SampleRotation(t).rotation.w;
        }
    }
    return sum == -12345.0f ? -1 : 0;
}
