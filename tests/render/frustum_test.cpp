/*
 * Tests Frustum with hand-built GL matrices: default fields, the six planes taken from projection
 * times modelview, and box visibility. Inside counts a point only if its distance to every plane
 * is strictly positive, so the planes face inward and a point on a plane is outside. IsVisible is
 * checked on boxes that no single plane rejects, on boxes containing the eye, and on flat boxes
 * lying on a plane. The file also covers the free-look target and up vector from pitch and yaw,
 * and solving three planes for their common point.
 */
#include "render/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// GL's perspective matrix (column-major) for a vertical field of view of 90
// degrees, aspect 1, near 1 and far 100.
void Perspective(float m[16])
{
    // A 90-degree vertical view gives cot(45) = 1 on the diagonal. The far and near terms are (f +
    // n) / (n - f) = -101/99 and 2fn / (n - f) = -200/99, and m[11] = -1 makes w = -z.
    const float n = 1.0f, f = 100.0f;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = 1.0f;
    m[5] = 1.0f;
    m[10] = (f + n) / (n - f);
    m[11] = -1.0f;
    m[14] = 2.0f * f * n / (n - f);
}

void Translation(float m[16], float x, float y, float z)
{
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

bool Inside(const Frustum& frustum, const KVector3& p)
{
    // A distance of exactly 0 counts as outside.
    for (const KPlane& plane : frustum.planes)
        if (plane.GetDistance(p) <= 0.0f)
            return false;
    return true;
}

KAxisAlignedBox Box(const KVector3& min, const KVector3& max)
{
    KAxisAlignedBox box;
    box.SetExtents(min, max);
    return box;
}

}

TEST(Frustum, StartsWithTheWorldUp)
{
    Frustum frustum;
    EXPECT_EQ(frustum.fov, 90.0f);
    EXPECT_EQ(frustum.distance, 100.0f);
    EXPECT_EQ(frustum.up.z, 1.0f);
    EXPECT_EQ(frustum.up.x, 0.0f);
    EXPECT_EQ(frustum.up.y, 0.0f);
    EXPECT_EQ(frustum.orientation, KQuaternion::IDENTITY);
}

