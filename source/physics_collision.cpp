/*
 * Implements the collision geometry behind the world's pair tests. CollideBodies asks
 * CollidePolygons for a separating-axis result in B's local frame, where every edge normal and the
 * relative motion is an axis tested by TestAxis and PickSeparationAxis picks the contact normal
 * and t. FindContactPoints then takes each hull's support feature along that normal and pairs up
 * to two points, and SeparateBodies moves overlapping bodies apart by their inverse masses.
 * ApplyImpulse gives a velocity response with optional friction, IntersectRay casts a half-line
 * against a hull, and the four Test functions are the pair handlers the world registers. Body
 * angles are in degrees.
 */
#include "physics.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "math/kmath.h"

namespace {

// a.x·b.y − a.y·b.x
float Cross(const KVector2& a, const KVector2& b)
{
    return a.x * b.y - a.y * b.x;
}

// One axis for every edge of both hulls, the relative motion and the two
// directions of two-point hulls: 1 + 32 + 32 at most (a two-point hull has
// only two edges, so its extra axis never pushes past that).
constexpr int MaxAxes = 1 + 2 * RigidBody::MaxHullPoints;

bool SameSign(float a, float b)
{
    // Zero has neither sign, so a zero operand never matches.
    return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f);
}

Matrix2 Orientation(const RigidBody& body)
{
    return Matrix2(DegreesToRadians(body.angle));
}

} // namespace

Matrix2::Matrix2(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A counter-clockwise rotation by radians: (1, 0) maps to (cos, sin).
    m00 = c;
    m01 = -s;
    m10 = s;
    m11 = c;
}

Matrix2 Matrix2::TimesTransposed(const Matrix2& a, const Matrix2& b)
{
    Matrix2 r;
    // Computes a·bᵀ; for the two body rotations this is A's orientation relative to B, a rotation
    // by angle A minus angle B.
    r.m00 = a.m00 * b.m00 + a.m01 * b.m01;
    r.m01 = a.m00 * b.m10 + a.m01 * b.m11;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m01;
    r.m11 = a.m10 * b.m10 + a.m11 * b.m11;
    return r;
}

KVector2 Rotate(const Matrix2& m, const KVector2& v)
{
    return KVector2(m.m00 * v.x + m.m01 * v.y, m.m10 * v.x + m.m11 * v.y);
}

KVector2 RotateBack(const KVector2& v, const Matrix2& m)
{
    // Applies the transpose, which for a rotation undoes Rotate.
    return KVector2(m.m00 * v.x + m.m10 * v.y, m.m01 * v.x + m.m11 * v.y);
}

bool CirclesOverlap(const BoundingCircle& a, const BoundingCircle& b)
{
    const float r = a.radius + b.radius;
    // Strict: circles that only touch do not overlap.
    return r * r > (a.centre - b.centre).SquaredLength();
}

bool IntersectRay(const RigidBody& body, const KVector2& origin, const KVector2& direction,
                  KVector2& point, KVector2&, float& distance)
{
    const size_t n = body.hull.size();
    if (n == 0)
        return false;
    bool hit = false;
    float best = 85465168.0f;
    const Matrix2 r(DegreesToRadians(body.angle));
    // Each corner goes to world space once, as the start of one edge and the
    // end of the one before.
    const KVector2 first = body.position + Rotate(r, body.hull[0]);
    KVector2 w0 = first;
    for (size_t i = 0; i < n; ++i) {
        const KVector2 w1 = i + 1 < n ? body.position + Rotate(r, body.hull[i + 1]) : first;
        const KVector2 e = w1 - w0;
        // Solves w0 + e·u = origin + direction·s by crossing both sides with the direction and
        // with the edge: u = nu / den and s = ns / den.
        const float den = Cross(e, direction);
        const KVector2 rel = w0 - origin;
        const float nu = Cross(direction, rel);
        const float ns = Cross(e, rel);
        w0 = w1;
        // Edges parallel to the ray give no single crossing and are skipped.
        if (den >= -1e-8f && den < 1e-8f)
            continue;
        // A quotient is positive only when both operands have one sign, so
        // the divisions are left out for edges the half-line cannot cross.
        if (!(SameSign(nu, den) && SameSign(ns, den)))
            continue;
        const float u = nu / den;
        const float s = ns / den;
        // Both bounds are strict, so a hit exactly on a corner or at the origin is skipped; the
        // nearest crossing along the ray wins.
        if (u > 0.0f && u < 1.0f && s > 0.0f && s < best) {
            point = origin + direction * s;
            // Equals s only when the direction has unit length.
            distance = (point - origin).Length();
            best = s;
            hit = true;
        }
    }
    return hit;
}

