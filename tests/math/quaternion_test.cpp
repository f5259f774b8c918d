/*
 * Tests KQuaternion: component arithmetic, normalization and inverse including zero inputs,
 * conversion to and from rotation matrices and angle-axis, Exp/Log, and the Nlerp, Slerp,
 * SlerpExtraSpins and Squad interpolators. Constructors take components in (w, x, y, z) order.
 * AngleAxis builds unit quaternions from any non-zero axis. SameRotation compares two quaternions
 * as rotations, so results of either sign pass where a conversion or shortest-path interpolation
 * is free to return −q.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/kmath.h"
#include "math/kquaternion.h"
#include "math_test_helpers.h"

namespace {

KQuaternion AngleAxis(float fRadians, const KVector3& kAxis)
{
    KQuaternion q;
    // The axis is normalized here, so cases can pass unnormalized axes such as (1, 2, 3).
    q.FromAngleAxis(fRadians, kAxis.NormalizedCopy());
    return q;
}

// q and −q are the same rotation.
testing::AssertionResult SameRotation(const KQuaternion& a, const KQuaternion& b,
                                      float fTol = 1e-5f)
{
    // A negative dot product puts a and b in opposite hemispheres, so −a is compared instead. For
    // example, (0,1,0,0) against (0,−1,0,0) has dot −1, and −a matches.
    return a.Dot(b) < 0.0f ? NearQ(-a, b, fTol) : NearQ(a, b, fTol);
}

}

TEST(KQuaternion, DefaultIsTheIdentity)
{
    KQuaternion q;
    // The default constructor is expected to give the identity (1, 0, 0, 0), not zero.
    EXPECT_EQ(q, KQuaternion(1, 0, 0, 0));
    EXPECT_EQ(q, KQuaternion::IDENTITY);
    KMatrix3 kM;
    q.ToRotationMatrix(kM);
    EXPECT_EQ(kM, KMatrix3::IDENTITY);
}

TEST(KQuaternion, ComponentArithmetic)
{
    KQuaternion p(1, 2, 3, 4), q(0.5f, -1, 0, 2);
    EXPECT_EQ(p + q, KQuaternion(1.5f, 1, 3, 6));
    EXPECT_EQ(p - q, KQuaternion(0.5f, 3, 3, 2));
    EXPECT_EQ(-p, KQuaternion(-1, -2, -3, -4));
    EXPECT_EQ(2.0f * p, p * 2.0f);
    // 1·0.5 + 2·(−1) + 3·0 + 4·2 = 6.5.
    EXPECT_EQ(p.Dot(q), 6.5f);
    // Norm is the squared length, 1 + 4 + 9 + 16 = 30, with no square root.
    EXPECT_EQ(p.Norm(), 30.0f);
    // UnitInverse only conjugates, with no division by the norm.
    EXPECT_EQ(p.UnitInverse(), KQuaternion(1, -2, -3, -4));
    EXPECT_FALSE(p == q);
    // i · j = k.
    EXPECT_EQ(KQuaternion(0, 1, 0, 0) * KQuaternion(0, 0, 1, 0), KQuaternion(0, 0, 0, 1));
}

TEST(KQuaternion, NormalizeAndInverse)
{
    KQuaternion q(2, 0, 0, 0);
    // Inverse divides the conjugate by Norm: 2 / 4 = 0.5.
    EXPECT_EQ(q.Inverse(), KQuaternion(0.5f, 0, 0, 0));
    // The conjugate divided by the norm (13), not times 1 / 13: the two
    // round 3 / 13 differently.
    EXPECT_EQ(KQuaternion(3, 2, 0, 0).Inverse(), KQuaternion(3.0f / 13.0f, -2.0f / 13.0f, 0, 0));
    // Normalize returns the previous Norm, the squared length 4, not the length 2.
    EXPECT_EQ(q.Normalize(), 4.0f);
    EXPECT_EQ(q, KQuaternion(1, 0, 0, 0));
    // Zero has no inverse; ZERO is expected back instead of a division by 0.
    EXPECT_EQ(KQuaternion::ZERO.Inverse(), KQuaternion::ZERO);

    KQuaternion kRotation = AngleAxis(0.8f, KVector3(1, 2, 3));
    EXPECT_TRUE(NearQ(kRotation * kRotation.Inverse(), KQuaternion::IDENTITY));

    // A zero quaternion stays zero instead of turning into NaN.
    KQuaternion kZero = KQuaternion::ZERO;
    EXPECT_EQ(kZero.Normalize(), 0.0f);
    EXPECT_EQ(kZero, KQuaternion::ZERO);
}

TEST(KQuaternion, NlerpOfOppositeQuaternionsIsNotNan)
{
    KQuaternion p = AngleAxis(1.0f, KVector3::UNIT_Y);
    // At t = 0.5 the blend of p and −p is exactly zero. The test expects ZERO, which also shows
    // that Nlerp does not flip −p toward p.
    KQuaternion kMid = KQuaternion::Nlerp(0.5f, p, -p);
    EXPECT_FALSE(std::isnan(kMid.w) || std::isnan(kMid.x) || std::isnan(kMid.y) ||
                 std::isnan(kMid.z));
    EXPECT_EQ(kMid, KQuaternion::ZERO);

    KQuaternion q = AngleAxis(1.0f, KVector3::UNIT_X);
    KQuaternion kBlend = KQuaternion::Nlerp(0.25f, KQuaternion::IDENTITY, q);
    // A unit-norm result shows that Nlerp normalizes the blend.
    EXPECT_NEAR(kBlend.Norm(), 1.0f, 1e-6f);
    EXPECT_TRUE(NearQ(KQuaternion::Nlerp(1.0f, KQuaternion::IDENTITY, q), q));
}

TEST(KQuaternion, RotatesVectorsLikeItsMatrix)
{
    KQuaternion kQuarter = AngleAxis(KMath::HALF_PI, KVector3::UNIT_Z);
    EXPECT_TRUE(Near3(kQuarter * KVector3::UNIT_X, KVector3::UNIT_Y));

    KQuaternion p = AngleAxis(0.7f, KVector3(1, -2, 0.5f));
    KQuaternion q = AngleAxis(-2.1f, KVector3(0, 1, 1));
    KMatrix3 kP, kQ, kPQ;
    p.ToRotationMatrix(kP);
    q.ToRotationMatrix(kQ);
    (p * q).ToRotationMatrix(kPQ);
    // Quaternion products compose in the same order as matrix products: p·q corresponds to P·Q.
    EXPECT_TRUE(NearM3(kPQ, kP * kQ));
    KVector3 kV(0.3f, -4, 2);
    EXPECT_TRUE(Near3(p * kV, kP * kV, 1e-5f));
    // The axis accessors must equal the matrix columns exactly (tolerance 0).
    EXPECT_TRUE(Near3(p.XAxis(), kP.GetColumn(0), 0));
    EXPECT_TRUE(Near3(p.YAxis(), kP.GetColumn(1), 0));
    EXPECT_TRUE(Near3(p.ZAxis(), kP.GetColumn(2), 0));
}

TEST(KQuaternion, RotationMatrixRoundTripsThroughEveryBranch)
{
    // A small turn (positive trace), then half turns and large turns about
    // each axis, where x, y or z holds the largest diagonal element.
    struct Case
    {
        float fAngle;
        KVector3 kAxis;
    } aCases[] = {
        {0.4f, KVector3(1, 1, 0)},     {KMath::PI, KVector3::UNIT_X}, {KMath::PI, KVector3::UNIT_Y},
        {KMath::PI, KVector3::UNIT_Z}, {2.8f, KVector3(3, 1, 1)},     {2.8f, KVector3(1, -3, 1)},
        {2.8f, KVector3(-1, 1, 3)},    {-2.5f, KVector3(1, 2, 3)},
    };
    for (const Case& c : aCases) {
        // SameRotation is used because FromRotationMatrix may return either sign.
        KQuaternion q = AngleAxis(c.fAngle, c.kAxis);
        KMatrix3 kM;
        q.ToRotationMatrix(kM);
        KQuaternion kBack;
        kBack.FromRotationMatrix(kM);
        EXPECT_TRUE(SameRotation(kBack, q)) << c.fAngle;
    }
    // The half turn about x takes the second path with i = 0.
    KQuaternion kHalfTurn;
    // diag(1, −1, −1) is the half turn about x, with trace −1, and is expected exactly as (0, 1,
    // 0, 0).
    kHalfTurn.FromRotationMatrix(KMatrix3(1, 0, 0, 0, -1, 0, 0, 0, -1));
    EXPECT_EQ(kHalfTurn, KQuaternion(0, 1, 0, 0));
}

TEST(KQuaternion, AngleAxisAndAxes)
{
    KQuaternion q = AngleAxis(1.2f, KVector3(0, 3, 4));
    float fAngle;
    KVector3 kAxis;
    q.ToAngleAxis(fAngle, kAxis);
    EXPECT_FLOAT_EQ(fAngle, 1.2f);
    // The axis (0, 3, 4) has length 5, so it normalizes to (0, 0.6, 0.8).
    EXPECT_TRUE(Near3(kAxis, KVector3(0, 0.6f, 0.8f)));

    KQuaternion::IDENTITY.ToAngleAxis(fAngle, kAxis);
    // With no rotation, the angle is 0 and the axis is expected to be exactly UNIT_X.
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_TRUE(Near3(kAxis, KVector3::UNIT_X, 0));

    KVector3 kX, kY, kZ;
    q.ToAxes(kX, kY, kZ);
    KQuaternion kFromAxes;
    kFromAxes.FromAxes(kX, kY, kZ);
    // ToAxes followed by FromAxes must reproduce the rotation up to sign.
    EXPECT_TRUE(SameRotation(kFromAxes, q));
    EXPECT_TRUE(Near3(kZ, q.ZAxis(), 0));
}

TEST(KQuaternion, ExpAndLogAreInverse)
{
    // Pure quaternions (w = 0) whose lengths, up to 1.5, stay below π. The 1e-4 entry tests a
    // length near zero.
    const KQuaternion kPure[] = {KQuaternion(0, 0.3f, -0.2f, 0.5f), KQuaternion(0, 1e-4f, 0, 0),
                                 KQuaternion(0, 0, 1.5f, 0)};
    for (const KQuaternion& v : kPure) {
        KQuaternion kExp = v.Exp();
        EXPECT_NEAR(kExp.Norm(), 1.0f, 1e-5f);
        EXPECT_TRUE(NearQ(kExp.Log(), v, 1e-4f));
    }
    // exp(0) = 1 and log(1) = 0, both expected exactly.
    EXPECT_EQ(KQuaternion::ZERO.Exp(), KQuaternion::IDENTITY);
    EXPECT_EQ(KQuaternion::IDENTITY.Log(), KQuaternion::ZERO);
}

TEST(KQuaternion, SlerpEndpointsAndMidpoint)
{
    KQuaternion p = AngleAxis(0.2f, KVector3::UNIT_Z);
    KQuaternion q = AngleAxis(1.4f, KVector3::UNIT_Z);
    EXPECT_TRUE(NearQ(KQuaternion::Slerp(0.0f, p, q), p));
    EXPECT_TRUE(NearQ(KQuaternion::Slerp(1.0f, p, q), q));
    // Both rotations are about Z, so the midpoint is the angle (0.2 + 1.4) / 2 = 0.8.
    EXPECT_TRUE(NearQ(KQuaternion::Slerp(0.5f, p, q), AngleAxis(0.8f, KVector3::UNIT_Z)));
    // Identical endpoints are expected to return p exactly, with no NaN from a zero angle between
    // them.
    EXPECT_EQ(KQuaternion::Slerp(0.3f, p, p), p);

    // Against −q the shortest path still ends on q's rotation, normalised.
    KQuaternion kFar = -q;
    // The fourth argument requests the shortest path, so the interpolation heads toward q's
    // hemisphere.
    KQuaternion kShort = KQuaternion::Slerp(0.5f, p, kFar, true);
    EXPECT_NEAR(kShort.Norm(), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(KQuaternion::Slerp(1.0f, p, kFar, true), q));
}

TEST(KQuaternion, SlerpWithExtraSpins)
{
    KQuaternion p = AngleAxis(0.2f, KVector3::UNIT_X);
    KQuaternion q = AngleAxis(1.0f, KVector3::UNIT_X);
    for (int iSpins = 0; iSpins < 3; ++iSpins) {
        EXPECT_TRUE(SameRotation(KQuaternion::SlerpExtraSpins(0.0f, p, q, iSpins), p));
        // For 0, 1 and 2 extra spins, the endpoints are unchanged.
        EXPECT_TRUE(SameRotation(KQuaternion::SlerpExtraSpins(1.0f, p, q, iSpins), q)) << iSpins;
    }
    // One extra spin passes the opposite rotation halfway.
    KQuaternion kHalf = KQuaternion::SlerpExtraSpins(0.5f, p, q, 1);
    // Without spins, the halfway angle would be (0.2 + 1.0) / 2 = 0.6. The test expects one spin
    // to add π to that.
    EXPECT_TRUE(SameRotation(kHalf, AngleAxis(0.6f + KMath::PI, KVector3::UNIT_X), 1e-4f));
}

TEST(KQuaternion, SquadEndpointsAndControlPoints)
{
    KQuaternion aq[4];
    for (int i = 0; i < 4; ++i)
        aq[i] = AngleAxis(0.5f * static_cast<float>(i), KVector3::UNIT_Y);
    KQuaternion kA, kB;
    KQuaternion::Intermediate(aq[0], aq[1], aq[2], aq[3], kA, kB);
    // Evenly spaced turns about one axis need no correction.
    EXPECT_TRUE(NearQ(kA, aq[1], 1e-5f));
    EXPECT_TRUE(NearQ(kB, aq[2], 1e-5f));
    // The midpoint between aq[1] (0.5) and aq[2] (1.0) is 0.75.
    EXPECT_TRUE(
        NearQ(KQuaternion::Squad(0.5f, aq[1], kA, kB, aq[2]), AngleAxis(0.75f, KVector3::UNIT_Y)));

    // The axes differ here, so the control points are not the keys. Only the norm of kA and the
    // endpoints are checked.
    KQuaternion aqBent[4] = {AngleAxis(0.0f, KVector3::UNIT_X), AngleAxis(0.6f, KVector3(1, 1, 0)),
                             AngleAxis(1.0f, KVector3(0, 1, 1)), AngleAxis(1.5f, KVector3::UNIT_Z)};
    KQuaternion::Intermediate(aqBent[0], aqBent[1], aqBent[2], aqBent[3], kA, kB);
    EXPECT_NEAR(kA.Norm(), 1.0f, 1e-5f);
    EXPECT_TRUE(NearQ(KQuaternion::Squad(0.0f, aqBent[1], kA, kB, aqBent[2]), aqBent[1]));
    EXPECT_TRUE(NearQ(KQuaternion::Squad(1.0f, aqBent[1], kA, kB, aqBent[2]), aqBent[2]));
}
