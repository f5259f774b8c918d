// Singular value decomposition and the symmetric eigen-solver of KMatrix3.
//
// SVD (Golub-Kahan): Householder reflections bring the matrix to upper
// bidiagonal form B with M = U·B·Vᵀ, then implicitly shifted QR steps made of
// Givens rotations drive B's superdiagonal to zero. The matrices are 3x3, so
// B is kept dense and every rotation is applied to whole rows or columns.
//
// Eigen-solver: one Householder reflection makes the symmetric matrix
// tridiagonal, then the QL algorithm with implicit shifts diagonalises it.

#include <cfloat>
#include <cmath>

#include "math/kmatrix3.h"

namespace {

const int kMaxIterations = 32;

// H = I − 2·v·vᵀ / (vᵀ·v) for v = x with the entries before iFirst dropped and
// x[iFirst] shifted so that H·x has zeros after iFirst. False when those
// entries are zero already.
bool Householder(const KVector3& kX, int iFirst, KMatrix3& rkH)
{
    KVector3 kV = KVector3::ZERO;
    for (int i = iFirst; i < 3; ++i)
        kV[i] = kX[i];
    float fTail = 0.0f;
    for (int i = iFirst + 1; i < 3; ++i)
        fTail += kV[i] * kV[i];
    if (fTail == 0.0f)
        return false;
    float fNorm = std::sqrt(kV[iFirst] * kV[iFirst] + fTail);
    // Adding the norm with x's own sign avoids cancellation.
    kV[iFirst] += kV[iFirst] < 0.0f ? -fNorm : fNorm;
    KMatrix3 kOuter;
    KMatrix3::TensorProduct(kV, kV, kOuter);
    rkH = KMatrix3::IDENTITY - kOuter * (2.0f / kV.SquaredLength());
    return true;
}

// The rotation (c, s) that turns (y, z) into (r, 0).
void Givens(float fY, float fZ, float& rfC, float& rfS)
{
    float fR = std::hypot(fY, fZ);
    if (fR == 0.0f) {
        rfC = 1.0f;
        rfS = 0.0f;
        return;
    }
    rfC = fY / fR;
    rfS = -fZ / fR;
}

// Columns p, q := c·p − s·q, s·p + c·q.
void RotateColumns(KMatrix3& rkM, int p, int q, float fC, float fS)
{
    for (int r = 0; r < 3; ++r) {
        float fP = rkM.m[r][p];
        float fQ = rkM.m[r][q];
        rkM.m[r][p] = fC * fP - fS * fQ;
        rkM.m[r][q] = fS * fP + fC * fQ;
    }
}

// Rows p, q := c·p − s·q, s·p + c·q.
void RotateRows(KMatrix3& rkM, int p, int q, float fC, float fS)
{
    for (int c = 0; c < 3; ++c) {
        float fP = rkM.m[p][c];
        float fQ = rkM.m[q][c];
        rkM.m[p][c] = fC * fP - fS * fQ;
        rkM.m[q][c] = fS * fP + fC * fQ;
    }
}

// The state of the decomposition: M = U·B·Vᵀ throughout.
struct Bidiagonal
{
    KMatrix3 U, B, V;

    // B := G·B for a row rotation G, keeping the product.
    void LeftRotation(int p, int q, float fC, float fS)
    {
        RotateRows(B, p, q, fC, fS);
        RotateColumns(U, p, q, fC, fS);
    }
    void RightRotation(int p, int q, float fC, float fS)
    {
        RotateColumns(B, p, q, fC, fS);
        RotateColumns(V, p, q, fC, fS);
    }