void ProjectHull(const std::vector<KVector2>& hull, const KVector2& axis, float& minimum,
                 float& maximum)
{
    // The hull must not be empty, since its first point seeds both bounds.
    minimum = maximum = hull[0].DotProduct(axis);
    for (size_t i = 1; i < hull.size(); ++i) {
        const float d = hull[i].DotProduct(axis);
        if (d < minimum)
            minimum = d;
        else if (d > maximum)
            maximum = d;
    }
}

bool TestAxis(const std::vector<KVector2>& hullA, const std::vector<KVector2>& hullB,
              const KVector2& axis, const KVector2& offset, const KVector2& velocity,
              const Matrix2& orientation, float& value, float timeLimit)
{
    float minA, maxA, minB, maxB;
    // Projecting A's local points on the axis rotated back into A's frame equals projecting A
    // rotated into B's frame; the offset then shifts A's interval.
    ProjectHull(hullA, RotateBack(axis, orientation), minA, maxA);
    ProjectHull(hullB, axis, minB, maxB);
    const float h = offset.DotProduct(axis);
    minA += h;
    maxA += h;
    const float d0 = minA - maxB;
    const float d1 = minB - maxA;
    // Both gaps non-positive means the intervals overlap; the value is the larger gap, minus the
    // overlap depth: A [0, 2] and B [1, 3] give d0 = -3, d1 = -1 and value -1.
    if (d0 <= 0.0f && d1 <= 0.0f) {
        value = d0 > d1 ? d0 : d1;
        return true;
    }
    const float w = velocity.DotProduct(axis);
    if (std::fabs(w) < 1e-7f)
        return false;
    // The times when A's moving interval starts and stops touching B's. A [0, 1], B [3, 4] and w =
    // 2 give t0 = 2, t1 = 1, swapped into entry 1 and exit 2, so the value is 1.
    float t0 = -d0 / w;
    float t1 = d1 / w;
    if (t0 > t1) {
        const float swap = t0;
        t0 = t1;
        t1 = swap;
    }
    value = t0 > 0.0f ? t0 : t1;
    if (value < 0.0f)
        return false;
    return value <= timeLimit;
}

bool PickSeparationAxis(KVector2* axes, float* values, int count, KVector2& n, float& t)
{
    if (count <= 0) {
        std::printf("Error\n");
        return false;
    }
    t = 0.0f;
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        // A positive value is an entry time, and the latest entry over all axes is when the hulls
        // first touch.
        if (values[i] > 0.0f && values[i] > t) {
            chosen = i;
            t = values[i];
            n = axes[i].NormalizedCopy();
        }
    }
    if (chosen >= 0)
        return true;
    for (int i = 0; i < count; ++i) {
        // Without entry times the axes are normalised in place and the depths divided by their
        // lengths, turning projections into distances; the largest, the shallowest penetration,
        // wins.
        const float l = axes[i].Normalize();
        // A zero axis (an edge of zero length) tells nothing.
        if (l == 0.0f)
            continue;
        values[i] /= l;
        if (values[i] > t || chosen < 0) {
            chosen = i;
            t = values[i];
            n = axes[i];
        }
    }
    return chosen >= 0;
}

