#ifndef TARNHAL_PHYSICS_COLLISION_H
#define TARNHAL_PHYSICS_COLLISION_H

// The pair tests of the physics world and the geometry behind them. Included
// through physics.h. cross(a, b) here is a.x·b.y − a.y·b.x.

#include "physics_objects.h"

// A 2x2 matrix, row by row.
struct Matrix2
{
    float m00 = 0.0f, m01 = 0.0f, m10 = 0.0f, m11 = 0.0f;

    Matrix2() = default;
    // The rotation by radians counterclockwise.
    explicit Matrix2(float radians);

    // a · bᵀ
    static Matrix2 TimesTransposed(const Matrix2& a, const Matrix2& b);
};

// m · v
KVector2 Rotate(const Matrix2& m, const KVector2& v);
// mᵀ · v
KVector2 RotateBack(const KVector2& v, const Matrix2& m);

// The four pair tests. Body tests separate overlapping bodies and write no
// output; ray tests write point and distance on a hit, never the normal.
bool TestCharacterStatic(PhysicsCharacter* a, PhysicsStaticGeometry* b, float dt, KVector2& point,
                         KVector2& normal, float& t);
bool TestCharacterCharacter(PhysicsCharacter* a, PhysicsCharacter* b, float dt, KVector2& point,
                            KVector2& normal, float& t);
bool TestCharacterRay(PhysicsCharacter* a, PhysicsRayCast* b, float dt, KVector2& point,
                      KVector2& normal, float& t);
bool TestStaticRay(PhysicsStaticGeometry* a, PhysicsRayCast* b, float dt, KVector2& point,
                   KVector2& normal, float& t);

// True when the circles overlap (touching is apart).
bool CirclesOverlap(const BoundingCircle& a, const BoundingCircle& b);
// The half-line from origin along direction against a circle; a zero
// direction hits nothing.
inline bool IntersectRayCircle(const BoundingCircle& circle, const KVector2& origin,
                               const KVector2& direction)
{
    const float dd = direction.DotProduct(direction);
    if (dd == 0.0f)
        return false;
    float s = (circle.centre - origin).DotProduct(direction) / dd;
    if (s < 0.0f)
        s = 0.0f;
    const KVector2 q = origin + direction * s;
    return circle.radius * circle.radius >= (circle.centre - q).SquaredLength();
}
// The nearest crossing of the half-line with the hull's edges.
bool IntersectRay(const RigidBody& body, const KVector2& origin, const KVector2& direction,
                  KVector2& point, KVector2& normal, float& distance);
// True when the hulls overlap; then separates them. An empty hull never
// collides.
bool CollideBodies(RigidBody& a, RigidBody& b, float dt);
// Separating axes with relative motion; n points from b towards a (world).
bool CollidePolygons(const RigidBody& a, const RigidBody& b, KVector2& n, float& t);
bool TestAxis(const std::vector<KVector2>& hullA, const std::vector<KVector2>& hullB,
              const KVector2& axis, const KVector2& offset, const KVector2& velocity,
              const Matrix2& orientation, float& value, float timeLimit);
void ProjectHull(const std::vector<KVector2>& hull, const KVector2& axis, float& minimum,
                 float& maximum);
// Picks the normal and t from tested axes (normalising them in place); prints
// "Error" and returns false when there is none.
bool PickSeparationAxis(KVector2* axes, float* values, int count, KVector2& n, float& t);
// Up to two contact pairs; returns their count.
int FindContactPoints(const RigidBody& a, const RigidBody& b, const KVector2& n, float t,
                      KVector2* onA, KVector2* onB);
int SupportPoints(const KVector2& n, float t, const std::vector<KVector2>& hull,
                  const KVector2& position, const KVector2& velocity, const Matrix2& orientation,
                  KVector2* out);
int PairSupportPoints(const KVector2& n, const KVector2* s0, int c0, const KVector2* s1, int c1,
                      KVector2* onA, KVector2* onB);
// The closest point of segment (s, e) to p; a zero-length segment gives s.
KVector2 ClosestPointOnSegment(const KVector2& p, const KVector2& s, const KVector2& e,
                               float* parameter = nullptr);
KVector2 HullPointToWorld(const KVector2& p, const KVector2& position, const KVector2& velocity,
                          const Matrix2& orientation, float t);
// Moves the bodies apart by cb − ca, shared by their inverse masses.
void SeparateBodies(RigidBody& a, const KVector2& ca, const KVector2& cb, RigidBody& b);
// An impulse at the contact point along n, then one along the tangent for
// friction. Nothing in the game calls it.
void ApplyImpulse(RigidBody& a, RigidBody& b, const KVector2& point, const KVector2& n,
                  bool friction = true);

#endif
