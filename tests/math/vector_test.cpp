/*
 * Tests KVector2, KVector3 and KVector4: memory layout, arithmetic and compound operators,
 * normalization of zero and tiny vectors, exact axes from FromAngle, component-wise comparison,
 * and floor/ceil. Several checks use EXPECT_EQ on floats, so a particular rounding order is part
 * of what they pin down.
 */
#include <cmath>
#include <type_traits>

#include <gtest/gtest.h>

#include "math/kmath.h"
#include "math/kvector2.h"
#include "math/kvector3.h"
#include "math/kvector4.h"
#include "math_test_helpers.h"

TEST(KVector2, PacksTwoFloatsForGl)
{
    KVector2 akPoints[2] = {KVector2(1, 2), KVector2(3, 4)};
    const float* pfRaw = &akPoints[0].x;
    // The two vectors are read as one float array: index 3 is akPoints[1].y = 4. This relies on no
    // padding between members or elements.
    EXPECT_EQ(pfRaw[3], 4.0f);
    EXPECT_TRUE(std::is_standard_layout<KVector2>::value);
    EXPECT_TRUE(std::is_standard_layout<KVector3>::value);
}

TEST(KVector2, Arithmetic)
{
    KVector2 kA(1, 2), kB(3, -4);
    KVector2 kSum = kA + kB;
    EXPECT_EQ(kSum.x, 4.0f);
    EXPECT_EQ(kSum.y, -2.0f);
    EXPECT_EQ((kA - kB).y, 6.0f);
    EXPECT_EQ((-kA).x, -1.0f);
    EXPECT_EQ((kA * 3.0f).y, 6.0f);
    kA += kB;
    kA -= KVector2(1, 1);
    kA *= 2.0f;
    // (1,2) + (3,−4) = (4,−2); minus (1,1) gives (3,−3); times 2 gives (6,−6).
    EXPECT_EQ(kA.x, 6.0f);
    EXPECT_EQ(kA[1], -6.0f);
    kA[0] = 9.0f;
    EXPECT_EQ(kA.x, 9.0f);
    EXPECT_EQ(KVector2().x, 0.0f);
    // 3·2 + (−4)·1 = 2.
    EXPECT_EQ(kB.DotProduct(KVector2(2, 1)), 2.0f);
    // Perpendicular of (3, −4) is expected to be (−y, x) = (4, 3).
    EXPECT_EQ(kB.Perpendicular().x, 4.0f);
    EXPECT_EQ(kB.Perpendicular().y, 3.0f);
    EXPECT_EQ(kB.SquaredLength(), 25.0f);
    EXPECT_EQ(kB.Length(), 5.0f);
    // Blend weights the caller by t and the argument by 1 − t: 0.25·10 = 2.5 for x and 0.75·10 =
    // 7.5 for y.
    KVector2 kBlend = KVector2(10, 0).Blend(KVector2(0, 10), 0.25f);
    EXPECT_EQ(kBlend.x, 2.5f);
    EXPECT_EQ(kBlend.y, 7.5f);
}

TEST(KVector2, CrossProductHasTheGameSign)
{
    // The expected value is −1, the negation of x1·y2 − y1·x2 = 1.
    EXPECT_EQ(KVector2(1, 0).CrossProduct(KVector2(0, 1)), -1.0f);
    EXPECT_EQ(KVector2(0, 1).CrossProduct(KVector2(1, 0)), 1.0f);
}

TEST(KVector2, Normalize)
{
    KVector2 kV(3, 4);
    // Normalize returns the length before scaling.
    EXPECT_EQ(kV.Normalize(), 5.0f);
    EXPECT_FLOAT_EQ(kV.x, 0.6f);
    EXPECT_FLOAT_EQ(kV.y, 0.8f);
    EXPECT_FLOAT_EQ(KVector2(0, -2).NormalizedCopy().y, -1.0f);

    // Each component is divided by the length; a product with the
    // reciprocal rounds 7 / sqrt(50) one bit higher.
    KVector2 kDivided(1, 7);
    float fLength = kDivided.Normalize();
    EXPECT_EQ(kDivided.x, 1.0f / fLength);
    EXPECT_EQ(kDivided.y, 7.0f / fLength);

    // A zero vector stays zero rather than becoming NaN.
    KVector2 kZero;
    EXPECT_EQ(kZero.Normalize(), 0.0f);
    EXPECT_EQ(kZero.x, 0.0f);
    EXPECT_EQ(kZero.y, 0.0f);
    EXPECT_EQ(KVector2().NormalizedCopy().x, 0.0f);
}

TEST(KVector2, FromAngleSnapsToExactAxes)
{
    struct Case
    {
        float fAngle, fX, fY;
    } aCases[] = {
        {0.0f, 1.0f, 0.0f},
        {KMath::HALF_PI, 0.0f, 1.0f},
        {KMath::PI, -1.0f, 0.0f},
        {-KMath::HALF_PI, 0.0f, -1.0f},
    };
    for (const Case& c : aCases) {
        // Multiples of π/2 must give exact 0 and ±1, where plain cos and sin of the float
        // constants leave small non-zero residues.
        KVector2 kV = KVector2::FromAngle(c.fAngle);
        EXPECT_EQ(kV.x, c.fX) << c.fAngle;
        EXPECT_EQ(kV.y, c.fY) << c.fAngle;
    }
    KVector2 kDiagonal = KVector2::FromAngle(KMath::PI / 4.0f);
    EXPECT_FLOAT_EQ(kDiagonal.x, std::sqrt(0.5f));
}