TEST(Frustum, PlanesFromProjectionAndModelview)
{
    float projection[16];
    float modelview[16];
    Perspective(projection);
    Translation(modelview, 0.0f, 0.0f, 0.0f);
    Frustum frustum;
    frustum.UpdateFromMatrices(projection, modelview);
    for (const KPlane& plane : frustum.planes)
        EXPECT_NEAR(plane.normal.Length(), 1.0f, 1e-5f);
    // The near plane passes through z = -1 and the far plane through z = -100. A 90-degree view
    // puts the side planes at 45 degrees, so their normals have components of sqrt(0.5).
    EXPECT_NEAR(frustum.planes[Frustum::NEAR].GetDistance(KVector3(0, 0, -1)), 0.0f, 1e-4f);
    EXPECT_NEAR(frustum.planes[Frustum::FAR].GetDistance(KVector3(0, 0, -100)), 0.0f, 1e-3f);
    EXPECT_NEAR(frustum.planes[Frustum::RIGHT].normal.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(frustum.planes[Frustum::TOP].normal.y, -std::sqrt(0.5f), 1e-5f);

    const struct
    {
        KVector3 point;
        bool inside;
    } points[] = {
        {{0, 0, -10}, true},    {{9, 0, -10}, true},    {{11, 0, -10}, false},
        {{0, -11, -10}, false}, {{0, 0, -0.5f}, false}, {{0, 0, -101}, false},
        {{0, 0, 10}, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(Inside(frustum, p.point), p.inside) << p.point.x << "," << p.point.z;

    // The model-view moves the world by -50 in x: the view now covers x = 50.
    Translation(modelview, -50.0f, 0.0f, 0.0f);
    frustum.UpdateFromMatrices(projection, modelview);
    EXPECT_TRUE(Inside(frustum, KVector3(50, 0, -10)));
    EXPECT_FALSE(Inside(frustum, KVector3(0, 0, -10)));
}

TEST(Frustum, Visibility)
{
    float projection[16];
    float modelview[16];
    Perspective(projection);
    Translation(modelview, 0.0f, 0.0f, 0.0f);
    Frustum frustum;
    frustum.UpdateFromMatrices(projection, modelview);
    // IsVisible also reads eye, which is set here to the origin that this identity modelview
    // implies.
    frustum.eye = KVector3(0, 0, 0);

    EXPECT_TRUE(frustum.IsVisible(Box({-1, -1, -20}, {1, 1, -10})));
    EXPECT_FALSE(frustum.IsVisible(Box({-1, -1, 10}, {1, 1, 20})));    // behind
    EXPECT_FALSE(frustum.IsVisible(Box({30, -1, -20}, {40, 1, -10}))); // right
    // A box around the eye counts even facing away from it.
    EXPECT_TRUE(frustum.IsVisible(Box({-1, -1, 0}, {1, 1, 5})));
    // Outside, beyond the edge where the right and far planes meet: each of
    // the two keeps one corner, so no plane rejects the box.
    EXPECT_TRUE(frustum.IsVisible(Box({60, -1, -200}, {200, 1, -50})));
    // The box's nearest corner is outside the frustum, so the accepted box is a conservative pass,
    // not a true overlap.
    EXPECT_FALSE(Inside(frustum, KVector3(60, 0, -50)));
}

TEST(Frustum, CornersOnAPlaneAreOutside)
{
    Frustum frustum;
    for (KPlane& plane : frustum.planes)
        plane = KPlane(KVector3(0, 0, 1), -1.0f);                   // z > -1
    frustum.planes[Frustum::FAR] = KPlane(KVector3(0, 0, 1), 0.0f); // z > 0
    frustum.eye = KVector3(0, 0, 100);
    // All corners of a flat box at z = 0 lie on the far plane, so they count as outside and the
    // box is rejected. Raising its top by 0.01 lets it through.
    EXPECT_FALSE(frustum.IsVisible(Box({-1, -1, 0}, {1, 1, 0})));
    EXPECT_TRUE(frustum.IsVisible(Box({-1, -1, 0}, {1, 1, 0.01f})));
    frustum.eye = KVector3(0, 0, 0);
    // With the eye inside the same flat box, the box counts as visible.
    EXPECT_TRUE(frustum.IsVisible(Box({-1, -1, 0}, {1, 1, 0})));
}

TEST(Frustum, FreeLookAtZero)
{
    Frustum frustum;
    frustum.eye = KVector3(1, 2, 3);
    frustum.UpdateFreeLook();
    EXPECT_NEAR(frustum.target.x, 1.0f, 1e-5f);
    EXPECT_NEAR(frustum.target.y, 2.0f, 1e-5f);
    // With zero yaw and pitch, the target is distance 100 along -z from the eye, and up is +y.
    EXPECT_NEAR(frustum.target.z, 3.0f - 100.0f, 1e-4f);
    EXPECT_NEAR(frustum.up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(frustum.up.y, 1.0f, 1e-6f);
    EXPECT_NEAR(frustum.up.z, 0.0f, 1e-6f);

    // Pitched 90 degrees up about X, the camera looks along +y.
    frustum.pitch = 90.0f;
    frustum.UpdateFreeLook();
    EXPECT_NEAR(frustum.target.y, 2.0f + 100.0f, 1e-3f);
    EXPECT_NEAR(frustum.up.z, 1.0f, 1e-5f);
}

// Yaw and pitch together: the pitch about X comes first, then the yaw about
// Z turns the pitched view; the other order would look elsewhere.
TEST(Frustum, FreeLookTurnsYawAndPitchTogether)
{
    // sqrt(0.5), the component size of 45-degree directions.
    const float h = 0.70710678f;
    const struct
    {
        float pitch, yaw;
        KVector3 look, up;
    } cases[] = {
        {90.0f, 90.0f, KVector3(-1, 0, 0), KVector3(0, 0, 1)},
        {45.0f, 90.0f, KVector3(-h, 0, -h), KVector3(-h, 0, h)},
        {45.0f, -90.0f, KVector3(h, 0, -h), KVector3(h, 0, h)},
    };
    for (const auto& c : cases) {
        Frustum frustum;
        frustum.eye = KVector3(1, 2, 3);
        frustum.pitch = c.pitch;
        frustum.yaw = c.yaw;
        frustum.UpdateFreeLook();
        // Dividing by the distance of 100 turns the target offset into a unit look direction.
        const KVector3 look = (frustum.target - frustum.eye) / 100.0f;
        EXPECT_NEAR(look.x, c.look.x, 1e-4f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(look.y, c.look.y, 1e-4f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(look.z, c.look.z, 1e-4f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(frustum.up.x, c.up.x, 1e-4f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(frustum.up.y, c.up.y, 1e-4f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(frustum.up.z, c.up.z, 1e-4f) << c.pitch << " " << c.yaw;
    }
}

TEST(Frustum, IntersectPlanes)
{
    // Pre-filled with 7s, so a result of (1, 2, 3) shows the point was written. The three axis
    // planes meet at x = 1, y = 2, z = 3.
    KVector3 point(7, 7, 7);
    ASSERT_TRUE(Frustum::IntersectPlanes(KPlane(KVector3(1, 0, 0), 1.0f),
                                         KPlane(KVector3(0, 1, 0), 2.0f),
                                         KPlane(KVector3(0, 0, 1), 3.0f), point));
    EXPECT_NEAR(point.x, 1.0f, 1e-6f);
    EXPECT_NEAR(point.y, 2.0f, 1e-6f);
    EXPECT_NEAR(point.z, 3.0f, 1e-6f);
    KVector3 untouched(7, 7, 7);
    // Two parallel planes have no single common point, so the call fails and must leave the output
    // untouched.
    EXPECT_FALSE(Frustum::IntersectPlanes(KPlane(KVector3(1, 0, 0), 1.0f),
                                          KPlane(KVector3(1, 0, 0), 2.0f),
                                          KPlane(KVector3(0, 0, 1), 3.0f), untouched));
    EXPECT_EQ(untouched.x, 7.0f);
}
