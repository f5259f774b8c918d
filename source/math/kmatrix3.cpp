/*
 * Implements KMatrix3's element-wise arithmetic, its products with matrices, scalars and vectors,
 * inversion by the adjugate, Gram-Schmidt and QDU decomposition, the spectral norm and conversion
 * to and from axis-angle rotations. The matrix acts on column vectors through the member
 * operator*, while the free operator* treats the vector as a row. Several methods are built on the
 * others: QDUDecomposition orthonormalizes a copy and multiplies by its transpose, and
 * FromAxisAngle sums scaled matrices from TensorProduct. The one-argument Inverse depends on the
 * two-argument form leaving its output untouched when the matrix is singular.
 */
#include "math/kmatrix3.h"

#include <cmath>

#include "base/Assert.h"
#include "math/kmath.h"

KVector3 KMatrix3::GetColumn(int iCol) const
{
    K_ASSERT(0 <= iCol && iCol < 3);
    return KVector3(m[0][iCol], m[1][iCol], m[2][iCol]);
}

void KMatrix3::SetColumn(int iCol, const KVector3& kVector)
{
    K_ASSERT(0 <= iCol && iCol < 3);
    m[0][iCol] = kVector.x;
    m[1][iCol] = kVector.y;
    m[2][iCol] = kVector.z;
}

void KMatrix3::FromAxes(const KVector3& kXAxis, const KVector3& kYAxis, const KVector3& kZAxis)
{
    SetColumn(0, kXAxis);
    SetColumn(1, kYAxis);
    SetColumn(2, kZAxis);
}

bool KMatrix3::operator==(const KMatrix3& kOther) const
{
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            if (m[iRow][iCol] != kOther.m[iRow][iCol])
                return false;
    return true;
}

KMatrix3 KMatrix3::operator+(const KMatrix3& kOther) const
{
    KMatrix3 kSum;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            kSum.m[iRow][iCol] = m[iRow][iCol] + kOther.m[iRow][iCol];
    return kSum;
}

KMatrix3 KMatrix3::operator-(const KMatrix3& kOther) const
{
    KMatrix3 kDiff;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            kDiff.m[iRow][iCol] = m[iRow][iCol] - kOther.m[iRow][iCol];
    return kDiff;
}

KMatrix3 KMatrix3::operator*(const KMatrix3& kOther) const
{
    KMatrix3 kProd;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            kProd.m[iRow][iCol] = m[iRow][0] * kOther.m[0][iCol] + m[iRow][1] * kOther.m[1][iCol] +
                                  m[iRow][2] * kOther.m[2][iCol];
    return kProd;
}

KMatrix3 KMatrix3::operator*(float fScalar) const
{
    KMatrix3 kProd;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            kProd.m[iRow][iCol] = m[iRow][iCol] * fScalar;
    return kProd;
}

KMatrix3 KMatrix3::operator-() const
{
    // Negation reuses the scalar product, so it flips the sign of every element, and for a 3x3
    // matrix it also flips the sign of the determinant.
    return *this * -1.0f;
}

KVector3 KMatrix3::operator*(const KVector3& kVector) const
{
    KVector3 kProd;
    for (int iRow = 0; iRow < 3; ++iRow)
        kProd[iRow] = m[iRow][0] * kVector.x + m[iRow][1] * kVector.y + m[iRow][2] * kVector.z;
    return kProd;
}

KMatrix3 operator*(float fScalar, const KMatrix3& kMatrix)
{
    return kMatrix * fScalar;
}

KVector3 operator*(const KVector3& kVector, const KMatrix3& kMatrix)
{
    KVector3 kProd;
    for (int iCol = 0; iCol < 3; ++iCol)
        kProd[iCol] = kVector.x * kMatrix.m[0][iCol] + kVector.y * kMatrix.m[1][iCol] +
                      kVector.z * kMatrix.m[2][iCol];
    return kProd;
}

KMatrix3 KMatrix3::Transpose() const
{
    KMatrix3 kTranspose;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            kTranspose.m[iRow][iCol] = m[iCol][iRow];
    return kTranspose;
}

float KMatrix3::Determinant() const
{
    float fCofactor00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    float fCofactor10 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    float fCofactor20 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    // Cofactor expansion along the first row, using the 2x2 minors of rows 1 and 2.
    return m[0][0] * fCofactor00 + m[0][1] * fCofactor10 + m[0][2] * fCofactor20;
}

