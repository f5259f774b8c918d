#ifndef TARNHAL_MATH_KMATRIX4_H
#define TARNHAL_MATH_KMATRIX4_H

#include <cstddef>

#include "base/Assert.h"
#include "math/kmatrix3.h"
#include "math/kvector3.h"

class KPlane;

// A 4x4 matrix of floats, row-major (m[row][column]), acting on column
// vectors; the translation is the last column. Default construction leaves
// the elements unset.
class KMatrix4
{
public:
    float m[4][4];

    KMatrix4() = default;
    constexpr KMatrix4(float f00, float f01, float f02, float f03, float f10, float f11, float f12,
                       float f13, float f20, float f21, float f22, float f23, float f30, float f31,
                       float f32, float f33)
        : m{{f00, f01, f02, f03}, {f10, f11, f12, f13}, {f20, f21, f22, f23}, {f30, f31, f32, f33}}
    {}

    // Sets only the upper-left 3x3 block; the last row and column (and so a
    // translation) keep their values.
    KMatrix4& operator=(const KMatrix3& kMatrix);

    // The row's four elements (row 0 to 3, asserted in the debug
    // configuration).
    float* operator[](size_t iRow)
    {
        K_ASSERT(iRow < 4);
        return m[iRow];
    }
    const float* operator[](size_t iRow) const
    {
        K_ASSERT(iRow < 4);
        return m[iRow];
    }

    KVector3 GetTrans() const { return KVector3(m[0][3], m[1][3], m[2][3]); }
    void SetTrans(const KVector3& kTrans);
    // Copies the upper-left 3x3 block into rkMatrix.
    void Extract3x3Matrix(KMatrix3& rkMatrix) const;

    KMatrix4 Transpose() const;
    KMatrix4 operator*(float fScalar) const;

    // The transposed matrix of cofactors.
    KMatrix4 Adjoint() const;
    float Determinant() const;
    // Adjoint · (1 / determinant), unchecked: a singular matrix gives
    // infinities or not-a-number.
    KMatrix4 Inverse() const;

    // The mirroring in the plane (its normal must be unit length).
    static KMatrix4 ReflectionMatrix(const KPlane& kPlane);

    static const KMatrix4 ZERO;
    static const KMatrix4 IDENTITY;
};

// Constant-initialised, so other files' static initialisers may use them.
inline constexpr KMatrix4 KMatrix4::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr KMatrix4 KMatrix4::IDENTITY{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

#endif
