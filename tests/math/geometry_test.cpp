/*
 * Tests the math library's bounded shapes and their intersection queries: box extents, corners,
 * containment and merging, plane construction and normalisation, and KMath::Intersects for rays,
 * spheres, planes and boxes. Each query case is a table row holding the inputs, the expected hit
 * flag and, for rays, the distance along the ray. A default-constructed box is null, and every
 * intersection against it is expected to miss.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/kaxisalignedbox.h"
#include "math/kmath.h"
#include "math/kplane.h"
#include "math/kray.h"
#include "math/ksphere.h"
#include "math_test_helpers.h"

namespace {

// Builds a box from two corners, because a default box is null.
KAxisAlignedBox Box(const KVector3& kMin, const KVector3& kMax)
{
    KAxisAlignedBox kBox;
    kBox.SetExtents(kMin, kMax);
    return kBox;
}

}

TEST(KAxisAlignedBox, DefaultIsANullUnitBox)
{
    KAxisAlignedBox kBox;
    EXPECT_TRUE(kBox.IsNull());
    EXPECT_TRUE(Near3(kBox.GetMinimum(), KVector3(-0.5f, -0.5f, -0.5f), 0));
    EXPECT_TRUE(Near3(kBox.GetMaximum(), KVector3(0.5f, 0.5f, 0.5f), 0));
    // A null box still answers from its stored extents.
    EXPECT_TRUE(kBox.Contains(KVector3(0.5f, 0, 0)));
    EXPECT_TRUE(Near3(kBox.GetSize(), KVector3::UNIT_SCALE, 0));
}

TEST(KAxisAlignedBox, CornersFollowTheExtents)
{
    KAxisAlignedBox kBox;
    kBox.SetMinimum(1, 2, 3);
    kBox.SetMaximum(4, 5, 6);
    EXPECT_FALSE(kBox.IsNull());
    // The four corners at minimum z come first, starting at the minimum corner; the four at
    // maximum z follow, starting at the maximum corner. Index 0 is therefore the minimum and index
    // 4 the maximum.
    const KVector3 kExpected[8] = {KVector3(1, 2, 3), KVector3(1, 5, 3), KVector3(4, 5, 3),
                                   KVector3(4, 2, 3), KVector3(4, 5, 6), KVector3(1, 5, 6),
                                   KVector3(1, 2, 6), KVector3(4, 2, 6)};
    const KVector3* pkCorners = kBox.GetAllCorners();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Near3(pkCorners[i], kExpected[i], 0)) << "corner " << i;
    EXPECT_TRUE(Near3(kBox.GetCenter(), KVector3(2.5f, 3.5f, 4.5f), 0));
    EXPECT_TRUE(Near3(kBox.GetSize(), KVector3(3, 3, 3), 0));

    // SetNull keeps extents and corners; a copy takes all of it.
    kBox.SetNull();
    KAxisAlignedBox kCopy(kBox);
    EXPECT_TRUE(kCopy.IsNull());
    EXPECT_TRUE(Near3(kCopy.GetMaximum(), KVector3(4, 5, 6), 0));
    kCopy.SetExtents(KVector3(0, 0, 0), KVector3(1, 1, 1));
    // Corner 4 is the maximum corner, so it moves to (1, 1, 1) when the copy gets new extents.
    EXPECT_TRUE(Near3(kCopy.GetAllCorners()[4], KVector3(1, 1, 1), 0));
}

TEST(KAxisAlignedBox, ContainsIncludesTheBoundary)
{
    KAxisAlignedBox kBox = Box(KVector3(0, 0, 0), KVector3(2, 2, 2));
    struct Case
    {
        KVector3 kPoint;
        bool bInside;
    } aCases[] = {
        {KVector3(1, 1, 1), true},  {KVector3(0, 0, 0), true},      {KVector3(2, 2, 2), true},
        {KVector3(2, 1, 0), true},  {KVector3(2.01f, 1, 1), false}, {KVector3(1, -0.01f, 1), false},
        {KVector3(1, 1, 3), false},
    };
    // Points on faces, edges and corners, such as (2, 1, 0), count as inside; 0.01 past any face
    // is outside.
    for (const Case& c : aCases)
        EXPECT_EQ(kBox.Contains(c.kPoint), c.bInside)
            << c.kPoint.x << "," << c.kPoint.y << "," << c.kPoint.z;
}

TEST(KAxisAlignedBox, Merge)
{
    KAxisAlignedBox kBox = Box(KVector3(0, 0, 0), KVector3(1, 1, 1));
    KAxisAlignedBox kNull;
    // Merging in a null box changes nothing, while merging into a null box takes the other box's
    // extents and clears the null state.
    kBox.Merge(kNull);
    EXPECT_TRUE(Near3(kBox.GetMinimum(), KVector3(0, 0, 0), 0));
    EXPECT_TRUE(Near3(kBox.GetMaximum(), KVector3(1, 1, 1), 0));

    kNull.Merge(kBox);
    EXPECT_FALSE(kNull.IsNull());
    EXPECT_TRUE(Near3(kNull.GetMinimum(), KVector3(0, 0, 0), 0));
    EXPECT_TRUE(Near3(kNull.GetMaximum(), KVector3(1, 1, 1), 0));

    // Per axis, the merge keeps the smaller minimum and the larger maximum. It takes x minimum -1
    // and y maximum 3 from the new box and the rest from kBox, giving (-1, 0, 0) to (1, 3, 1);
    // corner 2 is then (max x, max y, min z).
    kBox.Merge(Box(KVector3(-1, 0.5f, 0.2f), KVector3(0.5f, 3, 0.8f)));
    EXPECT_TRUE(Near3(kBox.GetMinimum(), KVector3(-1, 0, 0), 0));
    EXPECT_TRUE(Near3(kBox.GetMaximum(), KVector3(1, 3, 1), 0));
    EXPECT_TRUE(Near3(kBox.GetAllCorners()[2], KVector3(1, 3, 0), 0));
}

TEST(KPlane, ConstructionDistanceAndSide)
{
    KPlane kZero;
    EXPECT_TRUE(Near3(kZero.normal, KVector3::ZERO, 0));
    EXPECT_EQ(kZero.d, 0.0f);

    KPlane kPlane(KVector3::UNIT_Z, KVector3(5, 5, 2));
    // Here d = -(normal · point) = -2, the plane z = 2, so GetDistance of (0, 0, 5) is 5 - 2 = 3.
    EXPECT_EQ(kPlane.d, -2.0f);
    EXPECT_EQ(kPlane.GetDistance(KVector3(0, 0, 5)), 3.0f);
    EXPECT_EQ(kPlane.GetSide(KVector3(0, 0, 5)), KPlane::POSITIVE_SIDE);
    EXPECT_EQ(kPlane.GetSide(KVector3(0, 0, -5)), KPlane::NEGATIVE_SIDE);
    EXPECT_EQ(kPlane.GetSide(KVector3(7, -3, 2)), KPlane::NO_SIDE);
    EXPECT_EQ(KPlane::NO_SIDE, 0);
    EXPECT_EQ(KPlane::POSITIVE_SIDE, 1);
    EXPECT_EQ(KPlane::NEGATIVE_SIDE, 2);

    KPlane kConstant(KVector3::UNIT_X, 4.0f);
    EXPECT_EQ(kConstant.d, -4.0f);
    // (B - A) x (C - A) = (2, 0, 0) x (0, 2, 0) points along +z, matching the expected normal, and
    // d = -1 places the plane at z = 1.
    KPlane kThree(KVector3(0, 0, 1), KVector3(2, 0, 1), KVector3(0, 2, 1));
    EXPECT_TRUE(Near3(kThree.normal, KVector3::UNIT_Z));
    EXPECT_FLOAT_EQ(kThree.d, -1.0f);
    KPlane kCopy;
    kCopy = kThree;
    EXPECT_EQ(kCopy.d, kThree.d);
}

TEST(KPlane, Normalize)
{
    KPlane kPlane(KVector3(0, 3, 4), 10.0f);
    // The normal (0, 3, 4) has length 5, so the normal and d = -10 are both divided by 5, giving
    // (0, 0.6, 0.8) and -2.
    kPlane.Normalize();
    EXPECT_TRUE(Near3(kPlane.normal, KVector3(0, 0.6f, 0.8f)));
    EXPECT_FLOAT_EQ(kPlane.d, -2.0f);
    // A zero normal stays zero; d divided by zero.
    KPlane kDegenerate(KVector3::ZERO, 1.0f);
    kDegenerate.Normalize();
    EXPECT_TRUE(Near3(kDegenerate.normal, KVector3::ZERO, 0));
    EXPECT_TRUE(std::isinf(kDegenerate.d));
}

TEST(KRay, AgainstPlanes)
{
    KRay kRay(KVector3::ZERO, KVector3::UNIT_X);
    struct Case
    {
        KPlane kPlane;
        bool bHit;
        float fDistance;
    } aCases[] = {
        {KPlane(KVector3::UNIT_X, 5.0f), true, 5.0f},
        {KPlane(KVector3::UNIT_X, -5.0f), false, -5.0f},
        {KPlane(KVector3::UNIT_Y, 5.0f), false, 0.0f},
        {KPlane(KVector3(-1, 0, 0), -3.0f), true, 3.0f},
        {KPlane(KVector3::UNIT_X, 0.0f), true, 0.0f},
    };
    // The ray runs along +x from the origin and meets x = 5 at 5. The plane x = -5 lies behind it,
    // which is a miss that still reports -5. A parallel plane misses with 0, the flipped normal
    // with -3 is x = 3 and is hit at 3, and a plane through the origin is hit at 0.
    for (const Case& c : aCases) {
        std::pair<bool, float> kHit = kRay.Intersects(c.kPlane);
        EXPECT_EQ(kHit.first, c.bHit) << c.kPlane.d;
        EXPECT_FLOAT_EQ(kHit.second, c.fDistance) << c.kPlane.d;
        EXPECT_EQ(KMath::Intersects(kRay, c.kPlane), kHit);
    }
    EXPECT_TRUE(Near3(kRay.GetOrigin(), KVector3::ZERO, 0));
    EXPECT_TRUE(Near3(kRay.GetDirection(), KVector3::UNIT_X, 0));
}

TEST(KRay, AgainstSpheres)
{
    struct Case
    {
        KRay kRay;
        bool bHit;
        float fDistance;
    } aCases[] = {
        {KRay(KVector3(-5, 0, 0), KVector3::UNIT_X), true, 4.0f},
        {KRay(KVector3(-5, 0, 0), KVector3(2, 0, 0)), true, 2.0f},
        {KRay(KVector3(0, 0.5f, 0), KVector3::UNIT_X), true, 0.0f},
        {KRay(KVector3(5, 0, 0), KVector3::UNIT_X), false, 0.0f},
        {KRay(KVector3(-5, 2, 0), KVector3::UNIT_X), false, 0.0f},
        {KRay(KVector3(-5, 1, 0), KVector3::UNIT_X), true, 5.0f},
    };
    KSphere kSphere(1.0f, KVector3::ZERO);
    // The unit sphere is hit at 4 from x = -5, but a direction of length 2 halves that to 2, so
    // distances count steps of the direction vector. An origin inside reports 0, and a ray grazing
    // at y = 1 touches at distance 5.
    for (const Case& c : aCases) {
        std::pair<bool, float> kHit = KMath::Intersects(c.kRay, kSphere);
        EXPECT_EQ(kHit.first, c.bHit) << c.kRay.GetOrigin().x << "," << c.kRay.GetOrigin().y;
        EXPECT_NEAR(kHit.second, c.fDistance, 1e-5f);
    }
    kSphere.SetRadius(2.0f);
    kSphere.SetCenter(KVector3(1, 1, 1));
    EXPECT_EQ(kSphere.GetRadius(), 2.0f);
    EXPECT_TRUE(Near3(kSphere.GetCenter(), KVector3::UNIT_SCALE, 0));
}

TEST(KRay, AgainstBoxes)
{
    KAxisAlignedBox kBox = Box(KVector3(0, 0, 0), KVector3(2, 2, 2));
    struct Case
    {
        KRay kRay;
        bool bHit;
        float fDistance;
    } aCases[] = {
        {KRay(KVector3(-3, 1, 1), KVector3::UNIT_X), true, 3.0f},
        {KRay(KVector3(1, 1, 5), KVector3(0, 0, -1)), true, 3.0f},
        {KRay(KVector3(1, 1, 1), KVector3::UNIT_Y), true, 0.0f},
        {KRay(KVector3(-3, 1, 1), KVector3(-1, 0, 0)), false, 0.0f},
        {KRay(KVector3(-3, 5, 1), KVector3::UNIT_X), false, 0.0f},
        {KRay(KVector3(-1, -1, 1), KVector3(1, 1, 0)), true, 1.0f},
        {KRay(KVector3(-2, 1, 1), KVector3(1, 0, 0.5f)), true, 2.0f},
        {KRay(KVector3(-1, 3, 1), KVector3(1, -1, 0)), true, 1.0f},
    };
    // A start inside the box reports 0. The diagonal from (-1, -1, 1) reaches the edge (0, 0, 1)
    // after one step of (1, 1, 0). From (-2, 1, 1) along (1, 0, 0.5), two steps reach (0, 1, 2),
    // on the top face.
    for (const Case& c : aCases) {
        std::pair<bool, float> kHit = KMath::Intersects(c.kRay, kBox);
        EXPECT_EQ(kHit.first, c.bHit) << c.kRay.GetOrigin().x << "," << c.kRay.GetOrigin().y;
        EXPECT_NEAR(kHit.second, c.fDistance, 1e-5f);
    }
    KAxisAlignedBox kNull;
    EXPECT_FALSE(KMath::Intersects(KRay(KVector3::ZERO, KVector3::UNIT_X), kNull).first);
}

TEST(KMath, SphereAndPlaneAgainstBoxes)
{
    KAxisAlignedBox kBox = Box(KVector3(0, 0, 0), KVector3(2, 2, 2));
    KAxisAlignedBox kNull;
    struct SphereCase
    {
        KSphere kSphere;
        bool bHit;
    } aSpheres[] = {
        {KSphere(0.5f, KVector3(1, 1, 1)), true},  {KSphere(1.0f, KVector3(3, 1, 1)), true},
        {KSphere(0.9f, KVector3(3, 1, 1)), false}, {KSphere(1.8f, KVector3(3, 3, 3)), true},
        {KSphere(1.7f, KVector3(3, 3, 3)), false},
    };
    // The distance runs to the nearest point of the box. (3, 1, 1) is 1 from the face x = 2, so
    // radius 1 touches and 0.9 misses. (3, 3, 3) is sqrt(3), about 1.73, from the corner (2, 2,
    // 2), which falls between 1.7 and 1.8.
    for (const SphereCase& c : aSpheres) {
        EXPECT_EQ(KMath::Intersects(c.kSphere, kBox), c.bHit) << c.kSphere.GetRadius();
        EXPECT_FALSE(KMath::Intersects(c.kSphere, kNull));
    }

    struct PlaneCase
    {
        KPlane kPlane;
        bool bHit;
    } aPlanes[] = {
        {KPlane(KVector3::UNIT_Z, 1.0f), true},  {KPlane(KVector3::UNIT_Z, 2.0f), true},
        {KPlane(KVector3::UNIT_Z, 3.0f), false}, {KPlane(KVector3::UNIT_Z, -0.5f), false},
        {KPlane(KVector3(1, 1, 0), 3.9f), true}, {KPlane(KVector3(1, 1, 0), 4.1f), false},
    };
    // The plane z = 2 touches the top face, while z = -0.5 and z = 3 miss. The non-unit normal (1,
    // 1, 0) makes the planes x + y = 3.9 and x + y = 4.1, and the box's largest x + y is 4.
    for (const PlaneCase& c : aPlanes) {
        EXPECT_EQ(KMath::Intersects(c.kPlane, kBox), c.bHit) << c.kPlane.d;
        EXPECT_FALSE(KMath::Intersects(c.kPlane, kNull));
    }
}

TEST(KMath, SphereAgainstPlane)
{
    // The floor is z = 0. A unit sphere hits it while its centre is within 1 of the floor on
    // either side, so 0.5 and -1.0 hit and 1.5 and -1.5 miss.
    KPlane kFloor(KVector3::UNIT_Z, 0.0f);
    EXPECT_TRUE(KMath::Intersects(KSphere(1.0f, KVector3(0, 0, 0.5f)), kFloor));
    EXPECT_TRUE(KMath::Intersects(KSphere(1.0f, KVector3(0, 0, -1.0f)), kFloor));
    EXPECT_FALSE(KMath::Intersects(KSphere(1.0f, KVector3(0, 0, 1.5f)), kFloor));
    EXPECT_FALSE(KMath::Intersects(KSphere(1.0f, KVector3(0, 0, -1.5f)), kFloor));
}
