/*
 * Implements the 4x4 matrix operations, with inversion built from cofactors. Minor takes the
 * determinant of any 3x3 submatrix, Others lists the indices left when one row or column is
 * removed, and Adjoint and Determinant combine the two, so Inverse is their quotient. The 3x3
 * copy, translation and reflection helpers read and write the blocks the header describes.
 */
#include "math/kmatrix4.h"

#include "math/kplane.h"

namespace {

// Determinant of the 3x3 minor of rows r0, r1, r2 and columns c0, c1, c2.
float Minor(const KMatrix4& kM, int r0, int r1, int r2, int c0, int c1, int c2)
{
    const float(*m)[4] = kM.m;
    return m[r0][c0] * (m[r1][c1] * m[r2][c2] - m[r2][c1] * m[r1][c2]) -
           m[r0][c1] * (m[r1][c0] * m[r2][c2] - m[r2][c0] * m[r1][c2]) +
           m[r0][c2] * (m[r1][c0] * m[r2][c1] - m[r2][c0] * m[r1][c1]);
}

// The three indices other than i, in order.
void Others(int i, int aiOut[3])
{
    // For i = 2 the output is {0, 1, 3}; the caller's array must hold three ints.
    int n = 0;
    for (int j = 0; j < 4; ++j)
        if (j != i)
            aiOut[n++] = j;
}

}

KMatrix4& KMatrix4::operator=(const KMatrix3& kMatrix)
{
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            m[iRow][iCol] = kMatrix.m[iRow][iCol];
    return *this;
}

void KMatrix4::SetTrans(const KVector3& kTrans)
{
    m[0][3] = kTrans.x;
    m[1][3] = kTrans.y;
    m[2][3] = kTrans.z;
}

void KMatrix4::Extract3x3Matrix(KMatrix3& rkMatrix) const
{
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            rkMatrix.m[iRow][iCol] = m[iRow][iCol];
}

KMatrix4 KMatrix4::Transpose() const
{
    KMatrix4 kTranspose;
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iCol = 0; iCol < 4; ++iCol)
            kTranspose.m[iRow][iCol] = m[iCol][iRow];
    return kTranspose;
}

KMatrix4 KMatrix4::operator*(float fScalar) const
{
    KMatrix4 kProd;
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iCol = 0; iCol < 4; ++iCol)
            kProd.m[iRow][iCol] = m[iRow][iCol] * fScalar;
    return kProd;
}

KMatrix4 KMatrix4::Adjoint() const
{
    KMatrix4 kAdjoint;
    for (int iRow = 0; iRow < 4; ++iRow) {
        int aiRows[3];
        Others(iRow, aiRows);
        for (int iCol = 0; iCol < 4; ++iCol) {
            int aiCols[3];
            Others(iCol, aiCols);
            float fSign = (iRow + iCol) % 2 == 0 ? 1.0f : -1.0f;
            // Writing to [iCol][iRow] transposes the cofactors as they are made; the sign is +
            // where row plus column is even, e.g. − at (0, 1).
            kAdjoint.m[iCol][iRow] = fSign * Minor(*this, aiRows[0], aiRows[1], aiRows[2],
                                                   aiCols[0], aiCols[1], aiCols[2]);
        }
    }
    return kAdjoint;
}

float KMatrix4::Determinant() const
{
    // Cofactor expansion along row 0, using the minors of rows 1 to 3 with one column left out
    // each time.
    return m[0][0] * Minor(*this, 1, 2, 3, 1, 2, 3) - m[0][1] * Minor(*this, 1, 2, 3, 0, 2, 3) +
           m[0][2] * Minor(*this, 1, 2, 3, 0, 1, 3) - m[0][3] * Minor(*this, 1, 2, 3, 0, 1, 2);
}

KMatrix4 KMatrix4::Inverse() const
{
    return Adjoint() * (1.0f / Determinant());
}

KMatrix4 KMatrix4::ReflectionMatrix(const KPlane& kPlane)
{
    // p' = p − 2·(n·p + d)·n.
    const KVector3& n = kPlane.normal;
    float d = kPlane.d;
    // Row r is the unit row minus 2·n_r·n, with last entry −2·n_r·d; e.g. the plane y = 0 gives
    // diag(1, −1, 1, 1).
    return KMatrix4(-2 * n.x * n.x + 1, -2 * n.x * n.y, -2 * n.x * n.z, -2 * n.x * d,
                    -2 * n.y * n.x, -2 * n.y * n.y + 1, -2 * n.y * n.z, -2 * n.y * d,
                    -2 * n.z * n.x, -2 * n.z * n.y, -2 * n.z * n.z + 1, -2 * n.z * d, 0, 0, 0, 1);
}
