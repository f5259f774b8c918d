#include "math/kvector2.h"

#include <cmath>

#include "math/kmath.h"

float KVector2::Length() const
{
    return std::sqrt(x * x + y * y);
}

float KVector2::Normalize()
{
    float fLength = Length();
    // Dividing by a zero length would turn both components into NaN. A true
    // division rather than a product with the reciprocal, which can round
    // the last bit differently.
    if (fLength > 0.0f) {
        x /= fLength;
        y /= fLength;
    }
    return fLength;
}

KVector2 KVector2::NormalizedCopy() const
{
    KVector2 kCopy = *this;
    kCopy.Normalize();
    return kCopy;
}

KVector2 KVector2::FromAngle(float fRadians)
{
    float fX = KMath::Cos(fRadians);
    float fY = KMath::Sin(fRadians);
    KMath::SnapToZero(fX);
    KMath::SnapToZero(fY);
    return KVector2(fX, fY);
}
