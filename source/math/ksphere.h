/*
 * Holds a sphere as a plain radius and centre pair with getters and setters; nothing checks the
 * radius, so a negative value is kept as given.
 */
#ifndef TARNHAL_MATH_KSPHERE_H
#define TARNHAL_MATH_KSPHERE_H

#include "math/kvector3.h"

// A sphere given by radius and centre.
class KSphere
{
public:
    KSphere(float fRadius, const KVector3& kCenter) : mRadius(fRadius), mCenter(kCenter) {}

    float GetRadius() const { return mRadius; }
    void SetRadius(float fRadius) { mRadius = fRadius; }
    const KVector3& GetCenter() const { return mCenter; }
    void SetCenter(const KVector3& kCenter) { mCenter = kCenter; }

private:
    float mRadius;
    KVector3 mCenter;
};

#endif