bool CollidePolygons(const RigidBody& a, const RigidBody& b, KVector2& n, float& t)
{
    const std::vector<KVector2>& ha = a.hull;
    const std::vector<KVector2>& hb = b.hull;
    // Fails when neither hull has an edge or either hull is empty.
    if (ha.size() < 2 && hb.size() < 2)
        return false;
    if (ha.empty() || hb.empty())
        return false;
    const Matrix2 oa = Orientation(a);
    const Matrix2 ob = Orientation(b);
    const Matrix2 o = Matrix2::TimesTransposed(oa, ob);
    // Everything is worked in B's local frame: A's offset and the relative velocity are rotated
    // back by B's orientation.
    const KVector2 x = RotateBack(a.position - b.position, ob);
    const KVector2 v = RotateBack(a.velocity - b.velocity, ob);

    KVector2 axes[MaxAxes];
    float values[MaxAxes];
    int count = 0;
    // The incoming t is the time limit for every axis. CollideBodies passes 0, so a separated axis
    // there passes only with a value of exactly 0.
    const float limit = t;
    // Records each axis and its value; any failing axis separates the hulls and ends the test.
    auto test = [&](const KVector2& axis) {
        axes[count] = axis;
        values[count] = 0.0f;
        return TestAxis(ha, hb, axis, x, v, o, values[count++], limit);
    };
    // With relative motion, the axis perpendicular to it is tested first.
    if (v.DotProduct(v) > 1e-5f && !test(KVector2(-v.y, v.x)))
        return false;
    const size_t na = ha.size();
    const size_t nb = hb.size();
    if (na > 1) {
        for (size_t i = 0; i < na; ++i) {
            // The normal of the edge from the previous point, rotated from A's frame into B's.
            const KVector2 e = ha[i] - ha[i == 0 ? na - 1 : i - 1];
            if (!test(Rotate(o, KVector2(-e.y, e.x))))
                return false;
        }
    }
    if (nb > 1) {
        for (size_t i = 0; i < nb; ++i) {
            const KVector2 e = hb[i] - hb[i == 0 ? nb - 1 : i - 1];
            if (!test(KVector2(-e.y, e.x)))
                return false;
        }
    }
    // A two-point hull is a segment, so its direction is tested as well as its normal.
    if (nb == 2 && !test(hb[1] - hb[0]))
        return false;
    if (na == 2 && !test(Rotate(o, ha[1] - ha[0])))
        return false;
    if (!PickSeparationAxis(axes, values, count, n, t))
        return false;
    // Flipped to point from B toward A, then rotated into world space.
    if (n.DotProduct(x) < 0.0f)
        n = -n;
    n = Rotate(ob, n);
    return true;
}

KVector2 HullPointToWorld(const KVector2& p, const KVector2& position, const KVector2& velocity,
                          const Matrix2& orientation, float t)
{
    KVector2 w = position + Rotate(orientation, p);
    // Only a positive t is a time of impact that moves the point ahead; overlaps use the current
    // positions.
    if (t > 0.0f)
        w += velocity * t;
    return w;
}

int SupportPoints(const KVector2& n, float t, const std::vector<KVector2>& hull,
                  const KVector2& position, const KVector2& velocity, const Matrix2& orientation,
                  KVector2* out)
{
    if (hull.empty())
        return 0;
    const KVector2 m = RotateBack(n, orientation);
    float dmin = hull[0].DotProduct(m);
    for (size_t i = 1; i < hull.size(); ++i) {
        const float d = hull[i].DotProduct(m);
        if (d < dmin)
            dmin = d;
    }
    const KVector2 perp(-m.y, m.x);
    float keys[2] = {0.0f, 0.0f};
    int count = 0;
    for (const KVector2& p : hull) {
        // Keeps the points within 0.001 of the hull's lowest projection on n, the hull's face or
        // corner toward -n.
        if (!(p.DotProduct(m) < dmin + 0.001f))
            continue;
        const KVector2 w = HullPointToWorld(p, position, velocity, orientation, t);
        const float key = w.DotProduct(perp);
        if (count < 2) {
            out[count] = w;
            keys[count++] = key;
            continue;
        }
        // Beyond two points only the extremes along the perpendicular are kept, so a face gives
        // its two ends.
        const int low = keys[0] <= keys[1] ? 0 : 1;
        const int high = 1 - low;
        if (key < keys[low]) {
            out[low] = w;
            keys[low] = key;
        } else if (key > keys[high]) {
            out[high] = w;
            keys[high] = key;
        }
    }
    return count;
}

KVector2 ClosestPointOnSegment(const KVector2& p, const KVector2& s, const KVector2& e,
                               float* parameter)
{
    const KVector2 d = e - s;
    const float l2 = d.SquaredLength();
    // A zero-length segment gives its start; otherwise u is clamped to [0, 1]. p = (5, 1) on (0,
    // 0) to (2, 0) gives u = 2.5, clamped to 1, so (2, 0).
    float u = l2 > 0.0f ? (p - s).DotProduct(d) / l2 : 0.0f;
    if (u < 0.0f)
        u = 0.0f;
    else if (u > 1.0f)
        u = 1.0f;
    if (parameter)
        *parameter = u;
    return s + d * u;
}