    void Reduce();
    bool Negligible(int i) const;
    void ChaseRowOut(int i, int iLast);
    void ChaseColumnOut(int iLast, int iFirst);
    void QRStep(int iFirst, int iLast);
};

void Bidiagonal::Reduce()
{
    KMatrix3 kH;
    if (Householder(B.GetColumn(0), 0, kH)) {
        B = kH * B;
        U = U * kH;
    }
    if (Householder(KVector3(B.m[0][0], B.m[0][1], B.m[0][2]), 1, kH)) {
        B = B * kH;
        V = V * kH;
    }
    if (Householder(B.GetColumn(1), 1, kH)) {
        B = kH * B;
        U = U * kH;
    }
    // What the reflections left below the diagonal and above the
    // superdiagonal is rounding noise.
    B.m[1][0] = B.m[2][0] = B.m[2][1] = B.m[0][2] = 0.0f;
}

// Superdiagonal element i (between i and i+1) small against its neighbours.
bool Bidiagonal::Negligible(int i) const
{
    float fScale = std::fabs(B.m[i][i]) + std::fabs(B.m[i + 1][i + 1]);
    return std::fabs(B.m[i][i + 1]) <= FLT_EPSILON * fScale;
}

// Diagonal i is zero: rotate its superdiagonal out to the right, row by row,
// into the rows below.
void Bidiagonal::ChaseRowOut(int i, int iLast)
{
    for (int j = i + 1; j <= iLast; ++j) {
        float fC, fS;
        Givens(B.m[j][j], B.m[i][j], fC, fS);
        LeftRotation(j, i, fC, fS);
        B.m[i][j] = 0.0f;
    }
}

// The last diagonal of the block is zero: rotate its column's superdiagonal
// upwards into the columns to the left.
void Bidiagonal::ChaseColumnOut(int iLast, int iFirst)
{
    for (int j = iLast - 1; j >= iFirst; --j) {
        float fC, fS;
        Givens(B.m[j][j], B.m[j][iLast], fC, fS);
        RightRotation(j, iLast, fC, fS);
        B.m[j][iLast] = 0.0f;
    }
}

// One implicitly shifted QR step on the block iFirst..iLast.
void Bidiagonal::QRStep(int iFirst, int iLast)
{
    // Wilkinson shift from the trailing 2x2 of Bᵀ·B.
    int n = iLast - 1;
    float fDn = B.m[n][n];
    float fEn = B.m[n][n + 1];
    float fDl = B.m[iLast][iLast];
    float fEPrev = n > iFirst ? B.m[n - 1][n] : 0.0f;
    float fT11 = fDn * fDn + fEPrev * fEPrev;
    float fT12 = fDn * fEn;
    float fT22 = fDl * fDl + fEn * fEn;
    float fHalf = 0.5f * (fT11 - fT22);
    float fRoot = std::hypot(fHalf, fT12);
    float fShift = fT22 - fT12 * fT12 / (fHalf + (fHalf < 0.0f ? -fRoot : fRoot));
    if (!std::isfinite(fShift))
        fShift = fT22;

    float fY = B.m[iFirst][iFirst] * B.m[iFirst][iFirst] - fShift;
    float fZ = B.m[iFirst][iFirst] * B.m[iFirst][iFirst + 1];
    for (int k = iFirst; k < iLast; ++k) {
        float fC, fS;
        Givens(fY, fZ, fC, fS);
        RightRotation(k, k + 1, fC, fS);
        // The rotation left a bulge below the diagonal; a row rotation moves
        // it above the superdiagonal, where the next step picks it up.
        Givens(B.m[k][k], B.m[k + 1][k], fC, fS);
        LeftRotation(k, k + 1, fC, fS);
        B.m[k + 1][k] = 0.0f;
        if (k + 1 < iLast) {
            fY = B.m[k][k + 1];
            fZ = B.m[k][k + 2];
        }
    }
}

}

