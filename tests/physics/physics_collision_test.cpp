/*
 * Tests collision between polygon bodies, rays and circles. It covers the overlap normal and
 * depth, contact point pairs, how far character–static tests push the character, ray hit distances
 * and the separating-axis choice. It also covers guards against empty or degenerate input, the 2×2
 * rotation helpers, and the separation and impulse helpers. Most cases pair a character square
 * with a static wall square at fixed positions.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/kmath.h"

using namespace physics_test;

namespace {

// The wall square sits at the origin and the character square at (x, 0), each with half-width 1 as
// the depths below show, so they overlap whenever x < 2.
struct Squares
{
    PhysicsCharacter character;
    PhysicsStaticGeometry wall;
    Squares(float x)
    {
        AddSquare(character.GetBody(), 1.0f);
        character.InitBody();
        character.SetPosition(x, 0.0f);
        AddSquare(wall.GetBody(), 1.0f);
        wall.InitBody();
    }
};

} // namespace

TEST(CollisionTest, OverlapGivesNormalDepthTwoPairsAndSeparation)
{
    Squares s(1.8f);
    KVector2 n;
    float t = 0.0f;
    ASSERT_TRUE(CollidePolygons(s.character.GetBody(), s.wall.GetBody(), n, t));
    EXPECT_NEAR(n.x, 1.0f, 1e-6f);
    EXPECT_NEAR(n.y, 0.0f, 1e-6f);
    // Negative t means penetration: the character's left edge at 1.8 − 1 = 0.8 sits 0.2 inside the
    // wall's right edge at 1.
    EXPECT_NEAR(t, -0.2f, 1e-5f);
    KVector2 onA[2], onB[2];
    ASSERT_EQ(FindContactPoints(s.character.GetBody(), s.wall.GetBody(), n, t, onA, onB), 2);
    // Each pair holds a point on the character's edge at x = 0.8 and the matching wall point at x
    // = 1, one pair per corner, at y = −1 and y = 1.
    const float expected[2][4] = {{0.8f, -1, 1, -1}, {0.8f, 1, 1, 1}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(onA[i].x, expected[i][0], 1e-5f);
        EXPECT_NEAR(onA[i].y, expected[i][1], 1e-5f);
        EXPECT_NEAR(onB[i].x, expected[i][2], 1e-5f);
        EXPECT_NEAR(onB[i].y, expected[i][3], 1e-5f);
    }
    KVector2 point(7, 7), normal(7, 7);
    float d = 7.0f;
    // Only the character moves, from 1.8 to 2.2, clear of the wall; the wall stays where it was.
    EXPECT_TRUE(TestCharacterStatic(&s.character, &s.wall, 0.1f, point, normal, d));
    EXPECT_NEAR(s.character.GetPosition().x, 2.2f, 1e-5f);
    EXPECT_EQ(s.wall.GetPosition().x, 0.0f);
    EXPECT_EQ(point.x, 7.0f); // body tests write no output
    EXPECT_EQ(d, 7.0f);
}

TEST(CollisionTest, TinyOverlapAndApartDoNothing)
{
    // An overlap of 5e-5 counts as none, and speed toward the wall gives no hit while the squares
    // are apart.
    const float positions[] = {1.99995f, 2.5f, 50.0f};
    for (float x : positions) {
        Squares s(x);
        s.character.GetBody().velocity = KVector2(-1000.0f, 5.0f);
        KVector2 p, n;
        float t = 0.0f;
        EXPECT_FALSE(TestCharacterStatic(&s.character, &s.wall, 0.1f, p, n, t)) << x;
        EXPECT_EQ(s.character.GetPosition().x, x);
    }
}

TEST(CollisionTest, RayDistances)
{
    struct Case
    {
        KVector2 origin, direction;
        bool hit;
        float x, distance;
    };
    // The wall spans x from −1 to 1. From −10 the ray enters at −1 after a distance of 9, and from
    // inside it exits at 1 after 1. A longer direction gives the same distance, and backward or
    // zero directions miss.
    const Case cases[] = {
        {{-10, 0}, {1, 0}, true, -1.0f, 9.0f}, {{0, 0}, {1, 0}, true, 1.0f, 1.0f},
        {{-10, 0}, {2, 0}, true, -1.0f, 9.0f}, {{-10, 0}, {-1, 0}, false, 0, 0},
        {{-10, 0}, {0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        Squares s(10.0f);
        PhysicsRayCast ray;
        ray.SetPosition(c.origin.x, c.origin.y);
        ray.SetDirection(c.direction.x, c.direction.y);
        KVector2 point, normal(5, 5);
        float t = -1.0f;
        EXPECT_EQ(TestStaticRay(&s.wall, &ray, 0.0f, point, normal, t), c.hit) << c.origin.x;
        if (c.hit) {
            EXPECT_NEAR(point.x, c.x, 1e-5f);
            EXPECT_NEAR(t, c.distance, 1e-5f);
        }
        // The ray test leaves the normal unwritten.
        EXPECT_EQ(normal.x, 5.0f);
    }
}

TEST(CollisionTest, RayCircleIsAHalfLine)
{
    BoundingCircle c;
    c.centre = KVector2(5, 0);
    c.radius = 1.0f;
    EXPECT_TRUE(IntersectRayCircle(c, KVector2(0, 0), KVector2(1, 0)));
    EXPECT_FALSE(IntersectRayCircle(c, KVector2(0, 0), KVector2(-1, 0)));
    // An origin inside the circle counts as a hit whatever the direction, and a zero direction
    // misses.
    EXPECT_TRUE(IntersectRayCircle(c, KVector2(5.5f, 0), KVector2(-1, 0)));
    EXPECT_FALSE(IntersectRayCircle(c, KVector2(0, 0), KVector2(0, 0)));
}

TEST(CollisionTest, TouchingCirclesDoNotOverlap)
{
    BoundingCircle a, b;
    a.radius = b.radius = 1.0f;
    b.centre = KVector2(2.0f, 0.0f);
    EXPECT_FALSE(CirclesOverlap(a, b));
    b.centre = KVector2(1.999f, 0.0f);
    EXPECT_TRUE(CirclesOverlap(a, b));
}

TEST(CollisionTest, SegmentsAxisOrder)
{
    // Record the axes PickSeparationAxis sees through a segment pair that
    // overlaps: A's two normals, B's two normals, B's then A's direction.
    RigidBody a, b;
    a.AddPoint(0, -1);
    a.AddPoint(0, 1);
    b.AddPoint(-1, 0);
    b.AddPoint(1, 0);
    KVector2 n;
    float t = 0.0f;
    // Crossing segments overlap on every axis: the chosen axis is the one of
    // least penetration, the earliest on ties (A's first normal).
    ASSERT_TRUE(CollidePolygons(a, b, n, t));
    EXPECT_NEAR(std::fabs(n.x), 1.0f, 1e-6f);
    EXPECT_NEAR(t, -1.0f, 1e-6f);
    KVector2 axes[6] = {{-2, 0}, {2, 0}, {0, 2}, {0, -2}, {2, 0}, {0, 2}};
    float values[6] = {-1, -1, -1, -1, -1, -1};
    // All six values tie at −1, so the first axis wins and is normalised: (−2, 0) gives n.x = −1.
    EXPECT_TRUE(PickSeparationAxis(axes, values, 6, n, t));
    EXPECT_EQ(n.x, -1.0f);
    testing::internal::CaptureStdout();
    // With no axes it prints Error and returns false.
    EXPECT_FALSE(PickSeparationAxis(axes, values, 0, n, t));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error\n");
}

TEST(CollisionTest, Guards)
{
    RigidBody empty, square;
    AddSquare(square, 1.0f);
    KVector2 n;
    float t = 0.0f;
    // An empty hull on either side gives no collision, and a ray misses it.
    EXPECT_FALSE(CollidePolygons(empty, square, n, t));
    EXPECT_FALSE(CollidePolygons(square, empty, n, t));
    EXPECT_FALSE(CollideBodies(empty, square, 0.0f));
    KVector2 p, no;
    float d;
    EXPECT_FALSE(IntersectRay(empty, KVector2(-5, 0), KVector2(1, 0), p, no, d));
    float s = -1.0f;
    // A zero-length segment returns its start, with a parameter of 0.
    const KVector2 c = ClosestPointOnSegment(KVector2(3, 3), KVector2(1, 2), KVector2(1, 2), &s);
    EXPECT_EQ(c.x, 1.0f);
    EXPECT_EQ(c.y, 2.0f);
    EXPECT_EQ(s, 0.0f);
    // A hull with a repeated point (a zero edge) still collides sensibly.
    RigidBody dup;
    AddSquare(dup, 1.0f);
    dup.hull.insert(dup.hull.begin() + 1, dup.hull[0]);
    dup.SetMass(1.0f);
    dup.position = KVector2(1.8f, 0.0f);
    EXPECT_TRUE(CollideBodies(dup, square, 0.0f));
    EXPECT_NEAR(dup.position.x, 2.2f, 1e-4f);
}

TEST(CollisionTest, MatrixProducts)
{
    // Matrix2(angle) rotates anticlockwise, turning (1, 0) to (0, 1). RotateBack applies the
    // inverse, and r times its transpose gives the identity.
    const Matrix2 r(KMath::HALF_PI);
    const KVector2 v = Rotate(r, KVector2(1, 0));
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    const KVector2 w = RotateBack(KVector2(1, 0), r);
    EXPECT_NEAR(w.y, -1.0f, 1e-6f);
    const Matrix2 i = Matrix2::TimesTransposed(r, r);
    EXPECT_NEAR(i.m00, 1.0f, 1e-6f);
    EXPECT_NEAR(i.m01, 0.0f, 1e-6f);
    // A default Matrix2 is all zeros.
    Matrix2 zero;
    EXPECT_EQ(zero.m11, 0.0f);
}

TEST(CollisionTest, ImmovableBodiesMoveHalfEach)
{
    RigidBody a, b;
    // Bodies with no mass set share the separation (2, 0) half each: a moves by +1 and b by −1.
    SeparateBodies(a, KVector2(0, 0), KVector2(2, 0), b);
    EXPECT_EQ(a.position.x, 1.0f);
    EXPECT_EQ(b.position.x, -1.0f);
}

TEST(CollisionTest, ImpulseStopsApproach)
{
    RigidBody a, b;
    a.SetMass(1.0f);
    a.velocity = KVector2(-3.0f, 1.0f);
    // Against b, which has no mass set, the impulse along (1, 0) ends a's approach, and the
    // expected velocity is zero in both components.
    ApplyImpulse(a, b, KVector2(0, 0), KVector2(1, 0));
    EXPECT_NEAR(a.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(a.velocity.y, 0.0f, 1e-5f);
}
