/*
 * Loads track files into an Animation and turns its clock into a frame number.
 */
#include "render/Animation.h"

#include <cmath>
#include <iostream>

bool Animation::Load(const std::string& fileName)
{
    TrackFile file;
    if (!LoadTrackFile(fileName, file)) {
        std::cout << "Animation file not found '" << fileName << "'" << std::endl;
        return false;
    }
    Read(std::move(file));
    return true;
}

void Animation::Read(TrackFile file)
{
    // Files add up: the larger frame count wins and tracks are appended, so FindTrack finds the
    // earlier file's track for a repeated id or name.
    frameCount = file.frameCount > frameCount ? file.frameCount : frameCount;
    for (TrackRecord& record : file.tracks)
        tracks.emplace_back(std::move(record));
}

float Animation::GetFrame() const
{
    const float frame = (time - startTime) * speed;
    if (frameCount <= 0)
        return 0.0f;
    const float count = static_cast<float>(frameCount);
    // Example: 100 frames at speed 30, 4 s after start, gives 120; looped it wraps to 20,
    // otherwise it holds at 100.
    if (frame > count)
        return looped ? frame - std::floor(frame / count) * count : count;
    return frame;
}

const KeyframeTrack* Animation::FindTrack(int id) const
{
    for (const KeyframeTrack& track : tracks)
        if (track.id == id)
            return &track;
    return nullptr;
}

const KeyframeTrack* Animation::FindTrack(const std::string& name) const
{
    for (const KeyframeTrack& track : tracks)
        if (track.name == name)
            return &track;
    return nullptr;
}
