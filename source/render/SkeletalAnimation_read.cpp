/*
 * Converts the records of the shared track-file reader into AnimationTrack entries and appends
 * them to the animation.
 */
#include "render/SkeletalAnimation.h"

#include "render/AnimationTrackFile.h"

#include <algorithm>
#include <utility>

// The shared reader drops key-less tracks and keys with a negative frame.
void SkeletalAnimation::Read(const CfoNode& document)
{
    TrackFile file;
    ReadTrackFile(document, file);
    // max keeps the larger frame count across reads; a new animation starts at 0.
    mFrameCount = std::max(mFrameCount, file.frameCount);
    for (TrackRecord& record : file.tracks) {
        AnimationTrack track;
        track.name = std::move(record.name);
        track.positionKeys = std::move(record.positionKeys);
        track.rotationKeys = std::move(record.rotationKeys);
        // A stable sort keeps keys with equal frames in file order; position keys stay in the
        // order read.
        std::stable_sort(
            track.rotationKeys.begin(), track.rotationKeys.end(),
            [](const RotationKey& a, const RotationKey& b) { return a.frame < b.frame; });
        mTracks.push_back(std::move(track));
    }
}
