/*
 * Tests KMath's scalar helpers: clamped inverse trigonometry, clamping, snapping, sign and
 * comparison, angle units, the optional lookup tables, random numbers and two small geometric
 * helpers. Two pieces of state are process-wide. The angle unit is set back to degrees by
 * AngleUnits, and the tables exist only while a KMath object built with a table size is alive.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "math/kmath.h"
#include "math_test_helpers.h"

TEST(KMath, ClampedInverseTrigonometry)
{
    struct Case
    {
        float fIn, fACos, fASin;
    } aCases[] = {
        {1.5f, 0.0f, KMath::HALF_PI},        {1.0f, 0.0f, KMath::HALF_PI},
        {-2.0f, KMath::PI, -KMath::HALF_PI}, {-1.0f, KMath::PI, -KMath::HALF_PI},
        {0.0f, KMath::HALF_PI, 0.0f},        {0.5f, std::acos(0.5f), std::asin(0.5f)},
    };
    for (const Case& c : aCases) {
        // Inputs outside [-1, 1] are clamped first, so 1.5 gives exactly the results for 1; the
        // unclamped form gives NaN instead.
        EXPECT_EQ(KMath::ACos(c.fIn), c.fACos) << c.fIn;
        EXPECT_EQ(KMath::ASin(c.fIn), c.fASin) << c.fIn;
    }
    EXPECT_TRUE(std::isnan(KMath::UnclampedACos(1.5f)));
}

TEST(KMath, ScalarFunctions)
{
    EXPECT_EQ(KMath::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(KMath::Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(KMath::Clamp(0.5f, 0.0f, 1.0f), 0.5f);
    // When low is above high, low wins: max(2, min(0.5, 1)) is 2.
    EXPECT_EQ(KMath::Clamp(0.5f, 2.0f, 1.0f), 2.0f);
    // max(low, min(NaN, high)) is low.
    EXPECT_EQ(KMath::Clamp(NAN, 0.0f, 1.0f), 0.0f);
    EXPECT_TRUE(Near3(KMath::Clamp(KVector3(-5, 0.5f, 5), 0.0f, 1.0f), KVector3(0, 0.5f, 1), 0));

    // Magnitudes below 1e-6 snap to zero, while 1e-6 and above stay unchanged, sign included.
    float afSnap[][2] = {
        {9e-7f, 0.0f}, {-9e-7f, 0.0f}, {1e-6f, 1e-6f}, {-1e-6f, -1e-6f}, {0.5f, 0.5f}};
    for (auto& c : afSnap) {
        float f = c[0];
        KMath::SnapToZero(f);
        EXPECT_EQ(f, c[1]) << c[0];
    }

    EXPECT_EQ(KMath::Sign(-3.5f), -1.0f);
    EXPECT_EQ(KMath::Sign(0.0f), 0.0f);
    EXPECT_EQ(KMath::Sign(2.0f), 1.0f);
    EXPECT_EQ(KMath::Sign(-7), -1);
    EXPECT_EQ(KMath::Sign(0), 0);
    EXPECT_EQ(KMath::Sign(9), 1);
    EXPECT_EQ(KMath::Abs(-2.5f), 2.5f);
    EXPECT_EQ(KMath::Sqrt(16.0f), 4.0f);
    EXPECT_EQ(KMath::InvSqrt(16.0f), 0.25f);
    EXPECT_FLOAT_EQ(KMath::ATan2(1.0f, 1.0f), KMath::PI / 4);
    // The default tolerance treats a difference of 1e-7 as equal but not 0.001; a tolerance of
    // 0.01 accepts it.
    EXPECT_TRUE(KMath::RealEqual(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(KMath::RealEqual(1.0f, 1.001f));
    EXPECT_TRUE(KMath::RealEqual(1.0f, 1.001f, 0.01f));
}

TEST(KMath, AngleUnits)
{
    EXPECT_EQ(KMath::GetAngleUnit(), KMath::AU_DEGREE);
    EXPECT_FLOAT_EQ(KMath::AngleUnitsToRadians(180.0f), KMath::PI);
    EXPECT_FLOAT_EQ(KMath::RadiansToAngleUnits(KMath::HALF_PI), 90.0f);
    EXPECT_FLOAT_EQ(KMath::RadiansToDegrees(KMath::PI), 180.0f);
    // With radians selected, both conversions return their input, and degrees are restored
    // afterwards because the setting is global.
    KMath::SetAngleUnit(KMath::AU_RADIAN);
    EXPECT_EQ(KMath::AngleUnitsToRadians(2.0f), 2.0f);
    EXPECT_EQ(KMath::RadiansToAngleUnits(2.0f), 2.0f);
    KMath::SetAngleUnit(KMath::AU_DEGREE);
}

TEST(KMath, TableFlagFallsBackWithoutTables)
{
    EXPECT_EQ(KMath::Sin(1.0f, true), std::sin(1.0f));
    EXPECT_EQ(KMath::Cos(1.0f, true), std::cos(1.0f));
    EXPECT_EQ(KMath::Tan(1.0f, true), std::tan(1.0f));
}

TEST(KMath, LookupTables)
{
    {
        // Constructing KMath with 4096 builds the tables that the true flag reads for the rest of
        // this scope.
        KMath kTables(4096);
        // Negative angles and angles beyond 2·PI check that lookups wrap in both directions.
        float afAngles[] = {0.0f, 0.3f, 1.0f, 3.0f, -1.0f, -7.5f, 40.0f};
        for (float fAngle : afAngles) {
            EXPECT_NEAR(KMath::Sin(fAngle, true), std::sin(fAngle), 2e-3f) << fAngle;
            EXPECT_NEAR(KMath::Cos(fAngle, true), std::cos(fAngle), 2e-3f) << fAngle;
            // One table step (2·PI / 4096) times the slope of the tangent.
            float fTan = std::tan(fAngle);
            EXPECT_NEAR(KMath::Tan(fAngle, true), fTan, 2e-3f * (1.0f + fTan * fTan)) << fAngle;
        }
        // Without the flag the direct call answers.
        EXPECT_EQ(KMath::Sin(0.3f), std::sin(0.3f));
        EXPECT_TRUE(std::isnan(KMath::Sin(NAN, true)));
    }
    // The destructor freed the tables; the flag falls back again.
    EXPECT_EQ(KMath::Sin(0.3f, true), std::sin(0.3f));
}

// The generator's state is per process: check the first draws in a fresh
// process started for this test alone.
void ExpectClassicFirstDraws()
{
    const int aiExpected[] = {16838, 5758, 10113, 17515, 31051};
    // The check runs in a child process, so the result comes back as the exit code rather than as
    // an assertion.
    for (int iExpected : aiExpected)
        if (KMath::Random() != iExpected)
            std::exit(1);
    std::exit(0);
}

TEST(KMath, RandomIsTheUnseededClassicSequence)
{
    // The threadsafe style starts the child afresh instead of forking, so draws made earlier in
    // this process cannot shift the sequence.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExpectClassicFirstDraws(), testing::ExitedWithCode(0), "");
}

TEST(KMath, RandomRanges)
{
    // Only the bounds are checked: Random stays within [0, RANDOM_MAX] and each float form stays
    // within its closed range.
    for (int i = 0; i < 2000; ++i) {
        int iRandom = KMath::Random();
        EXPECT_TRUE(iRandom >= 0 && iRandom <= KMath::RANDOM_MAX);
        float fUnit = KMath::UnitRandom();
        EXPECT_TRUE(fUnit >= 0.0f && fUnit <= 1.0f);
        float fRange = KMath::RangeRandom(-3.0f, 5.0f);
        EXPECT_TRUE(fRange >= -3.0f && fRange <= 5.0f);
        float fSymmetric = KMath::SymmetricRandom();
        EXPECT_TRUE(fSymmetric >= -1.0f && fSymmetric <= 1.0f);
    }
}

TEST(KMath, PointInTri2D)
{
    KVector2 kA(0, 0), kB(4, 0), kC(0, 4);
    struct Case
    {
        KVector2 kPoint;
        bool bInside;
    } aCases[] = {
        {KVector2(1, 1), true},  {KVector2(2, 2), true},   {KVector2(0, 0), true},
        {KVector2(3, 3), false}, {KVector2(-1, 1), false}, {KVector2(1, -0.1f), false},
    };
    // The corner (0, 0) and the point (2, 2) on the long edge count as inside, (3, 3) beyond that
    // edge does not, and both windings must agree.
    for (const Case& c : aCases) {
        EXPECT_EQ(KMath::PointInTri2D(c.kPoint, kA, kB, kC), c.bInside)
            << c.kPoint.x << "," << c.kPoint.y;
        EXPECT_EQ(KMath::PointInTri2D(c.kPoint, kA, kC, kB), c.bInside) << "reversed winding";
    }
}

TEST(KMath, TangentSpaceVector)
{
    // u runs along +y on this triangle, v along +x.
    KVector3 kTangent = KMath::CalculateTangentSpaceVector(KVector3(0, 0, 0), KVector3(0, 2, 0),
                                                           KVector3(2, 0, 0), 0, 0, 1, 0, 0, 1);
    EXPECT_TRUE(Near3(kTangent, KVector3::UNIT_Y));
    // Zero texture coordinates at all three corners give no direction to follow, and the expected
    // result is the zero vector.
    KVector3 kDegenerate = KMath::CalculateTangentSpaceVector(KVector3(0, 0, 0), KVector3(0, 2, 0),
                                                              KVector3(2, 0, 0), 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near3(kDegenerate, KVector3::ZERO, 0));
}
