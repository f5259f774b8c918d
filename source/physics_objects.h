#ifndef TARNHAL_PHYSICS_OBJECTS_H
#define TARNHAL_PHYSICS_OBJECTS_H

// The objects of the 2D physics world: a polygon body (RigidBody), the base
// PhysicsObject and its three kinds (character, static geometry, ray). Units:
// scene units on the ground plane, angles in degrees counterclockwise from +x,
// time in seconds. Included through physics.h.

#include <string>
#include <vector>

#include "core/TypeId.h"
#include "math/kvector2.h"

class CfoNode;
class CollisionManager;
class Entity;
struct PhysicsTreeNode;

// A circle in world space used for quick rejection.
struct BoundingCircle
{
    KVector2 centre;
    float radius = 0.0f;
};

// Degrees to radians with the engine's constant.
float DegreesToRadians(float degrees);
// An angle difference in degrees brought into (-180, 180].
float WrapDegrees(float degrees);
// Packs four channels (each taken by its low 8 bits) into 0xRRGGBBAA.
unsigned int PackColour(int r, int g, int b, int a);
// Packs four channels given from 0 to 1 (times 255, truncated).
unsigned int MakeColour(float r, float g, float b, float a);

// A convex polygon body with explicit Euler integration. Owned by its object.
class RigidBody
{
public:
    // The hull limit of the collision tests' fixed tables.
    static constexpr int MaxHullPoints = 32;

    RigidBody();
    virtual ~RigidBody();

    // One step of dt seconds: positions first, then velocities with the fixed
    // drag (10 linear, 100 angular), the speed limits, and cleared forces.
    void Integrate(float dt);
    // Inverse mass := 1 / mass, or 0 (immovable) for a mass of 0 or less.
    void SetMass(float mass);
    // Adds force, and the torque of force applied at the world point.
    void ApplyForce(const KVector2& force, const KVector2& point);
    // Appends a hull point in body space and returns its index; a point past
    // MaxHullPoints is refused and -1 is returned. The first refusal prints
    // one line; later ones on the same body print nothing.
    int AddPoint(float x, float y);
    // Appends count corners on a circle of radius r, the first at 180/count
    // + 360/count degrees.
    void MakeRegularPolygon(float radius, int count);
    // Appends the points of a CFO list ({ {x,y} {x,y} ... }); centres the
    // hull afterwards when centre is set. A null node does nothing.
    void LoadHull(const CfoNode* node, bool centre);
    // Moves the body origin to the mean of the hull points; an empty hull
    // changes nothing.
    void CentreHull();
    // Centre (0, 0), radius the farthest hull point from the body origin.
    BoundingCircle ComputeBoundingCircle() const;
    // The hull's extent, always containing the body origin.
    void ComputeBoundingBox(KVector2* minimum, KVector2* maximum) const;
    // Draws the hull (GL) with packed fill and outline colours, and an arrow
    // along the velocity when the body moves.
    void DebugDraw(unsigned int fill, unsigned int outline) const;

    // Appends a w x h box centred on the body origin.
    void AddBox(float width, float height);
    // Mass and inertia from the hull's area; an empty hull changes nothing.
    void SetMassFromDensity(float density);
    // Velocity of a world point moving with the body.
    KVector2 GetPointVelocity(const KVector2& point) const;

    KVector2 force;
    float torque;
    float inverseMass;
    float inverseInertia;
    KVector2 velocity;
    float angularVelocity; // degrees per second
    KVector2 position;
    float angle;           // degrees
    float maxSpeed;        // 0 or less: no limit
    float maxAngularSpeed; // 0 or less: no limit
    std::vector<KVector2> hull;
    bool isStatic;

private:
    bool mHullFullReported;
};

// Best contact of one pass of the world for collision modes 1 and 3.
struct NearestHit
{
    class PhysicsObject* other = nullptr;
    KVector2 point;
    KVector2 normal = KVector2(1.0f, 0.0f);
    float t = 100000.0f;
    bool set = false;
};

