/*
 * Holds one rigid body's state and its hull of local-space points, and derives what the collision
 * code needs from them. ApplyForce and direct torque writes accumulate until Integrate, which
 * advances the body with drag and speed caps and then clears them, so forces must be applied
 * before each integration. Hulls are built by appending points (AddPoint, AddBox,
 * MakeRegularPolygon, LoadHull) up to MaxHullPoints, optionally recentred, and then give a
 * bounding circle, a box and, from a density, the mass and inertia.
 */
#include "physics.h"

#include <cmath>
#include <cstdio>

#include "core/CfoNode.h"
#include "math/kmath.h"

namespace {
// a.x·b.y − a.y·b.x, the usual sign (KVector2::CrossProduct has the other).
float Cross(const KVector2& a, const KVector2& b)
{
    return a.x * b.y - a.y * b.x;
}
} // namespace

RigidBody::RigidBody()
    : force(), torque(0.0f), inverseMass(0.0f), inverseInertia(0.0f), velocity(),
      angularVelocity(0.0f), position(), angle(0.0f), maxSpeed(0.0f), maxAngularSpeed(0.0f), hull(),
      isStatic(false), mHullFullReported(false)
{}

RigidBody::~RigidBody() {}

void RigidBody::Integrate(float dt)
{
    // Explicit Euler: position moves with the previous velocity, and the velocity then gains force
    // minus a drag of ten times itself. With velocity (100, 0), no force, inverseMass 1 and dt 0.1
    // it becomes (100, 0) + (-1000, 0) * 0.1 = (0, 0).
    position += velocity * dt;
    angle += angularVelocity * dt;
    velocity += (force - velocity * 10.0f) * (dt * inverseMass);
    angularVelocity += (torque - 100.0f * angularVelocity) * dt * inverseInertia;
    const float speed2 = velocity.SquaredLength();
    // A maxSpeed of 0 turns the cap off. With maxSpeed 5 and velocity (6, 8), speed² 100 exceeds
    // 25 and the velocity scales to (3, 4); the speed² floor keeps the square root away from zero.
    if (maxSpeed > 0.0f && speed2 > 0.001f && maxSpeed * maxSpeed < speed2)
        velocity = velocity * (1.0f / std::sqrt(speed2)) * maxSpeed;
    if (maxAngularSpeed > 0.0f && std::fabs(angularVelocity) > maxAngularSpeed)
        angularVelocity = angularVelocity > 0.0f ? maxAngularSpeed : -maxAngularSpeed;
    force = KVector2();
    torque = 0.0f;
}

void RigidBody::SetMass(float mass)
{
    inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
}

void RigidBody::ApplyForce(const KVector2& f, const KVector2& point)
{
    force += f;
    // The lever arm is measured from the body's position, so a force applied at the position adds
    // no torque; lever (1, 0) with force (0, 1) adds +1.
    torque += Cross(point - position, f);
}

int RigidBody::AddPoint(float x, float y)
{
    if (hull.size() >= static_cast<size_t>(MaxHullPoints)) {
        // One line per body: a long list would flood the output otherwise.
        if (!mHullFullReported)
            std::printf("RigidBody: hull full (%d points), point %g,%g and any later refused\n",
                        MaxHullPoints, x, y);
        mHullFullReported = true;
        return -1;
    }
    hull.push_back(KVector2(x, y));
    return static_cast<int>(hull.size()) - 1;
}

void RigidBody::MakeRegularPolygon(float radius, int count)
{
    if (count <= 0)
        return;
    // Points are appended to any existing hull. The angle starts at π/count and advances before
    // each point, so the first vertex lies at 3π/count: for count 6 the vertices sit at 90, 150,
    // 210, 270, 330 and 30 degrees.
    float a = KMath::PI / count;
    for (int i = 0; i < count; ++i) {
        a += KMath::TWO_PI / count;
        AddPoint(std::cos(a) * radius, std::sin(a) * radius);
    }
}

void RigidBody::LoadHull(const CfoNode* node, bool centre)
{
    if (!node)
        return;
    for (CfoNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        const CfoNode* item = child->FirstChild();
        if (!item)
            continue;
        const KVector2 p = ParseVector2(item->GetName());
        AddPoint(p.x, p.y);
    }
    if (centre)
        CentreHull();
}

void RigidBody::CentreHull()
{
    if (hull.empty())
        return;
    KVector2 sum;
    for (const KVector2& p : hull)
        sum += p;
    const KVector2 c = sum * (1.0f / static_cast<float>(hull.size()));
    // The position is set to the plain average of the points, not added to: the square (0,0),
    // (2,0), (2,2), (0,2) gives position (1, 1) and points at ±1.
    position = c;
    for (KVector2& p : hull)
        p -= c;
}

BoundingCircle RigidBody::ComputeBoundingCircle() const
{
    BoundingCircle circle;
    float best = 0.0f;
    for (const KVector2& p : hull) {
        const float d = p.SquaredLength();
        if (d > best)
            best = d;
    }
    // The radius reaches the hull point farthest from the local origin; an empty hull gives 0, and
    // the centre is not set here.
    circle.radius = std::sqrt(best);
    return circle;
}

void RigidBody::ComputeBoundingBox(KVector2* minimum, KVector2* maximum) const
{
    KVector2 lo, hi;
    for (const KVector2& p : hull) {
        for (size_t k = 0; k < 2; ++k) {
            if (p[k] < lo[k])
                lo[k] = p[k];
            if (p[k] > hi[k])
                hi[k] = p[k];
        }
    }
    if (minimum)
        *minimum = lo;
    if (maximum)
        *maximum = hi;
}

void RigidBody::AddBox(float width, float height)
{
    AddPoint(-width / 2, -height / 2);
    AddPoint(width / 2, -height / 2);
    AddPoint(width / 2, height / 2);
    AddPoint(-width / 2, height / 2);
}

void RigidBody::SetMassFromDensity(float density)
{
    if (hull.empty())
        return;
    float area = 0.0f;
    float weighted = 0.0f;
    float weights = 0.0f;
    const size_t n = hull.size();
    for (size_t i = 0; i < n; ++i) {
        const KVector2& pi = hull[i];
        const KVector2& pj = hull[(i + n - 1) % n];
        // Each edge pairs a point with its predecessor; the crosses give the signed area and
        // weight the inertia sum. For AddBox(2, 2) every edge crosses to 2, so area = 4 and
        // weighted / weights = 32 / 8 = 4; density 1000 then gives mass 4 and inertia 4 / 6 * 4 ≈
        // 2.67.
        const float c = Cross(pj, pi);
        area += c * 0.5f;
        const float w = std::fabs(c);
        weights += w;
        weighted += w * (pi.DotProduct(pi) + pi.DotProduct(pj) + pj.DotProduct(pj));
    }
    const float mass = density * std::fabs(area) / 1000.0f;
    const float inertia = weights > 0.0f ? mass / 6.0f * weighted / weights : 0.0f;
    // A flat hull has no area: it stays as it was rather than take infinities.
    if (mass <= 0.0f || inertia <= 0.0f)
        return;
    inverseMass = 1.0f / mass;
    inverseInertia = 1.0f / inertia;
}

KVector2 RigidBody::GetPointVelocity(const KVector2& point) const
{
    // The rotational part is a unit perpendicular scaled by angularVelocity, so its length does
    // not grow with the point's distance from the position.
    return velocity + (point - position).Perpendicular().NormalizedCopy() * angularVelocity;
}
