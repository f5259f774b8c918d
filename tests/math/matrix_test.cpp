/*
 * Exercises KMatrix3 and KMatrix4: element access, arithmetic, determinant and inverse, singular
 * value, QDU and symmetric eigen decompositions, orthonormalization, axis-angle and Euler
 * conversions, and plane reflection. Most decomposition and conversion tests rebuild a matrix from
 * the outputs and compare it with the input through NearM3 or NearM4. They do not pin down the
 * individual factors. The kSamples table is shared by several tests, so a matrix added to it is
 * checked by all of them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/kmath.h"
#include "math/kmatrix3.h"
#include "math/kmatrix4.h"
#include "math/kplane.h"
#include "math_test_helpers.h"

namespace {

// A few matrices with different troubles: general, symmetric, singular,
// with a reflection, nearly diagonal, with repeated singular values.
const KMatrix3 kSamples[] = {
    KMatrix3(2, -1, 0.5f, 3, 4, 1, -2, 0.25f, 5), KMatrix3(4, 1, 2, 1, 3, 0, 2, 0, 5),
    KMatrix3(1, 2, 3, 2, 4, 6, 1, 0, 1),          KMatrix3(0, 1, 0, 1, 0, 0, 0, 0, 1),
    KMatrix3(3, 0, 0, 0, -2, 0, 0, 0, 1e-3f),     KMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1),
    KMatrix3(0, 0, 0, 0, 0, 0, 0, 0, 0),          KMatrix3(0, 5, 0, 0, 0, 7, 0, 0, 0),
};

bool IsOrthonormal(const KMatrix3& kM)
{
    return NearM3(kM * kM.Transpose(), KMatrix3::IDENTITY, 1e-4f);
}

}

TEST(KMatrix3, ElementsRowsAndColumns)
{
    KMatrix3 kM(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The constructor is row-major and indexing is [row][column], so row 1, column 2 holds 6.
    EXPECT_EQ(kM[1][2], 6.0f);
    kM[2][0] = -7.0f;
    EXPECT_EQ(kM.m[2][0], -7.0f);
    // Column 1 collects the second entry of each row: (2, 5, 8).
    EXPECT_TRUE(Near3(kM.GetColumn(1), KVector3(2, 5, 8), 0));
    KMatrix3 kAxes;
    // FromAxes stores the three vectors as columns, so the result equals the transpose of the
    // row-major matrix built from the same nine numbers.
    kAxes.FromAxes(KVector3(1, 2, 3), KVector3(4, 5, 6), KVector3(7, 8, 9));
    EXPECT_EQ(kAxes, KMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    EXPECT_EQ(kAxes, KMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9).Transpose());
    EXPECT_TRUE(kAxes != KMatrix3::IDENTITY);
}

TEST(KMatrix3, Arithmetic)
{
    KMatrix3 kA(1, 2, 0, 0, 1, 0, 3, 0, 1), kB(0, 1, 0, -1, 0, 0, 0, 0, 2);
    // Worked row 0: kA's row (1, 2, 0) against kB's columns gives (1·0 + 2·(−1), 1·1 + 2·0, 0) =
    // (−2, 1, 0).
    EXPECT_EQ(kA * kB, KMatrix3(-2, 1, 0, -1, 0, 0, 0, 3, 2));
    EXPECT_EQ(kA + kB, KMatrix3(1, 3, 0, -1, 1, 0, 3, 0, 3));
    EXPECT_EQ(kA - kA, KMatrix3::ZERO);
    EXPECT_EQ(-kA, kA * -1.0f);
    EXPECT_EQ(2.0f * kA, kA + kA);
    // A vector on the right is a column vector, so each row is summed: (1+2+0, 0+1+0, 3+0+1) = (3,
    // 1, 4).
    EXPECT_TRUE(Near3(kA * KVector3(1, 1, 1), KVector3(3, 1, 4), 0));
    // A vector on the left acts as a row vector, so each column is summed: (1+0+3, 2+1+0, 0+0+1) =
    // (4, 3, 1).
    EXPECT_TRUE(Near3(KVector3(1, 1, 1) * kA, KVector3(4, 3, 1), 0));
    KMatrix3 kTensor;
    // TensorProduct forms u·vᵀ: row i is u[i]·v, for example row 1 = 2·(0, 1, −1).
    KMatrix3::TensorProduct(KVector3(1, 2, 3), KVector3(0, 1, -1), kTensor);
    EXPECT_EQ(kTensor, KMatrix3(0, 1, -1, 0, 2, -2, 0, 3, -3));
}

TEST(KMatrix3, InverseTimesMatrixIsIdentity)
{
    for (const KMatrix3& kM : kSamples) {
        KMatrix3 kInverse;
        // The expected result uses a 1e-6 determinant cut-off. Sample 2 has its second row equal
        // to twice its first, so its determinant is 0 and it takes the singular branch.
        bool bInvertible = std::fabs(kM.Determinant()) > 1e-6f;
        EXPECT_EQ(kM.Inverse(kInverse), bInvertible);
        if (bInvertible) {
            EXPECT_TRUE(NearM3(kInverse * kM, KMatrix3::IDENTITY, 1e-4f));
            // The by-value Inverse must match the out-parameter form bit for bit (tolerance 0).
            EXPECT_TRUE(NearM3(kM.Inverse(), kInverse, 0));
        } else {
            // For a singular input, the by-value form is expected to return ZERO rather than a
            // partial result.
            EXPECT_EQ(kM.Inverse(), KMatrix3::ZERO);
        }
    }
    // For a diagonal matrix, the determinant is the product 2·3·4 = 24, expected exactly.
    EXPECT_EQ(KMatrix3(2, 0, 0, 0, 3, 0, 0, 0, 4).Determinant(), 24.0f);
    EXPECT_EQ(KMatrix3(1, 2, 3, 2, 4, 6, 1, 0, 1).Determinant(), 0.0f);
}

TEST(KMatrix3, SingularValueDecompositionRecomposes)
{
    for (const KMatrix3& kM : kSamples) {
        KMatrix3 kL, kR;
        KVector3 kS;
        kM.SingularValueDecomposition(kL, kS, kR);
        EXPECT_TRUE(IsOrthonormal(kL));
        EXPECT_TRUE(IsOrthonormal(kR));
        // Singular values are expected non-negative, so any sign, such as sample 3's reflection,
        // has to be carried by L or R.
        EXPECT_TRUE(kS.x >= 0 && kS.y >= 0 && kS.z >= 0);
        KMatrix3 kBack;
        kBack.SingularValueComposition(kL, kS, kR);
        EXPECT_TRUE(NearM3(kBack, kM, 1e-4f));
    }
    // Singular values of a diagonal matrix are its absolute entries.
    KMatrix3 kL, kR;
    KVector3 kS;
    KMatrix3(3, 0, 0, 0, -2, 0, 0, 0, 1e-3f).SingularValueDecomposition(kL, kS, kR);
    // The values are 3, |−2| = 2 and 0.001. Comparing their sum (5.001) keeps the check
    // independent of the order in which they are returned.
    EXPECT_FLOAT_EQ(kS.x + kS.y + kS.z, 5.001f);
}

TEST(KMatrix3, SpectralNormIsTheLargestSingularValue)
{
    for (const KMatrix3& kM : kSamples) {
        KMatrix3 kL, kR;
        KVector3 kS;
        kM.SingularValueDecomposition(kL, kS, kR);
        float fLargest = std::fmax(kS.x, std::fmax(kS.y, kS.z));
        // The tolerance grows with 1 + the largest value, so it is relative for large norms and
        // still absolute near zero, for example for the all-zero sample.
        EXPECT_NEAR(kM.SpectralNorm(), fLargest, 1e-4f * (1.0f + fLargest));
    }
    // Large elements: their squares and determinant must not overflow.
    KMatrix3 kLarge = kSamples[0] * 1e7f;
    KMatrix3 kL, kR;
    KVector3 kS;
    kLarge.SingularValueDecomposition(kL, kS, kR);
    // kLarge is sample 0 scaled by 1e7. Comparing the ratio to 1 keeps the check relative to that
    // scale, and an infinity or NaN from SpectralNorm would fail it.
    EXPECT_NEAR(kLarge.SpectralNorm() / std::fmax(kS.x, std::fmax(kS.y, kS.z)), 1.0f, 1e-5f);
}

TEST(KMatrix3, EigenvectorsSatisfyTheirEquation)
{
    const KMatrix3 kSymmetric[] = {
        KMatrix3(4, 1, 2, 1, 3, 0, 2, 0, 5),    KMatrix3(2, 0, 0, 0, 3, 4, 0, 4, 9),
        KMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1),    KMatrix3(0, 1, 1, 1, 0, 1, 1, 1, 0),
        KMatrix3(-2, 3, 0, 3, 1, -1, 0, -1, 6), KMatrix3(0, 0, 0, 0, 0, 0, 0, 0, 0),
    };
    for (const KMatrix3& kM : kSymmetric) {
        float afValue[3];
        KVector3 akVector[3];
        // Fills three eigenvalues and, per the length check below, unit-length eigenvectors paired
        // by index.
        kM.EigenSolveSymmetric(afValue, akVector);
        float fTrace = 0.0f;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(akVector[i].Length(), 1.0f, 1e-5f);
            // Checks M·v = λ·v for each pair, which holds for either sign of v.
            EXPECT_TRUE(Near3(kM * akVector[i], akVector[i] * afValue[i], 1e-4f))
                << "eigenpair " << i;
            fTrace += afValue[i];
        }
        // Eigenvalues must sum to the trace. For example, (0,1,1; 1,0,1; 1,1,0) has eigenvalues 2,
        // −1, −1, summing to 0.
        EXPECT_NEAR(fTrace, kM.m[0][0] + kM.m[1][1] + kM.m[2][2], 1e-4f);
    }
}

TEST(KMatrix3, QDUDecompositionRecomposes)
{
    // Samples 2, 6 and 7 have determinant 0 and are left out of this list.
    const KMatrix3 kInvertible[] = {kSamples[0], kSamples[1], kSamples[3], kSamples[4]};
    for (const KMatrix3& kM : kInvertible) {
        KMatrix3 kQ;
        KVector3 kD, kU;
        kM.QDUDecomposition(kQ, kD, kU);
        EXPECT_TRUE(IsOrthonormal(kQ));
        // Requiring det Q = +1 makes Q a proper rotation. Because det M = det Q · Dx·Dy·Dz, sample
        // 3's reflection (det −1) must then appear as a negative product of D.
        EXPECT_NEAR(kQ.Determinant(), 1.0f, 1e-5f);
        // kU holds the three above-diagonal entries of a unit upper-triangular shear, in the order
        // (0,1), (0,2), (1,2).
        KMatrix3 kShear(1, kU.x, kU.y, 0, 1, kU.z, 0, 0, 1);
        KMatrix3 kScale(kD.x, 0, 0, 0, kD.y, 0, 0, 0, kD.z);
        // The recomposition order is Q·D·U; the other orders are not expected to reproduce M.
        EXPECT_TRUE(NearM3(kQ * kScale * kShear, kM, 1e-4f));
    }
}

TEST(KMatrix3, OrthonormalizeKeepsTheFirstColumnDirection)
{
    // Column 0 is (2, 0, 0), so if its direction is kept, the orthonormal result must have UNIT_X
    // there.
    KMatrix3 kM(2, 1, 0, 0, 1, 1, 0, 0, 3);
    kM.Orthonormalize();
    EXPECT_TRUE(IsOrthonormal(kM));
    EXPECT_TRUE(Near3(kM.GetColumn(0), KVector3::UNIT_X));
}

TEST(KMatrix3, AxisAngleRoundTrip)
{
    // Two cases use the angle π, where axis and −axis give the same matrix. The loop therefore
    // checks the recovered angle and the rebuilt matrix rather than the axis.
    struct Case
    {
        KVector3 kAxis;
        float fAngle;
    } aCases[] = {
        {KVector3::UNIT_Z, KMath::HALF_PI}, {KVector3(1, 2, 2) * (1.0f / 3.0f), 1.0f},
        {KVector3(0, 0.6f, -0.8f), 3.0f},   {KVector3(0, 0.6f, 0.8f), KMath::PI},
        {KVector3::UNIT_X, KMath::PI},
    };
    for (const Case& c : aCases) {
        KMatrix3 kM;
        kM.FromAxisAngle(c.kAxis, c.fAngle);
        EXPECT_TRUE(IsOrthonormal(kM));
        KVector3 kAxis;
        float fAngle;
        kM.ToAxisAngle(kAxis, fAngle);
        EXPECT_NEAR(fAngle, c.fAngle, 1e-3f);
        KMatrix3 kBack;
        kBack.FromAxisAngle(kAxis, fAngle);
        EXPECT_TRUE(NearM3(kBack, kM, 1e-4f)) << "angle " << c.fAngle;
    }
    KMatrix3 kQuarter;
    kQuarter.FromAxisAngle(KVector3::UNIT_Z, KMath::HALF_PI);
    EXPECT_TRUE(Near3(kQuarter * KVector3::UNIT_X, KVector3::UNIT_Y));

    KVector3 kAxis;
    float fAngle;
    // The identity has no rotation axis, and ToAxisAngle is expected to report angle 0 with
    // exactly UNIT_X.
    KMatrix3::IDENTITY.ToAxisAngle(kAxis, fAngle);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_TRUE(Near3(kAxis, KVector3::UNIT_X, 0));
}

TEST(KMatrix3, EulerRoundTripsInAllOrders)
{
    // Member-function pointer types let one loop drive all six From/To Euler pairs.
    typedef void (KMatrix3::*From)(float, float, float);
    typedef bool (KMatrix3::*To)(float&, float&, float&) const;
    struct Order
    {
        const char* pcName;
        From pFrom;
        To pTo;
        // For each of the three angles, the index of its axis (0 = x, 1 = y, 2 = z), in
        // multiplication order.
        int aiAxes[3];
    } aOrders[] = {
        {"XYZ", &KMatrix3::FromEulerAnglesXYZ, &KMatrix3::ToEulerAnglesXYZ, {0, 1, 2}},
        {"XZY", &KMatrix3::FromEulerAnglesXZY, &KMatrix3::ToEulerAnglesXZY, {0, 2, 1}},
        {"YXZ", &KMatrix3::FromEulerAnglesYXZ, &KMatrix3::ToEulerAnglesYXZ, {1, 0, 2}},
        {"YZX", &KMatrix3::FromEulerAnglesYZX, &KMatrix3::ToEulerAnglesYZX, {1, 2, 0}},
        {"ZXY", &KMatrix3::FromEulerAnglesZXY, &KMatrix3::ToEulerAnglesZXY, {2, 0, 1}},
        {"ZYX", &KMatrix3::FromEulerAnglesZYX, &KMatrix3::ToEulerAnglesZYX, {2, 1, 0}},
    };
    struct Angles
    {
        float a, b, c;
        // False where the middle angle is ±π/2, the gimbal-lock case in which only a combination
        // of the first and third angles is determined.
        bool bUnique;
    } aAngles[] = {
        {0.3f, -0.7f, 1.2f, true},
        {-2.5f, 1.4f, 3.0f, true},
        {0.0f, 0.0f, 0.0f, true},
        {0.4f, KMath::HALF_PI, 0.9f, false},
        {-1.1f, -KMath::HALF_PI, 0.2f, false},
    };
    for (const Order& o : aOrders) {
        for (const Angles& a : aAngles) {
            KMatrix3 kM;
            (kM.*o.pFrom)(a.a, a.b, a.c);
            // The factors are rotations about the named axes, in that order.
            KMatrix3 kExpected = KMatrix3::IDENTITY;
            float afAngle[3] = {a.a, a.b, a.c};
            // Builds the expected matrix as R(first angle) · R(second) · R(third). For "YXZ" this
            // is Ry(a)·Rx(b)·Rz(c).
            for (int i = 0; i < 3; ++i) {
                KVector3 kAxis = KVector3::ZERO;
                kAxis[o.aiAxes[i]] = 1.0f;
                KMatrix3 kFactor;
                kFactor.FromAxisAngle(kAxis, afAngle[i]);
                kExpected = kExpected * kFactor;
            }
            EXPECT_TRUE(NearM3(kM, kExpected, 1e-5f)) << o.pcName;

            float fA, fB, fC;
            // The To functions return whether the decomposition is unique, and this must agree
            // with bUnique.
            EXPECT_EQ((kM.*o.pTo)(fA, fB, fC), a.bUnique) << o.pcName << " " << a.b;
            if (a.bUnique) {
                EXPECT_NEAR(fA, a.a, 1e-4f) << o.pcName;
                EXPECT_NEAR(fC, a.c, 1e-4f) << o.pcName;
            } else {
                // In the locked case the third angle is expected to come back as exactly 0, with
                // the whole twist folded into the first angle, so fA is not compared.
                EXPECT_EQ(fC, 0.0f);
            }
            // The middle angle is compared directly for every case; all listed b values lie in
            // [−π/2, π/2].
            EXPECT_NEAR(fB, a.b, 1e-4f) << o.pcName;
            KMatrix3 kBack;
            (kBack.*o.pFrom)(fA, fB, fC);
            // Rebuilding from the recovered angles is the real check in the locked cases, where fA
            // differs from a.a.
            EXPECT_TRUE(NearM3(kBack, kM, 1e-5f))
                << o.pcName << " " << a.a << " " << a.b << " " << a.c;
        }
    }
}

TEST(KMatrix4, TranslationAndBlocks)
{
    KMatrix4 kM(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // GetTrans reads column 3 of the first three rows: (4, 8, 12).
    EXPECT_TRUE(Near3(kM.GetTrans(), KVector3(4, 8, 12), 0));
    EXPECT_EQ(kM[3][1], 14.0f);

    KMatrix4 kT = KMatrix4::IDENTITY;
    kT.SetTrans(KVector3(7, 8, 9));
    // Assigning a KMatrix3 is expected to replace only the upper-left 3x3 block, keeping the
    // translation and m[3][3].
    kT = KMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Near3(kT.GetTrans(), KVector3(7, 8, 9), 0));
    EXPECT_EQ(kT.m[0][1], -1.0f);
    EXPECT_EQ(kT.m[3][3], 1.0f);

    KMatrix3 kBlock;
    kM.Extract3x3Matrix(kBlock);
    EXPECT_EQ(kBlock, KMatrix3(1, 2, 3, 5, 6, 7, 9, 10, 11));
    KMatrix4 kTransposed = kM.Transpose();
    EXPECT_EQ(kTransposed.m[0][3], 13.0f);
    EXPECT_EQ(kTransposed.m[3][0], 4.0f);
    // Scalar multiplication scales every element: row 2, column 1 is 10·2 = 20.
    EXPECT_EQ((kM * 2.0f).m[2][1], 20.0f);

    KMatrix4 kCopy;
    kCopy = kM;
    EXPECT_TRUE(NearM4(kCopy, kM, 0));
}

TEST(KMatrix4, InverseTimesMatrixIsIdentity)
{
    const KMatrix4 kSamples4[] = {
        KMatrix4(2, 0, 0, 5, 0, 3, 0, -1, 0, 0, 4, 2, 0, 0, 0, 1),
        KMatrix4(1, 2, 0, 1, 0, 1, 3, 0, 4, 0, 1, 2, 1, 1, 1, 3),
        KMatrix4(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1),
    };
    for (const KMatrix4& kM : kSamples4) {
        KMatrix4 kInverse = kM.Inverse();
        KMatrix4 kProduct;
        // The product inverse·M is formed by hand, so the check does not rely on KMatrix4's own
        // multiplication.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                kProduct.m[r][c] = kInverse.m[r][0] * kM.m[0][c] + kInverse.m[r][1] * kM.m[1][c] +
                                   kInverse.m[r][2] * kM.m[2][c] + kInverse.m[r][3] * kM.m[3][c];
        EXPECT_TRUE(NearM4(kProduct, KMatrix4::IDENTITY, 1e-5f));
    }
    // Sample 0 is diag(2, 3, 4, 1) plus a translation column, so its determinant is 2·3·4·1 = 24.
    EXPECT_EQ(kSamples4[0].Determinant(), 24.0f);
    // Sample 2 cycles the first three axes, an even permutation with determinant +1.
    EXPECT_EQ(kSamples4[2].Determinant(), 1.0f);
    // Rows in arithmetic progression are linearly dependent, so the determinant is expected to be
    // exactly 0.
    EXPECT_EQ(KMatrix4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16).Determinant(), 0.0f);
    // The adjoint is the inverse scaled by the determinant.
    EXPECT_TRUE(NearM4(kSamples4[0].Adjoint(), kSamples4[0].Inverse() * 24.0f, 1e-4f));
}

TEST(KMatrix4, ReflectionMirrorsPointsInThePlane)
{
    // Normal +Z through (0, 0, 2): the plane z = 2.
    KPlane kPlane(KVector3::UNIT_Z, KVector3(0, 0, 2));
    KMatrix4 kR = KMatrix4::ReflectionMatrix(kPlane);
    // (1, 1, 5) lies 3 above z = 2; its mirror image 3 below.
    float afPoint[4] = {1, 1, 5, 1}, afImage[4];
    // The point is multiplied as a column vector with w = 1, so the translation column applies.
    for (int r = 0; r < 4; ++r)
        afImage[r] = kR.m[r][0] * afPoint[0] + kR.m[r][1] * afPoint[1] + kR.m[r][2] * afPoint[2] +
                     kR.m[r][3] * afPoint[3];
    EXPECT_TRUE(Near3(KVector3(afImage[0], afImage[1], afImage[2]), KVector3(1, 1, -1)));
    // w stays 1 because the reflection is affine, with a bottom row of (0, 0, 0, 1).
    EXPECT_EQ(afImage[3], 1.0f);
}