// The base of everything the world moves and tests. Owned by its entity; the
// world holds it by pointer and the destructor takes it out of the world.
class PhysicsObject
{
public:
    PhysicsObject();
    virtual ~PhysicsObject();

    virtual void Load(const CfoNode* node);
    // Advances the object by dt seconds; true when it moved on its own.
    virtual bool Update(float dt);
    virtual bool ReservedFlag();
    virtual float ReservedValue();
    virtual std::string GetTypeName() const;
    virtual int GetTypeId() const;
    virtual void SetDisabled(bool disabled);
    virtual void DebugDraw();
    virtual KVector2 GetPosition() const;

    void SetOwner(Entity* owner) { mOwner = owner; }
    Entity* GetOwner() const { return mOwner; }
    bool IsDisabled() const { return mDisabled; }
    // Mode 0 to 3 and the distance window (minimum, maximum) of modes 2 and 3.
    void SetCollisionMode(int mode, float minimum, float maximum);
    int GetCollisionMode() const { return mCollisionMode; }
    KVector2 GetCollisionRange() const { return mCollisionRange; }
    BoundingCircle GetBoundingCircle() const { return mBoundingCircle; }
    void ResetNearestHit() { mNearestHit = NearestHit(); }
    const NearestHit& GetNearestHit() const { return mNearestHit; }
    CollisionManager* GetManager() const { return mManager; }

protected:
    friend class CollisionManager;

    BoundingCircle mBoundingCircle;
    bool mDisabled;
    Entity* mOwner;
    CollisionManager* mManager;
    PhysicsTreeNode* mTreeNode;
    KVector2 mCollisionRange;
    int mCollisionMode;
    NearestHit mNearestHit;

private:
    PhysicsObject(const PhysicsObject&) = delete;
    PhysicsObject& operator=(const PhysicsObject&) = delete;
};

// A movable body steered by control flags, which its owner sets and clears.
class PhysicsCharacter : public PhysicsObject
{
public:
    TARNHAL_TYPE(PhysicsCharacter)

    PhysicsCharacter();
    ~PhysicsCharacter() override;

    // Reads "pos", "turn_speed", "move_friction", "turn_friction",
    // "move_speed", "run_speed", "fast_turn_speed", "radius", "hull",
    // "wander" in that order; missing keys keep their values.
    void Load(const CfoNode* node) override;
    // Controls to forces, then one integration step; true when a moving
    // control was on. A disabled character does nothing.
    bool Update(float dt) override;
    void DebugDraw() override;
    KVector2 GetPosition() const override { return mBody.position; }

    // Bounding circle, mass 1 and the fixed turning and speed limits.
    void InitBody();
    // Rescales the hull so that its larger extent is size, and the bounding
    // circle's radius with it (its centre stays); a hull without extent is
    // left as it is.
    void SetRadius(float size);
    void TurnTowards(const KVector2& point);
    bool IsNear(const KVector2& point, float distance) const;
    // True when the point lies within cone degrees ahead, or very close.
    bool IsFacing(const KVector2& point, float cone) const;
    void SetPosition(float x, float y) { mBody.position = KVector2(x, y); }
    float GetAngle() const { return mBody.angle; }
    void SetMoveSpeed(float speed) { mMoveSpeed = speed; }
    void SetTurnSpeed(float speed) { mTurnSpeed = speed; }
    void SetMoveFriction(float friction) { mMoveFriction = friction; }
    void SetTurnFriction(float friction) { mTurnFriction = friction; }
    void WalkTo(bool on, const KVector2& target);
    void MoveTo(bool on, const KVector2& target);
    void TurnTo(bool on, const KVector2& target);
    // Turns to the angle (degrees) by the shorter way round.
    void SetFacingAngle(bool on, float angle);
    void SetRunning(bool running) { mRunning = running; }
    bool IsRunning() const { return mRunning; }
    void SetViewAngle(float angle) { mViewAngle = angle; }
    float GetViewAngle() const { return mViewAngle; }
    void SetApproachGain(float gain) { mApproachGain = gain; }
    void SetApproachOffset(float offset) { mApproachOffset = offset; }
    void SetStatic(bool isStatic) { mBody.isStatic = isStatic; }
    void StopWander(bool unused);
    void PushForward(float amount);
    void PushBack(float amount);
    void TurnLeftBy(float amount) { mBody.torque += amount; }
    void TurnRightBy(float amount) { mBody.torque -= amount; }

