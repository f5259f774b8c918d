/*
 * Looks up and samples a bone track's rotation keys by frame, with one binary search shared by
 * rotation and position keys.
 */
#include "render/AnimationTrack.h"

namespace {

// Last index whose key frame is at or before `frame`, or -1.
template <class Key>
int FindKey(const std::vector<Key>& keys, float frame)
{
    // Upper-bound search: low ends at the first key after frame. Keys at 0, 10 and 20 with frame
    // 15 end with low 2 and return 1; frame -1 returns -1.
    int low = 0;
    int high = static_cast<int>(keys.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (static_cast<float>(keys[middle].frame) <= frame)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

} // namespace

int AnimationTrack::FindRotationKey(float frame) const
{
    return FindKey(rotationKeys, frame);
}

int AnimationTrack::FindPositionKey(float frame) const
{
    return FindKey(positionKeys, frame);
}

RotationKey AnimationTrack::SampleRotation(float frame) const
{
    RotationKey result;
    result.frame = static_cast<int>(frame);
    if (rotationKeys.size() < 2)
        return result;
    const int i = FindRotationKey(frame);
    if (i < 0)
        return result;
    if (i + 1 == static_cast<int>(rotationKeys.size())) {
        result.rotation = rotationKeys[i].rotation;
        return result;
    }
    const RotationKey& from = rotationKeys[i];
    const RotationKey& to = rotationKeys[i + 1];
    // Two keys on the same frame would divide by zero; a span of 1 keeps alpha finite.
    int span = to.frame - from.frame;
    if (span == 0)
        span = 1;
    // Keys at 10 and 20 with frame 15 give alpha 0.5; between two keys alpha stays in 0..1.
    const float alpha = (frame - static_cast<float>(from.frame)) / static_cast<float>(span);
    // No hemisphere check: keys of one track are written on the same side.
    result.rotation = KQuaternion::Nlerp(alpha, from.rotation, to.rotation);
    return result;
}
