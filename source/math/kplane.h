#ifndef TARNHAL_MATH_KPLANE_H
#define TARNHAL_MATH_KPLANE_H

#include "math/kvector3.h"

// The plane normal · p + d = 0. The normal need not be unit length; the
// signed distance is then scaled by its length.
class KPlane
{
public:
    enum Side
    {
        NO_SIDE = 0,
        POSITIVE_SIDE = 1,
        NEGATIVE_SIDE = 2
    };

    // The zero plane: normal (0, 0, 0), d = 0.
    KPlane() : normal(KVector3::ZERO), d(0.0f) {}
    // Through kPoint with the given normal.
    KPlane(const KVector3& kNormal, const KVector3& kPoint);
    // normal · p = fConstant, i.e. d = −fConstant.
    KPlane(const KVector3& kNormal, float fConstant) : normal(kNormal), d(-fConstant) {}
    // Through three points; the normal is the unit cross product of the
    // edges p1→p2 and p1→p3 (counterclockwise points face the viewer).
    KPlane(const KVector3& kPoint1, const KVector3& kPoint2, const KVector3& kPoint3);

    float GetDistance(const KVector3& kPoint) const { return normal.DotProduct(kPoint) + d; }
    // Exactly on the plane is NO_SIDE.
    Side GetSide(const KVector3& kPoint) const;

    // Scales normal and d so that the normal has unit length. A zero normal
    // stays zero and d becomes infinite or not-a-number.
    void Normalize();

    KVector3 normal;
    float d;
};

#endif