namespace {

// Orders the ends of a segment (count 2) along q, first end lowest, and gives
// their projections; a single point (count 1) is its own lowest and highest.
void OrderAlong(const KVector2& q, KVector2* ends, int count, float* low, float* high)
{
    *low = *high = ends[0].DotProduct(q);
    if (count != 2)
        return;
    *high = ends[1].DotProduct(q);
    if (*high < *low) {
        std::swap(*low, *high);
        std::swap(ends[0], ends[1]);
    }
}

}

int PairSupportPoints(const KVector2& n, const KVector2* s0In, int c0, const KVector2* s1In, int c1,
                      KVector2* onA, KVector2* onB)
{
    if (c0 == 0 || c1 == 0)
        return 0;
    if (c0 == 1 && c1 == 1) {
        onA[0] = s0In[0];
        onB[0] = s1In[0];
        return 1;
    }
    KVector2 s0[2] = {s0In[0], c0 == 2 ? s0In[1] : KVector2()};
    KVector2 s1[2] = {s1In[0], c1 == 2 ? s1In[1] : KVector2()};
    const KVector2 q(-n.y, n.x);
    float min0, max0, min1, max1;
    OrderAlong(q, s0, c0, &min0, &max0);
    OrderAlong(q, s1, c1, &min1, &max1);
    // Features whose extents along the tangent do not overlap give no contact.
    if (min0 > max1 || min1 > max0)
        return 0;
    // The feature that starts later along the tangent supplies its own end, and the other supplies
    // its closest point to it.
    if (min0 > min1) {
        onA[0] = s0[0];
        onB[0] = ClosestPointOnSegment(s0[0], s1[0], s1[1]);
    } else {
        onA[0] = ClosestPointOnSegment(s1[0], s0[0], s0[1]);
        onB[0] = s1[0];
    }
    // When either feature is a single point, one contact is enough.
    if (max0 == min0 || max1 == min1)
        return 1;
    if (max0 < max1) {
        onA[1] = s0[1];
        onB[1] = ClosestPointOnSegment(s0[1], s1[0], s1[1]);
    } else {
        onA[1] = ClosestPointOnSegment(s1[1], s0[0], s0[1]);
        onB[1] = s1[1];
    }
    return 2;
}

int FindContactPoints(const RigidBody& a, const RigidBody& b, const KVector2& n, float t,
                      KVector2* onA, KVector2* onB)
{
    KVector2 s0[2], s1[2];
    const int c0 = SupportPoints(n, t, a.hull, a.position, a.velocity, Orientation(a), s0);
    const int c1 = SupportPoints(-n, t, b.hull, b.position, b.velocity, Orientation(b), s1);
    return PairSupportPoints(n, s0, c0, s1, c1, onA, onB);
}

void SeparateBodies(RigidBody& a, const KVector2& ca, const KVector2& cb, RigidBody& b)
{
    // Shares the gap between the contact points by inverse mass, static bodies counting as 0: a
    // moving body against a static one closes the whole gap alone.
    const KVector2 d = (cb - ca) * 1.0f;
    float ma = a.isStatic ? 0.0f : a.inverseMass;
    float mb = b.isStatic ? 0.0f : b.inverseMass;
    float m = ma + mb;
    if (m <= 0.0f) {
        // When no body has mass to move, each takes half the gap.
        ma = mb = 0.5f;
        m = 1.0f;
    }
    if (ma > 0.0f)
        a.position += d * (ma / m);
    if (mb > 0.0f)
        b.position -= d * (mb / m);
}

bool CollideBodies(RigidBody& a, RigidBody& b, float)
{
    KVector2 n;
    float t = 0.0f;
    if (!CollidePolygons(a, b, n, t))
        return false;
    // A t this close to 0 is a mere touch and reports no collision.
    if (std::fabs(t) < 0.0001f)
        return false;
    KVector2 onA[2], onB[2];
    const int pairs = FindContactPoints(a, b, n, t, onA, onB);
    // Only overlaps are pushed apart; the contact points are found once, before the first move,
    // and each pair is applied in turn.
    if (t < 0.0f) {
        for (int i = 0; i < pairs; ++i)
            SeparateBodies(a, onA[i], onB[i], b);
    }
    return true;
}

