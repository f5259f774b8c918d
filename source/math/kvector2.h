#ifndef TARNHAL_MATH_KVECTOR2_H
#define TARNHAL_MATH_KVECTOR2_H

#include <cstddef>

#include "base/Assert.h"

// A 2D vector of single-precision floats: the physics ground plane and GUI
// positions and sizes. Exactly two packed floats, so arrays of it can be
// handed to GL as they are.
class KVector2
{
public:
    float x, y;

    constexpr KVector2() : x(0.0f), y(0.0f) {}
    constexpr KVector2(float fX, float fY) : x(fX), y(fY) {}

    // Component 0 (x) or 1 (y); an index past 1 is the caller's fault.
    float& operator[](size_t i)
    {
        K_ASSERT(i < 2);
        return (&x)[i];
    }
    float operator[](size_t i) const
    {
        K_ASSERT(i < 2);
        return (&x)[i];
    }

    KVector2 operator+(const KVector2& o) const { return KVector2(x + o.x, y + o.y); }
    KVector2 operator-(const KVector2& o) const { return KVector2(x - o.x, y - o.y); }
    KVector2 operator-() const { return KVector2(-x, -y); }
    KVector2 operator*(float fScalar) const { return KVector2(x * fScalar, y * fScalar); }

    KVector2& operator+=(const KVector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    KVector2& operator-=(const KVector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    KVector2& operator*=(float fScalar)
    {
        x *= fScalar;
        y *= fScalar;
        return *this;
    }

    float Length() const;
    float SquaredLength() const { return x * x + y * y; }

    // Scales to unit length and returns the old length. A zero vector stays
    // as it is (and 0 is returned) instead of turning into not-a-number.
    float Normalize();
    KVector2 NormalizedCopy() const;

    float DotProduct(const KVector2& o) const { return x * o.x + y * o.y; }

    // y·o.x − x·o.y: the negative of the usual 2D cross product. The physics
    // winding and side tests and the HUD are written against this sign.
    float CrossProduct(const KVector2& o) const { return y * o.x - x * o.y; }

    // This vector turned a quarter turn counterclockwise: (−y, x).
    KVector2 Perpendicular() const { return KVector2(-y, x); }

    // The unit vector at fRadians from +x, each component snapped to exactly
    // 0 when it is within 1e-6 of it (so a quarter turn gives (0, 1)).
    static KVector2 FromAngle(float fRadians);

    // this · t + o · (1 − t): t = 1 gives this vector, t = 0 the other.
    KVector2 Blend(const KVector2& o, float t) const
    {
        return KVector2(x * t + o.x * (1.0f - t), y * t + o.y * (1.0f - t));
    }
};

static_assert(sizeof(KVector2) == 2 * sizeof(float), "KVector2 must stay two packed floats");

#endif
