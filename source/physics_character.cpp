/*
 * Turns a character's movement flags into forces and torques on its rigid body. Callers set the
 * flags directly or through WalkTo, MoveTo, TurnTo and SetFacingAngle, which also share the single
 * target mTarget; Update reads them once per tick, integrates the body once and moves the bounding
 * circle to the new position. Angles are kept in degrees and converted only where a direction is
 * built. Load reads the tuning and hull from a config node; InitBody then derives the bounding
 * circle and fixes the mass properties, so it belongs after the hull is complete.
 */
#include "physics.h"

#include <cmath>

#include "core/CfoNode.h"
#include "math/kmath.h"

PhysicsCharacter::PhysicsCharacter()
    : mBody(), mMoveSpeed(1000.0f), mTurnSpeed(10000.0f), mFastTurnSpeed(10000.0f),
      mMoveFriction(0.0f), mTurnFriction(0.0f), mRunSpeed(1500.0f), mRunning(false),
      mViewAngle(90.0f), mTarget(), mApproachGain(1.0f), mApproachOffset(1.0f), mFacingAngle(0.0f),
      mWanderAngle(0.0f), mWander(10.0f, 5.0f)
{}

PhysicsCharacter::~PhysicsCharacter() {}

void PhysicsCharacter::Load(const CfoNode* node)
{
    if (!node)
        return;
    node->ReadVector2("pos", &mBody.position);
    node->ReadFloat("turn_speed", &mTurnSpeed);
    node->ReadFloat("move_friction", &mMoveFriction);
    node->ReadFloat("turn_friction", &mTurnFriction);
    node->ReadFloat("move_speed", &mMoveSpeed);
    node->ReadFloat("run_speed", &mRunSpeed);
    node->ReadFloat("fast_turn_speed", &mFastTurnSpeed);
    float radius = 0.0f;
    // A radius builds a unit hexagon and rescales it: its box is 1.73 wide and 2 high, so
    // SetRadius(r) scales by r / 2 and leaves the vertices r / 2 from the centre. Points from a
    // "hull" node are appended after it.
    if (node->ReadFloat("radius", &radius)) {
        mBody.MakeRegularPolygon(1.0f, 6);
        SetRadius(radius);
    }
    mBody.LoadHull(node->FindChild("hull"), false);
    node->ReadVector2("wander", &mWander);
}

void PhysicsCharacter::InitBody()
{
    mBoundingCircle = mBody.ComputeBoundingCircle();
    mBody.SetMass(1.0f);
    mBody.inverseInertia = 0.05f;
    mBody.maxSpeed = 5000.0f;
    mBody.maxAngularSpeed = 100.0f;
}

KVector2 PhysicsCharacter::Facing() const
{
    return KVector2::FromAngle(DegreesToRadians(mBody.angle));
}

KVector2 PhysicsCharacter::LeftHand() const
{
    return KVector2::FromAngle(DegreesToRadians(mBody.angle + 90.0f)).NormalizedCopy();
}

bool PhysicsCharacter::Update(float dt)
{
    if (mDisabled)
        return false;
    bool moved = false;
    const KVector2 f = Facing();
    const KVector2& at = mBody.position;
    if (forward) {
        // Only forward uses the run speed; backward and both strafes use move speed, the strafes
        // at half. Every force acts at the position, so none of them turns the body.
        mBody.ApplyForce(f * (mRunning ? mRunSpeed : mMoveSpeed), at);
        moved = true;
    }
    if (back) {
        mBody.ApplyForce(-f * mMoveSpeed, at);
        moved = true;
    }
    if (strafeLeft) {
        const KVector2 side = KVector2::FromAngle(DegreesToRadians(mBody.angle + 90.0f));
        mBody.ApplyForce(side * mMoveSpeed * 0.5f, at);
        moved = true;
    }
    if (strafeRight) {
        const KVector2 side = KVector2::FromAngle(DegreesToRadians(mBody.angle - 90.0f));
        mBody.ApplyForce(side * mMoveSpeed * 0.5f, at);
        moved = true;
    }
    if (turnLeft)
        mBody.torque += mTurnSpeed;
    if (turnRight)
        mBody.torque -= mTurnSpeed;
    float distance = 0.0f;
    if (moveToTarget) {
        moved = true;
        distance = (mTarget - mBody.position).Length();
        // Within 10 units no push is applied. The force follows the facing, not the target, so
        // steering comes from turnToPoint, which WalkTo sets as well. Distance 50, offset 1 and
        // gain 1 give s = 49, below a move speed of 1000, so the push is 49.
        if (distance > 10.0f) {
            const float speed = mRunning ? mRunSpeed : mMoveSpeed;
            const float s = (distance - mApproachOffset) * mApproachGain;
            mBody.ApplyForce(f * (speed > s ? s : speed), at);
        }
    }
    if (directMove) {
        const KVector2 to = mTarget - mBody.position;
        const float q = to.SquaredLength();
        distance = q;
        // Both the cap and the stored distance use the squared distance: a target 20 away gives q
        // = 400, a force of 400 under a move speed of 1000, and distance holds 400 for the wander
        // step.
        if (q > 1e-8f)
            mBody.ApplyForce(to.NormalizedCopy() * (mMoveSpeed >= q ? q : mMoveSpeed), at);
    }
    if (turnToPoint)
        TurnTowards(mTarget);
    if (turnToAngle) {
        // The short way round: a target that jumps by a full turn (the
        // player's camera yaw) must not spin the character.
        const float delta = WrapDegrees(mFacingAngle - mBody.angle);
        // Under 20 degrees the torque is proportional (delta 10 adds half the turn speed); beyond
        // it the push jumps, delta 30 adding 70 times the turn speed.
        if (std::fabs(delta) < 20.0f)
            mBody.torque += delta / 20.0f * mTurnSpeed;
        else
            mBody.torque += (3.0f * delta - 20.0f) * mTurnSpeed;
    }
    if (wander) {
        moved = true;
        const float spread = mWander.x;
        // The wander angle accumulates a random step in [-spread, spread] scaled by mWander.y and
        // persists across ticks until StopWander clears it.
        mWanderAngle += KMath::RangeRandom(-spread, spread) * mWander.y;
        // No spread means no wandering turn rather than a division by zero.
        float k = spread != 0.0f ? mWanderAngle * (2.0f / spread) * mTurnSpeed : 0.0f;
        if (moveToTarget)
            k = k * (1.0f - 1.0f / (distance - mApproachOffset));
        mBody.torque += k / 5.0f;
    }
    mBody.Integrate(dt);
    mBoundingCircle.centre = mBody.position;
    return moved;
}

