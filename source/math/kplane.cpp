/*
 * Builds planes in the normal · p + d = 0 form, each constructor choosing d so its given point has
 * distance zero, and sorts points by the sign of that distance.
 */
#include "math/kplane.h"

KPlane::KPlane(const KVector3& kNormal, const KVector3& kPoint)
    : normal(kNormal), d(-kNormal.DotProduct(kPoint))
{}

KPlane::KPlane(const KVector3& kPoint1, const KVector3& kPoint2, const KVector3& kPoint3)
{
    KVector3 kEdge1 = kPoint2 - kPoint1;
    KVector3 kEdge2 = kPoint3 - kPoint1;
    normal = kEdge1.CrossProduct(kEdge2);
    normal.Normalize();
    // Collinear points leave a zero normal, so d is 0 here.
    d = -normal.DotProduct(kPoint1);
}

KPlane::Side KPlane::GetSide(const KVector3& kPoint) const
{
    float fDistance = GetDistance(kPoint);
    if (fDistance < 0.0f)
        return NEGATIVE_SIDE;
    if (fDistance > 0.0f)
        return POSITIVE_SIDE;
    return NO_SIDE;
}

void KPlane::Normalize()
{
    float fLength = normal.Normalize();
    d /= fLength;
}