TEST(KVector3, Arithmetic)
{
    KVector3 kA(1, 2, 3), kB(4, 5, 6);
    EXPECT_TRUE(Near3(kA + kB, KVector3(5, 7, 9), 0));
    EXPECT_TRUE(Near3(kB - kA, KVector3(3, 3, 3), 0));
    EXPECT_TRUE(Near3(-kA, KVector3(-1, -2, -3), 0));
    EXPECT_TRUE(Near3(kA * 2.0f, 2.0f * kA, 0));
    EXPECT_TRUE(Near3(kB / 2.0f, KVector3(2, 2.5f, 3), 0));
    EXPECT_EQ(kA.DotProduct(kB), 32.0f);
    EXPECT_TRUE(Near3(KVector3::UNIT_X.CrossProduct(KVector3::UNIT_Y), KVector3::UNIT_Z, 0));
    EXPECT_TRUE(Near3(kA.CrossProduct(kB), KVector3(-3, 6, -3), 0));
    EXPECT_EQ(kA.SquaredLength(), 14.0f);
    EXPECT_EQ(KVector3(2, 3, 6).Length(), 7.0f);

    KVector3 kC = kA;
    kC += kB;
    kC -= KVector3::UNIT_SCALE;
    kC *= 2.0f;
    kC /= 4.0f;
    EXPECT_TRUE(Near3(kC, KVector3(2, 3, 4), 0));
    kC[2] = 7.0f;
    EXPECT_EQ(kC.z, 7.0f);
    const KVector3 kConst = kC;
    EXPECT_EQ(kConst[1], 3.0f);

    EXPECT_TRUE(
        Near3(KVector3(10, 0, 0).Blend(KVector3(0, 10, 0), 0.25f), KVector3(2.5f, 7.5f, 0), 0));
    EXPECT_TRUE(KVector3(0, 0, 0) < KVector3(1, 1, 1));
    // The comparisons require every component to be strictly less or greater; (0, 2, 0) fails on
    // y.
    EXPECT_FALSE(KVector3(0, 2, 0) < KVector3(1, 1, 1));
    EXPECT_TRUE(KVector3(2, 2, 2) > KVector3(1, 1, 1));
    EXPECT_FALSE(KVector3(2, 1, 2) > KVector3(1, 1, 1));
}

TEST(KVector3, DivisionByZeroGivesInfinityInRelease)
{
    // IEEE division gives +inf and −inf. z is 0/0, a NaN, and is not checked.
    KVector3 kV = KVector3(1, -1, 0) / 0.0f;
    EXPECT_TRUE(std::isinf(kV.x) && kV.x > 0);
    EXPECT_TRUE(std::isinf(kV.y) && kV.y < 0);
}

TEST(KVector3, NormalizeLeavesTinyVectorsAlone)
{
    struct Case
    {
        KVector3 kIn;
        float fLength;
        KVector3 kOut;
    } aCases[] = {
        {KVector3(0, 0, 0), 0.0f, KVector3(0, 0, 0)},
        {KVector3(1e-7f, 0, 0), 1e-7f, KVector3(1e-7f, 0, 0)},
        {KVector3(0, 0, -3), 3.0f, KVector3(0, 0, -1)},
        {KVector3(2, 3, 6), 7.0f, KVector3(2.0f / 7, 3.0f / 7, 6.0f / 7)},
    };
    // The 1e-7 case expects the length to be returned and the vector left unchanged rather than
    // scaled to unit length.
    for (const Case& c : aCases) {
        KVector3 kV = c.kIn;
        EXPECT_FLOAT_EQ(kV.Normalize(), c.fLength);
        EXPECT_TRUE(Near3(kV, c.kOut, 1e-6f));
        EXPECT_TRUE(Near3(c.kIn.NormalizedCopy(), c.kOut, 1e-6f));
    }
}

TEST(KVector3, FloorAndCeil)
{
    KVector3 kV(1, 5, -2);
    // MakeFloor keeps the component-wise minimum: (1, 5, −2) against (2, 3, −4) gives (1, 3, −4).
    kV.MakeFloor(KVector3(2, 3, -4));
    EXPECT_TRUE(Near3(kV, KVector3(1, 3, -4), 0));
    // MakeCeil keeps the component-wise maximum: against (0, 4, 0) this gives (1, 4, 0).
    kV.MakeCeil(KVector3(0, 4, 0));
    EXPECT_TRUE(Near3(kV, KVector3(1, 4, 0), 0));
}

TEST(KVector4, Components)
{
    KVector4 kV(1, 2, 3, 4);
    // Index 3 aliases w.
    kV[3] = -1.0f;
    EXPECT_EQ(kV.w, -1.0f);
    KVector4 kCopy;
    kCopy = kV;
    EXPECT_EQ(kCopy[0], 1.0f);
    EXPECT_EQ(kCopy[2], 3.0f);
}
