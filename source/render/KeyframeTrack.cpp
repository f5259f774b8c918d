/*
 * Samples a track's position and rotation keys at frame t. FindInterval scans for the neighbouring
 * pair of keys around t, and each sample method blends that pair, falling back to the zero vector
 * or the identity rotation when no pair encloses t.
 */
#include "render/KeyframeTrack.h"

#include <utility>

namespace {

// The first i with key i's frame <= t < key i+1's frame, and alpha in that
// interval; false when t lies in no interval.
template <class Key>
bool FindInterval(const std::vector<Key>& keys, float t, size_t& i, float& alpha)
{
    // At least two keys are needed to form an interval.
    if (keys.size() < 2)
        return false;
    // A linear scan that returns the first match. Intervals are half-open, so with keys at 0 and
    // 10, t = 10 is outside and samples the neutral value.
    for (i = 0; i + 1 < keys.size(); ++i) {
        const float from = static_cast<float>(keys[i].frame);
        const float to = static_cast<float>(keys[i + 1].frame);
        if (from <= t && t < to) {
            const float span = to - from != 0.0f ? to - from : 1.0f;
            // For example, keys at frames 10 and 20 with t = 15 give alpha 0.5.
            alpha = (t - from) / span;
            return true;
        }
    }
    return false;
}

}

KeyframeTrack::KeyframeTrack(TrackRecord record)
    : name(std::move(record.name)), positionKeys(std::move(record.positionKeys)),
      rotationKeys(std::move(record.rotationKeys))
{}

PositionKey KeyframeTrack::SamplePosition(float t) const
{
    PositionKey result;
    // The conversion truncates toward zero, e.g. 3.7 → 3 and −0.5 → 0.
    result.frame = static_cast<int>(t);
    result.position = KVector3(0.0f, 0.0f, 0.0f);
    size_t i = 0;
    float alpha = 0.0f;
    if (FindInterval(positionKeys, t, i, alpha))
        result.position =
            positionKeys[i + 1].position * alpha + positionKeys[i].position * (1.0f - alpha);
    return result;
}

RotationKey KeyframeTrack::SampleRotation(float t) const
{
    RotationKey result;
    result.frame = static_cast<int>(t);
    result.rotation = KQuaternion::IDENTITY;
    size_t i = 0;
    float alpha = 0.0f;
    if (FindInterval(rotationKeys, t, i, alpha))
        result.rotation =
            KQuaternion::Slerp(alpha, rotationKeys[i].rotation, rotationKeys[i + 1].rotation, true);
    return result;
}
