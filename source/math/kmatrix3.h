#ifndef TARNHAL_MATH_KMATRIX3_H
#define TARNHAL_MATH_KMATRIX3_H

#include <cstddef>

#include "math/kvector3.h"

// A 3x3 matrix of floats, row-major (m[row][column]), acting on column
// vectors: v' = M · v. Angles are in radians. Default construction leaves
// the elements unset.
class KMatrix3
{
public:
    float m[3][3];

    KMatrix3() = default;
    constexpr KMatrix3(float f00, float f01, float f02, float f10, float f11, float f12, float f20,
                       float f21, float f22)
        : m{{f00, f01, f02}, {f10, f11, f12}, {f20, f21, f22}}
    {}

    // The row's three elements; the index is not checked.
    float* operator[](size_t iRow) { return m[iRow]; }
    const float* operator[](size_t iRow) const { return m[iRow]; }

    // Column 0 to 2 (asserted in the debug configuration).
    KVector3 GetColumn(int iCol) const;
    void SetColumn(int iCol, const KVector3& kVector);
    // Sets the three columns.
    void FromAxes(const KVector3& kXAxis, const KVector3& kYAxis, const KVector3& kZAxis);

    // Exact element-wise comparison.
    bool operator==(const KMatrix3& kOther) const;
    bool operator!=(const KMatrix3& kOther) const { return !(*this == kOther); }

    KMatrix3 operator+(const KMatrix3& kOther) const;
    KMatrix3 operator-(const KMatrix3& kOther) const;
    KMatrix3 operator*(const KMatrix3& kOther) const;
    KMatrix3 operator*(float fScalar) const;
    KMatrix3 operator-() const;
    // M · v.
    KVector3 operator*(const KVector3& kVector) const;

    KMatrix3 Transpose() const;
    float Determinant() const;
    // The inverse by the adjugate. False (and rkInverse untouched) when
    // |determinant| <= fTolerance.
    bool Inverse(KMatrix3& rkInverse, float fTolerance = 1e-06f) const;
    // The inverse, or ZERO when the matrix is singular within fTolerance.
    KMatrix3 Inverse(float fTolerance = 1e-06f) const;

    // This = L · diag(S) · R with L and R orthonormal and S >= 0 (no order).
    void SingularValueDecomposition(KMatrix3& rkL, KVector3& rkS, KMatrix3& rkR) const;
    // Sets this to L · diag(S) · R.
    void SingularValueComposition(const KMatrix3& rkL, const KVector3& rkS, const KMatrix3& rkR);

    // Gram-Schmidt on the columns. Needs independent columns.
    void Orthonormalize();

    // This = Q · diag(D) · U: Q a rotation, D the scales, U the unit upper
    // triangular shear with U[0][1], U[0][2], U[1][2] given as rkU's x, y, z.
    // Needs an invertible matrix.
    void QDUDecomposition(KMatrix3& rkQ, KVector3& rkD, KVector3& rkU) const;

    // The largest singular value.
    float SpectralNorm() const;

    // Rotation by fRadians about the unit kAxis (counterclockwise looking
    // down the axis). ToAxisAngle gives angle in [0, PI] and, for a zero
    // angle, the axis (1, 0, 0).
    void ToAxisAngle(KVector3& rkAxis, float& rfRadians) const;
    void FromAxisAngle(const KVector3& kAxis, float fRadians);

    // Euler angles: FromEulerAnglesXYZ(a, b, c) = Rx(a) · Ry(b) · Rz(c), and
    // likewise for the other orders. The To forms factor a rotation back;
    // they return false when the middle angle is ±HALF_PI (gimbal lock),
    // where the third angle is set to 0 and the first takes the whole turn.
    bool ToEulerAnglesXYZ(float& rfYAngle, float& rfPAngle, float& rfRAngle) const;
    bool ToEulerAnglesXZY(float& rfYAngle, float& rfPAngle, float& rfRAngle) const;
    bool ToEulerAnglesYXZ(float& rfYAngle, float& rfPAngle, float& rfRAngle) const;
    bool ToEulerAnglesYZX(float& rfYAngle, float& rfPAngle, float& rfRAngle) const;
    bool ToEulerAnglesZXY(float& rfYAngle, float& rfPAngle, float& rfRAngle) const;
    bool ToEulerAnglesZYX(float& rfYAngle, float& rfPAngle, float& rfRAngle) const;
    void FromEulerAnglesXYZ(float fYAngle, float fPAngle, float fRAngle);
    void FromEulerAnglesXZY(float fYAngle, float fPAngle, float fRAngle);
    void FromEulerAnglesYXZ(float fYAngle, float fPAngle, float fRAngle);
    void FromEulerAnglesYZX(float fYAngle, float fPAngle, float fRAngle);
    void FromEulerAnglesZXY(float fYAngle, float fPAngle, float fRAngle);
    void FromEulerAnglesZYX(float fYAngle, float fPAngle, float fRAngle);

    // Eigenvalues and orthonormal eigenvectors of a symmetric matrix, in no
    // particular order: akEigenvector[i] belongs to afEigenvalue[i].
    void EigenSolveSymmetric(float afEigenvalue[3], KVector3 akEigenvector[3]) const;

    // rkProduct = u · vᵀ.
    static void TensorProduct(const KVector3& rkU, const KVector3& rkV, KMatrix3& rkProduct);

    static const KMatrix3 ZERO;
    static const KMatrix3 IDENTITY;
};

KMatrix3 operator*(float fScalar, const KMatrix3& kMatrix);
// vᵀ · M, a row vector times the matrix.
KVector3 operator*(const KVector3& kVector, const KMatrix3& kMatrix);

// Constant-initialised, so other files' static initialisers may use them.
inline constexpr KMatrix3 KMatrix3::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr KMatrix3 KMatrix3::IDENTITY{1, 0, 0, 0, 1, 0, 0, 0, 1};

#endif