bool KMatrix3::Inverse(KMatrix3& rkInverse, float fTolerance) const
{
    // The adjugate: transposed cofactors, each from the two other rows and
    // columns taken cyclically so that the sign comes out by itself.
    KMatrix3 kAdjugate;
    for (int iRow = 0; iRow < 3; ++iRow) {
        int r1 = (iRow + 1) % 3;
        int r2 = (iRow + 2) % 3;
        for (int iCol = 0; iCol < 3; ++iCol) {
            int c1 = (iCol + 1) % 3;
            int c2 = (iCol + 2) % 3;
            kAdjugate.m[iCol][iRow] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
        }
    }
    // Expands along row 0, whose cofactors sit in column 0 of the adjugate because it is
    // transposed.
    float fDet =
        m[0][0] * kAdjugate.m[0][0] + m[0][1] * kAdjugate.m[1][0] + m[0][2] * kAdjugate.m[2][0];
    if (std::fabs(fDet) <= fTolerance)
        return false;
    rkInverse = kAdjugate * (1.0f / fDet);
    return true;
}

KMatrix3 KMatrix3::Inverse(float fTolerance) const
{
    // Starting from ZERO makes ZERO the result on failure, since the checked form does not write
    // to kInverse then.
    KMatrix3 kInverse = ZERO;
    Inverse(kInverse, fTolerance);
    return kInverse;
}

void KMatrix3::SingularValueComposition(const KMatrix3& rkL, const KVector3& rkS,
                                        const KMatrix3& rkR)
{
    KMatrix3 kScaled;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            kScaled.m[iRow][iCol] = rkS[iRow] * rkR.m[iRow][iCol];
    *this = rkL * kScaled;
}

void KMatrix3::Orthonormalize()
{
    KVector3 kX = GetColumn(0);
    KVector3 kY = GetColumn(1);
    KVector3 kZ = GetColumn(2);
    kX *= KMath::InvSqrt(kX.SquaredLength());
    // Removes y's component along the already unit-length x, so the order of the three steps
    // matters: z is made orthogonal to both finished axes.
    kY -= kX * kX.DotProduct(kY);
    kY *= KMath::InvSqrt(kY.SquaredLength());
    kZ -= kX * kX.DotProduct(kZ) + kY * kY.DotProduct(kZ);
    kZ *= KMath::InvSqrt(kZ.SquaredLength());
    FromAxes(kX, kY, kZ);
}

void KMatrix3::QDUDecomposition(KMatrix3& rkQ, KVector3& rkD, KVector3& rkU) const
{
    // Gram-Schmidt gives Q; R = Qᵀ · M is then upper triangular.
    KMatrix3 kQ = *this;
    kQ.Orthonormalize();
    // Gram-Schmidt of a matrix with a negative determinant yields a reflection; negating all three
    // columns turns it into a rotation, and the sign then shows up as negative entries of D.
    if (kQ.Determinant() < 0.0f)
        kQ = -kQ;
    // Q's columns come from M's columns in order, so Qᵀ · M is upper triangular; its parts below
    // the diagonal are rounding noise and are not read.
    KMatrix3 kR = kQ.Transpose() * *this;
    rkQ = kQ;
    rkD = KVector3(kR.m[0][0], kR.m[1][1], kR.m[2][2]);
    // Dividing rows 0 and 1 of R by their diagonal gives the unit shear, so D.x and D.y must be
    // nonzero.
    rkU = KVector3(kR.m[0][1] / rkD.x, kR.m[0][2] / rkD.x, kR.m[1][2] / rkD.y);
}

float KMatrix3::SpectralNorm() const
{
    // The largest eigenvalue of P = Aᵀ·A is the largest root of
    // λ³ − c2·λ² + c1·λ − c0. P is symmetric and non-negative, so all roots
    // are real and at most the trace; Newton's method from the trace then
    // falls monotonically onto the largest root. A is scaled to its largest
    // element first and P is formed in double, so that neither the squares
    // nor the determinant overflow.
    double dScale = 0.0;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            dScale = std::fmax(dScale, std::fabs(double(m[iRow][iCol])));
    // A zero matrix gives 0 and an infinite element gives infinity, without building P.
    if (dScale == 0.0 || !std::isfinite(dScale))
        return static_cast<float>(dScale);
    double adP[3][3];
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol) {
            adP[iRow][iCol] = 0.0;
            for (int k = 0; k < 3; ++k)
                adP[iRow][iCol] += (m[k][iRow] / dScale) * (m[k][iCol] / dScale);
        }
    double dC2 = adP[0][0] + adP[1][1] + adP[2][2];
    double dC1 = adP[0][0] * adP[1][1] - adP[0][1] * adP[1][0] + adP[0][0] * adP[2][2] -
                 adP[0][2] * adP[2][0] + adP[1][1] * adP[2][2] - adP[1][2] * adP[2][1];
    double dC0 = adP[0][0] * (adP[1][1] * adP[2][2] - adP[1][2] * adP[2][1]) -
                 adP[0][1] * (adP[1][0] * adP[2][2] - adP[1][2] * adP[2][0]) +
                 adP[0][2] * (adP[1][0] * adP[2][1] - adP[1][1] * adP[2][0]);
    double dRoot = dC2;
    for (int i = 0; i < 64; ++i) {
        double dValue = ((dRoot - dC2) * dRoot + dC1) * dRoot - dC0;
        double dSlope = (3.0 * dRoot - 2.0 * dC2) * dRoot + dC1;
        // A value or slope at or below zero means the iteration has reached or overshot the
        // largest root.
        if (dValue <= 0.0 || dSlope <= 0.0)
            break;
        dRoot -= dValue / dSlope;
    }
    // fmax stops rounding from passing a slightly negative root to sqrt; multiplying by dScale
    // undoes the earlier scaling, because singular values scale linearly.
    return static_cast<float>(std::sqrt(std::fmax(dRoot, 0.0)) * dScale);
}

