#ifndef TARNHAL_MATH_KVECTOR3_H
#define TARNHAL_MATH_KVECTOR3_H

#include <cstddef>

#include "base/Assert.h"

// A 3D vector of single-precision floats: positions, directions, normals and
// scales. Exactly three packed floats, so arrays of it go to GL as they are.
// Default construction leaves the components unset.
class KVector3
{
public:
    float x, y, z;

    KVector3() = default;
    constexpr KVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    // Component 0, 1 or 2; an index past 2 is the caller's fault.
    float& operator[](size_t i)
    {
        K_ASSERT(i < 3);
        return (&x)[i];
    }
    float operator[](size_t i) const
    {
        K_ASSERT(i < 3);
        return (&x)[i];
    }

    KVector3 operator+(const KVector3& o) const { return KVector3(x + o.x, y + o.y, z + o.z); }
    KVector3 operator-(const KVector3& o) const { return KVector3(x - o.x, y - o.y, z - o.z); }
    KVector3 operator-() const { return KVector3(-x, -y, -z); }
    KVector3 operator*(float fScalar) const
    {
        return KVector3(x * fScalar, y * fScalar, z * fScalar);
    }

    // Multiplies by 1 / fScalar: a zero divisor gives infinities (asserted in
    // the debug configuration).
    KVector3 operator/(float fScalar) const
    {
        K_ASSERT(fScalar != 0.0);
        float fInv = 1.0f / fScalar;
        return KVector3(x * fInv, y * fInv, z * fInv);
    }

    KVector3& operator+=(const KVector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    KVector3& operator-=(const KVector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    KVector3& operator*=(float fScalar)
    {
        x *= fScalar;
        y *= fScalar;
        z *= fScalar;
        return *this;
    }
    KVector3& operator/=(float fScalar)
    {
        K_ASSERT(fScalar != 0.0f);
        float fInv = 1.0f / fScalar;
        x *= fInv;
        y *= fInv;
        z *= fInv;
        return *this;
    }

    // True when every component is below (above) the other's.
    bool operator<(const KVector3& o) const { return x < o.x && y < o.y && z < o.z; }
    bool operator>(const KVector3& o) const { return x > o.x && y > o.y && z > o.z; }

    float DotProduct(const KVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    KVector3 CrossProduct(const KVector3& o) const
    {
        return KVector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }

    float Length() const;
    float SquaredLength() const { return x * x + y * y + z * z; }

    // Scales to unit length when the length is above 1e-6, otherwise leaves
    // the vector as it is. Returns the old length either way.
    float Normalize();
    KVector3 NormalizedCopy() const;

    // this · t + o · (1 − t): t = 1 gives this vector, t = 0 the other.
    KVector3 Blend(const KVector3& o, float t) const { return *this * t + o * (1.0f - t); }

    // Component-wise minimum / maximum with o, in place.
    void MakeFloor(const KVector3& o);
    void MakeCeil(const KVector3& o);

    static const KVector3 ZERO;
    static const KVector3 UNIT_X;
    static const KVector3 UNIT_Y;
    static const KVector3 UNIT_Z;
    static const KVector3 UNIT_SCALE;
};

inline KVector3 operator*(float fScalar, const KVector3& v)
{
    return v * fScalar;
}

// Constant-initialised, so other files' static initialisers may use them.
inline constexpr KVector3 KVector3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr KVector3 KVector3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr KVector3 KVector3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr KVector3 KVector3::UNIT_Z{0.0f, 0.0f, 1.0f};
inline constexpr KVector3 KVector3::UNIT_SCALE{1.0f, 1.0f, 1.0f};

static_assert(sizeof(KVector3) == 3 * sizeof(float), "KVector3 must stay three packed floats");

#endif
