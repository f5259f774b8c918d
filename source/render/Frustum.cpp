/*
 * Implements the camera. Apply loads the perspective and the look-at into the projection matrix.
 * Update reads the GL matrices back and takes the six clip planes from their product. IsVisible
 * tests boxes against those planes, so visibility follows the last Update, not later changes to
 * the eye or the angles. UpdateFreeLook derives orientation, target and up from pitch, yaw,
 * distance and eye. DebugDraw draws those values and the far corners it intersects from the stored
 * planes.
 */
#include "render/Frustum.h"

#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "math/kmath.h"

namespace {

// Row r of the column-major matrix m as the plane (a, b, c, d).
void Row(const float* m, int r, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = m[c * 4 + r];
}

// Builds the plane a + sign·b and normalises it. For example, rows[3] − rows[0] is the clip-space
// condition w − x ≥ 0, the right plane.
KPlane MakePlane(const float* a, const float* b, float sign)
{
    KPlane plane;
    plane.normal = KVector3(a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]);
    plane.d = a[3] + sign * b[3];
    plane.Normalize();
    return plane;
}

}

// The up vector starts as the game's world up, so an Apply before any camera
// mode has run still gets a valid look-at.
Frustum::Frustum()
    : pitch(0.0f), yaw(0.0f), distance(100.0f), fov(90.0f), orientation(KQuaternion::IDENTITY),
      eye(0.0f, 0.0f, 0.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 1.0f)
{}

void Frustum::Apply() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect ratio is fixed at 1.33 whatever the window's shape.
    gluPerspective(fov, 1.33, 1.0, 5000.0);
    // The look-at is applied to the projection matrix, so the model-view stays free for per-object
    // transforms; Update's product still covers both.
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    glMatrixMode(GL_MODELVIEW);
}

void Frustum::Update()
{
    float projection[16];
    float modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    UpdateFromMatrices(projection, modelview);
}

void Frustum::UpdateFromMatrices(const float* projection, const float* modelview)
{
    float clip[16];
    // clip = projection × modelview in column-major order. Element (r, c) sums P[r][k]·M[k][c],
    // where projection[k*4+r] is P's row r, column k.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += modelview[c * 4 + k] * projection[k * 4 + r];
            clip[c * 4 + r] = sum;
        }
    float rows[4][4];
    for (int r = 0; r < 4; ++r)
        Row(clip, r, rows[r]);
    // Each plane is the fourth clip row plus or minus row x, y or z, so its normal points into the
    // view volume.
    planes[RIGHT] = MakePlane(rows[3], rows[0], -1.0f);
    planes[LEFT] = MakePlane(rows[3], rows[0], 1.0f);
    planes[BOTTOM] = MakePlane(rows[3], rows[1], 1.0f);
    planes[TOP] = MakePlane(rows[3], rows[1], -1.0f);
    planes[FAR] = MakePlane(rows[3], rows[2], -1.0f);
    planes[NEAR] = MakePlane(rows[3], rows[2], 1.0f);
}

bool Frustum::IsVisible(const KAxisAlignedBox& box) const
{
    // A box around the eye is visible without any plane test.
    if (box.Contains(eye))
        return true;
    const KVector3 c = (box.GetMinimum() + box.GetMaximum()) * 0.5f;
    const KVector3 h = (box.GetMaximum() - box.GetMinimum()) * 0.5f;
    for (const KPlane& plane : planes) {
        bool inside = false;
        // Stops at the first corner strictly in front of the plane; corners lying exactly on it
        // count as outside.
        for (int corner = 0; corner < 8 && !inside; ++corner) {
            // Bits 0, 1 and 2 of `corner` pick the minimum or the maximum on x, y and z.
            const KVector3 p(corner & 1 ? c.x + h.x : c.x - h.x, corner & 2 ? c.y + h.y : c.y - h.y,
                             corner & 4 ? c.z + h.z : c.z - h.z);
            inside = plane.GetDistance(p) > 0.0f;
        }
        if (!inside)
            return false;
    }
    return true;
}

void Frustum::UpdateFreeLook()
{
    KQuaternion qPitch;
    KQuaternion qYaw;
    qPitch.FromAngleAxis(KMath::AngleUnitsToRadians(pitch), KVector3(1.0f, 0.0f, 0.0f));
    qYaw.FromAngleAxis(KMath::AngleUnitsToRadians(yaw), KVector3(0.0f, 0.0f, 1.0f));
    // Pitch is applied about the local X axis first, then yaw about world Z.
    orientation = qYaw * qPitch;
    // The camera looks along its orientation's −Z axis.
    target = eye - orientation.ZAxis() * distance;
    up = orientation.YAxis();
}

bool Frustum::IntersectPlanes(const KPlane& a, const KPlane& b, const KPlane& c, KVector3& point)
{
    const float denominator = a.normal.CrossProduct(b.normal).DotProduct(c.normal);
    // The denominator is zero when two normals are parallel or all three lie in one plane. The
    // test is exact, so nearly parallel planes give a very distant point.
    if (denominator == 0.0f)
        return false;
    // Three-plane intersection for planes of the form n·p + d = 0, divided by the triple product
    // a·(b×c).
    point = (b.normal.CrossProduct(c.normal) * -a.d - c.normal.CrossProduct(a.normal) * b.d -
             a.normal.CrossProduct(b.normal) * c.d) /
            denominator;
    return true;
}

void Frustum::DebugDraw() const
{
    KAxisAlignedBox box;
    const KVector3 half(2.5f, 2.5f, 2.5f);
    glColor3f(0.0f, 0.0f, 1.0f);
    box.SetExtents(eye - half, eye + half);
    DrawBox(box);
    glColor3f(1.0f, 1.0f, 1.0f);
    box.SetExtents(target - half, target + half);
    DrawBox(box);

    glPushMatrix();
    glTranslatef(eye.x, eye.y, eye.z);
    float radians = 0.0f;
    KVector3 axis;
    orientation.ToAngleAxis(radians, axis);
    glRotatef(KMath::RadiansToAngleUnits(radians), axis.x, axis.y, axis.z);
    DrawAxes(15.0f);
    glPopMatrix();

    KVector3 corners[4];
    // Each call comes before `&& found`, so all four intersections are computed even after one
    // fails.
    bool found = IntersectPlanes(planes[RIGHT], planes[TOP], planes[FAR], corners[0]);
    found = IntersectPlanes(planes[LEFT], planes[TOP], planes[FAR], corners[1]) && found;
    found = IntersectPlanes(planes[RIGHT], planes[BOTTOM], planes[FAR], corners[2]) && found;
    found = IntersectPlanes(planes[LEFT], planes[BOTTOM], planes[FAR], corners[3]) && found;
    if (!found)
        return;
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    for (const KVector3& corner : corners) {
        glVertex3f(eye.x, eye.y, eye.z);
        glVertex3f(corner.x, corner.y, corner.z);
    }
    glEnd();
    glBegin(GL_LINE_LOOP);
    // The order 0, 1, 3, 2 walks around the far rectangle instead of crossing its diagonal.
    for (int i : {0, 1, 3, 2})
        glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    glEnd();
}
