#ifndef TARNHAL_RENDER_KEYFRAMETRACK_H
#define TARNHAL_RENDER_KEYFRAMETRACK_H

#include <string>
#include <vector>

#include "render/AnimationTrackFile.h"

// One named track of a keyframe animation, sampled on its own. Keys stay in
// the order of the file, so a file must list them by ascending frame; frames
// outside an interval of two neighbouring keys sample the neutral value
// rather than holding the end keys.
class KeyframeTrack
{
public:
    KeyframeTrack() = default;
    explicit KeyframeTrack(TrackRecord record);

    // The position between the two keys around frame t (linear), or the zero
    // vector with fewer than two keys or outside them. The record's frame is
    // t truncated.
    PositionKey SamplePosition(float t) const;
    // The same for rotations, spherical along the shorter path; the identity
    // outside the keys.
    RotationKey SampleRotation(float t) const;

    int id = 0; // no loader sets it; FindTrack by id compares it
    std::string name;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
};

#endif