    RigidBody& GetBody() { return mBody; }
    const RigidBody& GetBody() const { return mBody; }
    float GetMoveSpeed() const { return mMoveSpeed; }
    float GetTurnSpeed() const { return mTurnSpeed; }
    float GetFastTurnSpeed() const { return mFastTurnSpeed; }
    float GetRunSpeed() const { return mRunSpeed; }
    KVector2 GetWander() const { return mWander; }
    float GetWanderAngle() const { return mWanderAngle; }

    // Control flags: public state of the owner.
    bool forward = false;
    bool back = false;
    bool turnLeft = false;
    bool turnRight = false;
    bool strafeLeft = false;
    bool strafeRight = false;
    bool moveToTarget = false;
    bool turnToPoint = false;
    bool turnToAngle = false;
    bool wander = false;
    bool directMove = false;

private:
    KVector2 Facing() const;
    KVector2 LeftHand() const;

    RigidBody mBody;
    float mMoveSpeed;
    float mTurnSpeed;
    float mFastTurnSpeed;
    float mMoveFriction;
    float mTurnFriction;
    float mRunSpeed;
    bool mRunning;
    float mViewAngle;
    KVector2 mTarget;
    float mApproachGain;
    float mApproachOffset;
    float mFacingAngle;
    float mWanderAngle;
    KVector2 mWander; // (spread, step)
};

// A half-line position + s * direction, s > 0. It has no body.
class PhysicsRayCast : public PhysicsObject
{
public:
    TARNHAL_TYPE(PhysicsRayCast)

    PhysicsRayCast();
    ~PhysicsRayCast() override;

    // Reads "position" and "direction", then normalises the direction (a zero
    // direction stays zero).
    void Load(const CfoNode* node) override;
    bool Update(float dt) override;
    void DebugDraw() override;
    KVector2 GetPosition() const override { return mPosition; }

    void SetPosition(float x, float y) { mPosition = KVector2(x, y); }
    // Stored as given, not normalised.
    void SetDirection(float x, float y) { mDirection = KVector2(x, y); }
    KVector2 GetDirection() const { return mDirection; }

private:
    KVector2 mPosition;
    KVector2 mDirection;
};

// An immovable polygon body: level geometry, meshes, items, triggers.
class PhysicsStaticGeometry : public PhysicsObject
{
public:
    TARNHAL_TYPE(PhysicsStaticGeometry)

    PhysicsStaticGeometry();
    ~PhysicsStaticGeometry() override;

    // Reads the "hull" list with centring, then adds "pos" to the position.
    void Load(const CfoNode* node) override;
    // True once after the moved flag was set; never integrates.
    bool Update(float dt) override;
    void DebugDraw() override;
    KVector2 GetPosition() const override { return mBody.position; }

    // Inverse mass 0 and the bounding circle at the body position.
    void InitBody();
    int AddHullPoint(float x, float y) { return mBody.AddPoint(x, y); }
    // Scales a non-empty hull when 0 < sx < 5000 and 0 < sy < 500.
    void ScaleHull(float sx, float sy);

    RigidBody& GetBody() { return mBody; }
    const RigidBody& GetBody() const { return mBody; }

private:
    RigidBody mBody;
    bool mMoved;
};

#endif
