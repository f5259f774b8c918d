#ifndef TARNHAL_MATH_KVECTOR4_H
#define TARNHAL_MATH_KVECTOR4_H

#include <cstddef>

#include "base/Assert.h"

// Four floats: the bone weights and bone indices of skinned vertices.
// Default construction leaves the components unset.
class KVector4
{
public:
    float x, y, z, w;

    KVector4() = default;
    constexpr KVector4(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}

    // Component 0 to 3; an index past 3 is the caller's fault.
    float& operator[](size_t i)
    {
        K_ASSERT(i < 4);
        return (&x)[i];
    }
    float operator[](size_t i) const
    {
        K_ASSERT(i < 4);
        return (&x)[i];
    }
};

static_assert(sizeof(KVector4) == 4 * sizeof(float), "KVector4 must stay four packed floats");

#endif