void PhysicsCharacter::SetRadius(float size)
{
    KVector2 lo, hi;
    mBody.ComputeBoundingBox(&lo, &hi);
    const KVector2 e = hi - lo;
    const float s = e.x > e.y ? e.x : e.y;
    if (!(s > 0.0f))
        return;
    for (KVector2& p : mBody.hull) {
        p = p * (1.0f / s);
        p = p * size;
    }
    // The circle is the quick test before the hull test: it must still
    // enclose the hull, whether or not the body was set up already.
    mBoundingCircle.radius = mBody.ComputeBoundingCircle().radius;
}

void PhysicsCharacter::TurnTowards(const KVector2& point)
{
    KVector2 v = point - GetPosition();
    // Targets within √10 (about 3.16 units) are ignored, so the character does not spin over its
    // own position.
    if (v.SquaredLength() < 10.0f)
        return;
    const KVector2 l = LeftHand();
    v.Normalize();
    const float s = v.DotProduct(l);
    if (std::fabs(s) < 0.1f && v.DotProduct(Facing()) > 0.0f) {
        // Almost straight ahead: the torque is zeroed, which also drops any torque the turn keys
        // added this tick.
        mBody.torque = 0.0f;
        return;
    }
    mBody.torque += s * (mRunning ? mFastTurnSpeed : mTurnSpeed);
}

bool PhysicsCharacter::IsNear(const KVector2& point, float distance) const
{
    return (point - mBody.position).SquaredLength() < distance * distance;
}

bool PhysicsCharacter::IsFacing(const KVector2& point, float cone) const
{
    KVector2 v = point - GetPosition();
    if (v.SquaredLength() < 8.0f)
        return true;
    v.Normalize();
    // The cone is the full width in degrees: 90 gives sin 45° ≈ 0.71, accepting targets in front
    // within 45 degrees of the facing. Targets within √8 always count as faced.
    return std::fabs(v.DotProduct(LeftHand())) < std::sin(DegreesToRadians(cone / 2.0f)) &&
           v.DotProduct(Facing()) > 0.0f;
}

void PhysicsCharacter::WalkTo(bool on, const KVector2& target)
{
    // One switch drives both moving and turning, so turning it off stops both.
    moveToTarget = on;
    turnToPoint = on;
    mTarget = target;
}

void PhysicsCharacter::MoveTo(bool on, const KVector2& target)
{
    directMove = on;
    mTarget = target;
}

void PhysicsCharacter::TurnTo(bool on, const KVector2& target)
{
    turnToPoint = on;
    mTarget = target;
}

void PhysicsCharacter::SetFacingAngle(bool on, float angle)
{
    turnToAngle = on;
    mFacingAngle = angle;
}

void PhysicsCharacter::StopWander(bool)
{
    // The argument is ignored: wandering always stops and its angle returns to 0.
    wander = false;
    mWanderAngle = 0.0f;
}

void PhysicsCharacter::PushForward(float amount)
{
    mBody.ApplyForce(Facing() * amount, mBody.position);
}

void PhysicsCharacter::PushBack(float amount)
{
    mBody.ApplyForce(Facing() * -amount, mBody.position);
}
