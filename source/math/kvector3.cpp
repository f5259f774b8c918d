/*
 * Implements KVector3's length, in-place and copying normalisation, and component-wise minimum and
 * maximum, so repeated MakeFloor and MakeCeil calls accumulate the lowest and highest corners over
 * several vectors.
 */
#include "math/kvector3.h"

#include <cmath>

float KVector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float KVector3::Normalize()
{
    float fLength = Length();
    if (fLength > 1e-6f) {
        // One reciprocal and three products, which can differ in the last bit from three true
        // divisions.
        float fInv = 1.0f / fLength;
        x *= fInv;
        y *= fInv;
        z *= fInv;
    }
    return fLength;
}

KVector3 KVector3::NormalizedCopy() const
{
    KVector3 kCopy = *this;
    kCopy.Normalize();
    return kCopy;
}

void KVector3::MakeFloor(const KVector3& o)
{
    if (o.x < x)
        x = o.x;
    if (o.y < y)
        y = o.y;
    if (o.z < z)
        z = o.z;
}

void KVector3::MakeCeil(const KVector3& o)
{
    if (o.x > x)
        x = o.x;
    if (o.y > y)
        y = o.y;
    if (o.z > z)
        z = o.z;
}