void KMatrix3::ToAxisAngle(KVector3& rkAxis, float& rfRadians) const
{
    // M = cos·I + (1 − cos)·a·aᵀ + sin·[a]×.
    // The angle from both its cosine and its sine: the arc cosine alone
    // loses half the digits near a half turn.
    float fCos = 0.5f * (m[0][0] + m[1][1] + m[2][2] - 1.0f);
    // The skew part equals 2·sin·axis, so half its length is the sine of the angle.
    KVector3 kSkew(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]);
    rfRadians = KMath::ATan2(0.5f * kSkew.Length(), fCos);
    // No rotation: the sine is 0 and the cosine is 1, so any axis fits and (1, 0, 0) is chosen.
    if (rfRadians <= 0.0f) {
        rkAxis = KVector3::UNIT_X;
        return;
    }
    if (rfRadians <= KMath::HALF_PI) {
        rkAxis = kSkew.NormalizedCopy();
        return;
    }
    // Towards a half turn the skew part (2·sin·a) fades into rounding noise;
    // the symmetric part still holds the axis. Read it along the largest
    // diagonal element, and take the sign from the skew part.
    int i = 0;
    if (m[1][1] > m[i][i])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    int j = (i + 1) % 3;
    int k = (i + 2) % 3;
    float fOneMinusCos = 1.0f - fCos;
    // The diagonal is cos + (1 − cos)·a_i², so this is a_i². The largest diagonal element has a_i²
    // of at least 1/3, which keeps the division below away from zero.
    float fSquare = (m[i][i] - fCos) / fOneMinusCos;
    rkAxis[i] = KMath::Sqrt(fSquare > 0.0f ? fSquare : 0.0f);
    float fScale = 0.5f / (fOneMinusCos * rkAxis[i]);
    // Each off-diagonal pair sums to 2(1 − cos)·a_i·a_j. Example: a half turn about z gives
    // diag(−1, −1, 1), cos = −1, i = 2 and a_z = 1.
    rkAxis[j] = (m[i][j] + m[j][i]) * fScale;
    rkAxis[k] = (m[i][k] + m[k][i]) * fScale;
    rkAxis.Normalize();
    // The symmetric part fixes the axis only up to sign; the skew part picks the sign, and a zero
    // skew keeps the axis as read.
    if (rkAxis.DotProduct(kSkew) < 0.0f)
        rkAxis = -rkAxis;
}

void KMatrix3::FromAxisAngle(const KVector3& kAxis, float fRadians)
{
    // Rodrigues: cos·I + (1 − cos)·a·aᵀ + sin·[a]×.
    float fCos = KMath::Cos(fRadians);
    // Both values come from direct calls, not the lookup tables.
    float fSin = KMath::Sin(fRadians);
    float fOneMinusCos = 1.0f - fCos;
    KMatrix3 kOuter;
    TensorProduct(kAxis, kAxis, kOuter);
    // This is [a]×, with [a]× · v = a × v.
    KMatrix3 kCross(0.0f, -kAxis.z, kAxis.y, kAxis.z, 0.0f, -kAxis.x, -kAxis.y, kAxis.x, 0.0f);
    *this = IDENTITY * fCos + kOuter * fOneMinusCos + kCross * fSin;
}

void KMatrix3::TensorProduct(const KVector3& rkU, const KVector3& rkV, KMatrix3& rkProduct)
{
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            rkProduct.m[iRow][iCol] = rkU[iRow] * rkV[iCol];
}
