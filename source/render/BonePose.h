#ifndef TARNHAL_RENDER_BONEPOSE_H
#define TARNHAL_RENDER_BONEPOSE_H

#include "math/kquaternion.h"
#include "math/kvector3.h"

// A rigid transform of a bone: a rotation followed by a translation, in scene
// units. Starts as the identity.
struct BonePose
{
    KQuaternion rotation = KQuaternion::IDENTITY;
    KVector3 translation = KVector3(0.0f, 0.0f, 0.0f);

    // This pose weighted by `weight` over `other` by (1 - weight): weight 1
    // gives this pose. The rotation is the spherical blend from this one
    // towards other's, without taking the shorter way round.
    BonePose Blend(const BonePose& other, float weight) const;
};

#endif
