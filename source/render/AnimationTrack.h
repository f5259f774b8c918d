#ifndef TARNHAL_RENDER_ANIMATIONTRACK_H
#define TARNHAL_RENDER_ANIMATIONTRACK_H

#include "render/AnimationTrackFile.h"

#include <string>
#include <vector>

// The keys of one bone in a skeletal animation, found by the bone's name.
// A rotation key is the inverse of the bone's local rotation at its frame.
// Rotation keys are sorted by frame; position keys keep the file's order and
// nothing samples them.
struct AnimationTrack
{
    int bone = 0; // the model's bone index once bound, -1 when it has none
    std::string name;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;

    // Index of the last rotation (position) key at or before `frame`, -1 when
    // `frame` lies before the first key. Binary search over increasing frames.
    int FindRotationKey(float frame) const;
    int FindPositionKey(float frame) const;

    // The rotation at `frame` (the frame truncated in the result): identity
    // with fewer than two keys or before the first, the last key held after
    // it, otherwise the normalised linear blend of the two keys around it.
    RotationKey SampleRotation(float frame) const;
};

#endif
