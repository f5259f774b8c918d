/*
 * Blends two bone poses: rotations spherically, translations linearly, both weighted towards this
 * pose.
 */
#include "render/BonePose.h"

BonePose BonePose::Blend(const BonePose& other, float weight) const
{
    BonePose result;
    result.rotation = KQuaternion::Slerp(1.0f - weight, rotation, other.rotation, false);
    result.translation = translation * weight + other.translation * (1.0f - weight);
    return result;
}
