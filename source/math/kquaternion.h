#ifndef TARNHAL_MATH_KQUATERNION_H
#define TARNHAL_MATH_KQUATERNION_H

#include "math/kmatrix3.h"
#include "math/kvector3.h"

// A quaternion (w, x, y, z) of floats; a rotation when it has unit length.
// Nothing normalises it implicitly except Nlerp and the shortest-path case
// of Slerp. Angles are in radians. Default construction is the identity.
class KQuaternion
{
public:
    float w, x, y, z;

    constexpr KQuaternion() : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {}
    constexpr KQuaternion(float fW, float fX, float fY, float fZ) : w(fW), x(fX), y(fY), z(fZ) {}

    // Exact comparison of all four components.
    bool operator==(const KQuaternion& q) const
    {
        return w == q.w && x == q.x && y == q.y && z == q.z;
    }

    KQuaternion operator+(const KQuaternion& q) const
    {
        return KQuaternion(w + q.w, x + q.x, y + q.y, z + q.z);
    }
    KQuaternion operator-(const KQuaternion& q) const
    {
        return KQuaternion(w - q.w, x - q.x, y - q.y, z - q.z);
    }
    KQuaternion operator-() const { return KQuaternion(-w, -x, -y, -z); }
    KQuaternion operator*(float fScalar) const
    {
        return KQuaternion(w * fScalar, x * fScalar, y * fScalar, z * fScalar);
    }
    // The Hamilton product this · q: rotation q first, then this.
    KQuaternion operator*(const KQuaternion& q) const;
    // kVector rotated by this (unit) quaternion.
    KVector3 operator*(const KVector3& kVector) const;

    float Dot(const KQuaternion& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }
    // The squared length.
    float Norm() const { return w * w + x * x + y * y + z * z; }
    // Scales to unit length and returns the old Norm (the squared length).
    // A zero quaternion stays zero instead of turning into not-a-number.
    float Normalize();
    // (w, −x, −y, −z) / Norm, or ZERO for a zero quaternion.
    KQuaternion Inverse() const;
    // The conjugate: the inverse of a unit quaternion.
    KQuaternion UnitInverse() const { return KQuaternion(w, -x, -y, -z); }

    // Rotation by fRadians about the unit kAxis.
    void FromAngleAxis(float fRadians, const KVector3& kAxis);
    // Angle in [0, 2·PI]; a zero vector part gives angle 0 and axis (1, 0, 0).
    void ToAngleAxis(float& rfRadians, KVector3& rkAxis) const;
    void FromRotationMatrix(const KMatrix3& kRotation);
    void ToRotationMatrix(KMatrix3& rkRotation) const;
    // From / to the rotated coordinate axes (the rotation matrix's columns).
    void FromAxes(const KVector3& kXAxis, const KVector3& kYAxis, const KVector3& kZAxis);
    void ToAxes(KVector3& rkXAxis, KVector3& rkYAxis, KVector3& rkZAxis) const;
    KVector3 XAxis() const;
    KVector3 YAxis() const;
    KVector3 ZAxis() const;

    // Exponential of a pure quaternion (0, θ·u) and logarithm of a unit one.
    KQuaternion Exp() const;
    KQuaternion Log() const;

    // Spherical interpolation: t = 0 gives rkP, t = 1 gives rkQ. Returns rkP
    // unchanged when the two are within 0.001 radians. With bShortestPath and
    // a negative dot product the blend takes the other way round and is
    // normalised.
    static KQuaternion Slerp(float fT, const KQuaternion& rkP, const KQuaternion& rkQ,
                             bool bShortestPath = false);
    // Slerp that turns iExtraSpins further half turns on the way.
    static KQuaternion SlerpExtraSpins(float fT, const KQuaternion& rkP, const KQuaternion& rkQ,
                                       int iExtraSpins);
    // The squad control points: rkA at rkQ1 (from rkQ0, rkQ1, rkQ2) and rkB at
    // rkQ2 (from rkQ1, rkQ2, rkQ3). Unit quaternions expected.
    static void Intermediate(const KQuaternion& rkQ0, const KQuaternion& rkQ1,
                             const KQuaternion& rkQ2, const KQuaternion& rkQ3, KQuaternion& rkA,
                             KQuaternion& rkB);
    // Spherical cubic interpolation from rkP to rkQ with control points rkA, rkB.
    static KQuaternion Squad(float fT, const KQuaternion& rkP, const KQuaternion& rkA,
                             const KQuaternion& rkB, const KQuaternion& rkQ,
                             bool bShortestPath = false);
    // rkP · (1 − t) + rkQ · t, normalised; no shortest-path handling.
    static KQuaternion Nlerp(float fT, const KQuaternion& rkP, const KQuaternion& rkQ);

    static const KQuaternion ZERO;
    static const KQuaternion IDENTITY;
};

inline KQuaternion operator*(float fScalar, const KQuaternion& q)
{
    return q * fScalar;
}

// Constant-initialised, so other files' static initialisers may use them.
inline constexpr KQuaternion KQuaternion::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr KQuaternion KQuaternion::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

#endif
