#ifndef TARNHAL_RENDER_FRUSTUM_H
#define TARNHAL_RENDER_FRUSTUM_H

#include "math/kaxisalignedbox.h"
#include "math/kplane.h"
#include "math/kquaternion.h"
#include "math/kvector3.h"

// The game's camera: view parameters, the GL projection of a frame and the
// six clip planes of the current view. Held by value by the Scene; the render
// queue only points at it. Angles are in degrees, distances in world units
// (Z up).
class Frustum
{
public:
    // The plane order of `planes`.
    enum Plane
    {
        RIGHT = 0,
        LEFT,
        BOTTOM,
        TOP,
        FAR,
        NEAR,
        PLANE_COUNT
    };

    Frustum();

    // Loads the projection (a 90-degree-style perspective at the fixed aspect
    // 1.33, near 1, far 5000, then the look-at of eye, target and up) and
    // leaves GL_MODELVIEW current without touching it. Needs GL.
    void Apply() const;
    // The planes of the current GL projection × model-view. Needs GL.
    void Update();
    // The planes of projection × modelview, both 16 floats in GL's
    // column-major order. Each plane is normalised; normals point inwards.
    void UpdateFromMatrices(const float* projection, const float* modelview);

    // False only when one plane has all eight corners of the box on or
    // behind it. A box that contains the eye is always visible.
    bool IsVisible(const KAxisAlignedBox& box) const;

    // Orientation from pitch (about X) and yaw (about Z), then target at
    // `distance` along the orientation's -Z from the eye, up its Y axis.
    void UpdateFreeLook();

    // The one point on all three planes; false, leaving `point` alone, when
    // they do not meet in one point.
    static bool IntersectPlanes(const KPlane& a, const KPlane& b, const KPlane& c, KVector3& point);

    // Wire boxes at the eye (blue) and target (white), axes at the eye and
    // lines to the far corners. A debug view; needs GL.
    void DebugDraw() const;

    float pitch;
    float yaw;
    float distance;
    float fov;
    KQuaternion orientation;
    KVector3 eye;
    KVector3 target;
    KVector3 up;
    KPlane planes[PLANE_COUNT];
};

#endif