void KMatrix3::SingularValueDecomposition(KMatrix3& rkL, KVector3& rkS, KMatrix3& rkR) const
{
    Bidiagonal kState{IDENTITY, *this, IDENTITY};
    kState.Reduce();
    KMatrix3& B = kState.B;

    for (int iIteration = 0; iIteration < 4 * kMaxIterations; ++iIteration) {
        for (int i = 0; i < 2; ++i)
            if (kState.Negligible(i))
                B.m[i][i + 1] = 0.0f;
        // The lowest block still coupled by a superdiagonal.
        int iLast = B.m[1][2] != 0.0f ? 2 : (B.m[0][1] != 0.0f ? 1 : 0);
        if (iLast == 0)
            break;
        int iFirst = iLast == 2 && B.m[0][1] != 0.0f ? 0 : iLast - 1;

        float fScale = std::fabs(B.m[iFirst][iFirst]) + std::fabs(B.m[iLast][iLast]) +
                       std::fabs(B.m[iLast - 1][iLast]);
        int iZero = -1;
        for (int i = iFirst; i <= iLast; ++i)
            if (std::fabs(B.m[i][i]) <= FLT_EPSILON * fScale)
                iZero = i;
        if (iZero == iLast)
            kState.ChaseColumnOut(iLast, iFirst);
        else if (iZero >= 0)
            kState.ChaseRowOut(iZero, iLast);
        else
            kState.QRStep(iFirst, iLast);
    }

    // Singular values are non-negative: move a negative sign into V.
    for (int i = 0; i < 3; ++i) {
        if (B.m[i][i] < 0.0f) {
            B.m[i][i] = -B.m[i][i];
            kState.V.SetColumn(i, -kState.V.GetColumn(i));
        }
        rkS[i] = B.m[i][i];
    }
    rkL = kState.U;
    rkR = kState.V.Transpose();
}

void KMatrix3::EigenSolveSymmetric(float afEigenvalue[3], KVector3 akEigenvector[3]) const
{
    // Tridiagonal T = Hᵀ·M·H; Z collects the transformations (M = Z·T·Zᵀ).
    KMatrix3 kZ = IDENTITY;
    KMatrix3 kT = *this;
    KMatrix3 kH;
    if (Householder(GetColumn(0), 1, kH)) {
        kT = kH * kT * kH;
        kZ = kH;
    }
    float afDiag[3] = {kT.m[0][0], kT.m[1][1], kT.m[2][2]};
    float afSub[3] = {kT.m[0][1], kT.m[1][2], 0.0f};

    for (int l = 0; l < 3; ++l) {
        for (int iIteration = 0; iIteration < kMaxIterations; ++iIteration) {
            // Find the end of the unreduced block starting at l.
            int m = l;
            while (m < 2) {
                float fScale = std::fabs(afDiag[m]) + std::fabs(afDiag[m + 1]);
                if (std::fabs(afSub[m]) <= FLT_EPSILON * fScale)
                    break;
                ++m;
            }
            if (m == l)
                break;

            // Shift: the eigenvalue of the leading 2x2 nearer to afDiag[l].
            float fG = (afDiag[l + 1] - afDiag[l]) / (2.0f * afSub[l]);
            float fR = std::hypot(fG, 1.0f);
            fG = afDiag[m] - afDiag[l] + afSub[l] / (fG + (fG < 0.0f ? -fR : fR));

            // Sweep from the bottom of the block up, chasing the bulge.
            float fSin = 1.0f, fCos = 1.0f, fP = 0.0f;
            int i = m - 1;
            for (; i >= l; --i) {
                float fF = fSin * afSub[i];
                float fB = fCos * afSub[i];
                fR = std::hypot(fF, fG);
                afSub[i + 1] = fR;
                if (fR == 0.0f) {
                    // Underflow: the block splits here.
                    afDiag[i + 1] -= fP;
                    afSub[m] = 0.0f;
                    break;
                }
                fSin = fF / fR;
                fCos = fG / fR;
                fG = afDiag[i + 1] - fP;
                fR = (afDiag[i] - fG) * fSin + 2.0f * fCos * fB;
                fP = fSin * fR;
                afDiag[i + 1] = fG + fP;
                fG = fCos * fR - fB;
                RotateColumns(kZ, i + 1, i, fCos, -fSin);
            }
            if (i >= l)
                continue;
            afDiag[l] -= fP;
            afSub[l] = fG;
            afSub[m] = 0.0f;
        }
    }

    for (int i = 0; i < 3; ++i) {
        afEigenvalue[i] = afDiag[i];
        akEigenvector[i] = kZ.GetColumn(i);
    }
}
