/*
 * Forwards ray–plane intersection to KMath::Intersects, passing this ray unchanged.
 */
#include "math/kray.h"

#include "math/kmath.h"

std::pair<bool, float> KRay::Intersects(const KPlane& kPlane) const
{
    return KMath::Intersects(*this, kPlane);
}
