#ifndef TARNHAL_MATH_KRAY_H
#define TARNHAL_MATH_KRAY_H

#include <utility>

#include "math/kvector3.h"

class KPlane;

// A ray from an origin along a direction. Distances along it are in units
// of the direction's length.
class KRay
{
public:
    KRay(const KVector3& kOrigin, const KVector3& kDirection)
        : mOrigin(kOrigin), mDirection(kDirection)
    {}
    virtual ~KRay() {}

    const KVector3& GetOrigin() const { return mOrigin; }
    const KVector3& GetDirection() const { return mDirection; }

    // (hit, distance) against the plane, as KMath::Intersects.
    std::pair<bool, float> Intersects(const KPlane& kPlane) const;

protected:
    KVector3 mOrigin;
    KVector3 mDirection;
};

#endif