namespace {

// One impulse along dir at point, cancelling the relative velocity along it
// when the bodies move into each other that way.
void ImpulseAlong(RigidBody& a, RigidBody& b, const KVector2& point, const KVector2& dir)
{
    const KVector2 ra = point - a.position;
    const KVector2 rb = point - b.position;
    const float wa = a.angularVelocity * KMath::DEG_TO_RAD;
    const float wb = b.angularVelocity * KMath::DEG_TO_RAD;
    const KVector2 va = a.velocity + ra.Perpendicular() * wa;
    const KVector2 vb = b.velocity + rb.Perpendicular() * wb;
    const float vn = (va - vb).DotProduct(dir);
    // Bodies already separating or sliding along dir get nothing.
    if (vn >= 0.0f)
        return;
    const float ca = Cross(ra, dir);
    const float cb = Cross(rb, dir);
    const float k =
        a.inverseMass + b.inverseMass + ca * ca * a.inverseInertia + cb * cb * b.inverseInertia;
    if (k <= 0.0f)
        return;
    // Cancels the relative velocity along dir with no bounce. Two bodies with inverse mass 1, no
    // rotation and vn = -2 give k = 2 and j = 1, so each changes by 1 along dir and vn becomes 0.
    const float j = -vn / k;
    a.velocity += dir * (j * a.inverseMass);
    b.velocity -= dir * (j * b.inverseMass);
    a.angularVelocity += ca * j * a.inverseInertia * KMath::RAD_TO_DEG;
    b.angularVelocity -= cb * j * b.inverseInertia * KMath::RAD_TO_DEG;
}

} // namespace

void ApplyImpulse(RigidBody& a, RigidBody& b, const KVector2& point, const KVector2& n,
                  bool friction)
{
    ImpulseAlong(a, b, point, n);
    if (!friction)
        return;
    // The tangent that opposes the remaining sliding.
    KVector2 tangent = n.Perpendicular();
    const KVector2 va =
        a.velocity + (point - a.position).Perpendicular() * (a.angularVelocity * KMath::DEG_TO_RAD);
    const KVector2 vb =
        b.velocity + (point - b.position).Perpendicular() * (b.angularVelocity * KMath::DEG_TO_RAD);
    // The tangent is flipped to oppose the sliding measured after the normal impulse, so the
    // second call cancels all of it.
    if ((va - vb).DotProduct(tangent) > 0.0f)
        tangent = -tangent;
    ApplyImpulse(a, b, point, tangent, false);
}

bool TestCharacterStatic(PhysicsCharacter* a, PhysicsStaticGeometry* b, float dt, KVector2&,
                         KVector2&, float&)
{
    // No circle check before the polygon test, and point, normal and t are not written.
    return CollideBodies(a->GetBody(), b->GetBody(), dt);
}

bool TestCharacterCharacter(PhysicsCharacter* a, PhysicsCharacter* b, float dt, KVector2&,
                            KVector2&, float&)
{
    if (!CirclesOverlap(a->GetBoundingCircle(), b->GetBoundingCircle()))
        return false;
    return CollideBodies(a->GetBody(), b->GetBody(), dt);
}

bool TestCharacterRay(PhysicsCharacter* a, PhysicsRayCast* b, float, KVector2& point,
                      KVector2& normal, float& t)
{
    const KVector2 o = b->GetPosition();
    const KVector2 d = b->GetDirection();
    if (!IntersectRayCircle(a->GetBoundingCircle(), o, d))
        return false;
    // The bounding circle rejects early; t receives the hit's distance along the ray.
    return IntersectRay(a->GetBody(), o, d, point, normal, t);
}

bool TestStaticRay(PhysicsStaticGeometry* a, PhysicsRayCast* b, float, KVector2& point,
                   KVector2& normal, float& t)
{
    const KVector2 o = b->GetPosition();
    const KVector2 d = b->GetDirection();
    if (!IntersectRayCircle(a->GetBoundingCircle(), o, d))
        return false;
    return IntersectRay(a->GetBody(), o, d, point, normal, t);
}
