/*
 * Checks the rigid body's integration, limits and hull building, then the character's steering
 * forces, turning, wander and settings, then loading characters, static geometry and rays from
 * parsed documents, and last the colour helpers. Most expectations are worked out by hand from
 * known inputs. The character tests read a force or torque back from the velocity that one short
 * update leaves: a body that starts at rest with unit mass or inertia gains exactly the force
 * times the step. The wander test first lines up a local replay with the game's shared random
 * generator so that it can predict the angle.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "math/kmath.h"

using namespace physics_test;

namespace {

// Builds a character with a unit hexagon hull and sets its body up; the caller owns the returned
// object, which the tests hand to unique_ptr.
PhysicsCharacter* MakeCharacter()
{
    PhysicsCharacter* c = new PhysicsCharacter();
    c->GetBody().MakeRegularPolygon(1.0f, 6);
    c->InitBody();
    return c;
}

// Runs the character for seconds at 1/30 s steps and returns its speed.
float SettledSpeed(PhysicsCharacter& c, float seconds)
{
    // Runs seconds × 30 steps, so 3 s gives 90 updates. That is long enough for the speed to
    // settle where the drive force equals the drag of 10 v, so a force of 1000 settles at 100.
    for (int i = 0; i < static_cast<int>(seconds * 30.0f); ++i)
        c.Update(1.0f / 30.0f);
    return c.GetBody().velocity.Length();
}

} // namespace

TEST(RigidBodyTest, IntegrationAdvancesWithTheOldVelocityThenDragsAndClears)
{
    RigidBody body;
    body.SetMass(2.0f);
    body.inverseInertia = 0.5f;
    body.velocity = KVector2(10.0f, 0.0f);
    body.angularVelocity = 4.0f;
    body.ApplyForce(KVector2(0.0f, 20.0f), KVector2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(body.torque, 20.0f); // cross((1, 0), (0, 20))
    // Position and angle move with the velocities from before this step (10 × 0.1 = 1, 4 × 0.1 =
    // 0.4). Only then do force and drag change the velocities, and the force and torque reset to
    // zero.
    body.Integrate(0.1f);
    EXPECT_FLOAT_EQ(body.position.x, 1.0f);
    EXPECT_FLOAT_EQ(body.angle, 0.4f);
    // v += (F - 10 v) dt / m
    EXPECT_FLOAT_EQ(body.velocity.x, 10.0f - 100.0f * 0.1f * 0.5f);
    EXPECT_FLOAT_EQ(body.velocity.y, 20.0f * 0.1f * 0.5f);
    // Angular velocity drags at 100 times itself: 4 + (20 − 400) × 0.1 × 0.5 = −15.
    EXPECT_FLOAT_EQ(body.angularVelocity, 4.0f + (20.0f - 400.0f) * 0.1f * 0.5f);
    EXPECT_EQ(body.force.x, 0.0f);
    EXPECT_EQ(body.torque, 0.0f);
}

TEST(RigidBodyTest, SpeedAndTurnLimits)
{
    RigidBody body;
    body.SetMass(1.0f);
    body.inverseInertia = 1.0f;
    body.maxSpeed = 5.0f;
    body.maxAngularSpeed = 3.0f;
    // From rest, with no drag yet, unit mass and one second, the force would give speed 500; the
    // cap scales it to 5 along the same direction, giving (3, 4). The angular speed is clamped to
    // the limit with its sign kept, giving −3.
    body.force = KVector2(300.0f, 400.0f);
    body.torque = -1000.0f;
    body.Integrate(1.0f);
    EXPECT_NEAR(body.velocity.x, 3.0f, 1e-5f);
    EXPECT_NEAR(body.velocity.y, 4.0f, 1e-5f);
    EXPECT_EQ(body.angularVelocity, -3.0f);
    // Zero mass gives zero inverse mass rather than a division by zero.
    body.SetMass(0.0f);
    EXPECT_EQ(body.inverseMass, 0.0f);
}

TEST(RigidBodyTest, HexagonCornersStartOnTheYAxis)
{
    RigidBody body;
    body.MakeRegularPolygon(2.0f, 6);
    // Corners go anticlockwise 60° apart, starting from 90°, so the first corner is (0, 2).
    const float degrees[] = {90, 150, 210, 270, 330, 30};
    ASSERT_EQ(body.hull.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const float a = degrees[i] * KMath::DEG_TO_RAD;
        EXPECT_NEAR(body.hull[i].x, 2.0f * std::cos(a), 1e-5f) << i;
        EXPECT_NEAR(body.hull[i].y, 2.0f * std::sin(a), 1e-5f) << i;
    }
}

TEST(RigidBodyTest, HullHoldsAtMost32PointsAndEmptyHullsStay)
{
    RigidBody body;
    testing::internal::CaptureStdout();
    // Forty corners fit only 32, so the eight extra are refused; the AddPoint that follows is
    // refused as well and returns −1.
    body.MakeRegularPolygon(1.0f, 40);
    EXPECT_EQ(body.AddPoint(0.0f, 0.0f), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(body.hull.size(), 32u);
    // Nine points refused, one line.
    EXPECT_NE(out.find("refused"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

    // An empty hull leaves the position alone when centred and gives a zero circle and a zero box,
    // overwriting the caller's starting corners of (9, 9).
    RigidBody empty;
    empty.position = KVector2(3.0f, 4.0f);
    empty.CentreHull();
    EXPECT_EQ(empty.position.x, 3.0f);
    EXPECT_EQ(empty.ComputeBoundingCircle().radius, 0.0f);
    KVector2 lo(9, 9), hi(9, 9);
    empty.ComputeBoundingBox(&lo, &hi);
    EXPECT_EQ(lo.x, 0.0f);
    EXPECT_EQ(hi.y, 0.0f);
}

TEST(RigidBodyTest, UncalledHelpers)
{
    RigidBody body;
    // A 2 × 4 box is centred on the origin, with corners at x = ±1 and y = ±2.
    body.AddBox(2.0f, 4.0f);
    ASSERT_EQ(body.hull.size(), 4u);
    EXPECT_EQ(body.hull[0].x, -1.0f);
    EXPECT_EQ(body.hull[2].y, 2.0f);
    body.SetMassFromDensity(1000.0f); // area 8 -> mass 8
    EXPECT_FLOAT_EQ(body.inverseMass, 1.0f / 8.0f);
    EXPECT_GT(body.inverseInertia, 0.0f);
    body.velocity = KVector2(1.0f, 0.0f);
    body.angularVelocity = 2.0f;
    const KVector2 v = body.GetPointVelocity(KVector2(5.0f, 0.0f));
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
}

TEST(PhysicsCharacterTest, SettlingSpeeds)
{
    struct Case
    {
        bool forward, back, running;
        float speed;
    };
    // Settled speed is drive force over 10: walking forward at 1000 gives 100, running at 1500
    // gives 150. Back gives 100 even when running, so forward and back cancel when walking and
    // leave 150 − 100 = 50 when running.
    const Case cases[] = {
        {true, false, false, 100.0f}, {true, false, true, 150.0f}, {false, true, true, 100.0f},
        {true, true, false, 0.0f},    {true, true, true, 50.0f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhysicsCharacter> ch(MakeCharacter());
        ch->forward = c.forward;
        ch->back = c.back;
        ch->SetRunning(c.running);
        EXPECT_NEAR(SettledSpeed(*ch, 3.0f), c.speed, 0.01f) << c.forward << c.back << c.running;
    }
}

TEST(PhysicsCharacterTest, IdleStaysAndStrafesCancel)
{
    std::unique_ptr<PhysicsCharacter> ch(MakeCharacter());
    // Update reports false with no input. Strafing both ways reports true although the pushes
    // cancel. A disabled character reports false and gains no speed even with forward held.
    EXPECT_FALSE(ch->Update(0.1f));
    EXPECT_EQ(ch->GetPosition().x, 0.0f);
    ch->strafeLeft = ch->strafeRight = true;
    EXPECT_TRUE(ch->Update(0.1f));
    EXPECT_NEAR(ch->GetBody().velocity.Length(), 0.0f, 1e-4f);
    ch->SetDisabled(true);
    ch->forward = true;
    EXPECT_FALSE(ch->Update(0.1f));
    EXPECT_NEAR(ch->GetBody().velocity.Length(), 0.0f, 1e-4f);
}

// The force of one update, read back from the velocity it gives (mass 1,
// from rest: v = F dt).
float ForceOf(PhysicsCharacter& ch)
{
    // Velocity is zeroed first, so drag adds nothing and motion left from earlier updates does not
    // leak into the reading.
    ch.GetBody().velocity = KVector2();
    ch.Update(0.01f);
    return ch.GetBody().velocity.Length() / 0.01f;
}

TEST(PhysicsCharacterTest, MoveToAndDirectMoveForces)
{
    struct Case
    {
        bool direct, running;
        float distance;
        float force;
        bool moved;
    };
    // With offset 5 and gain 10, a target 12 away gives 10 × (12 − 5) = 70, while one at 10 gives
    // none. Far targets cap at the move speed, or at the run speed when running. A direct MoveTo
    // makes Update return false, yet it still applies a force.
    const Case cases[] = {
        {false, false, 10.0f, 0.0f, true},     {false, false, 12.0f, 70.0f, true},
        {false, false, 200.0f, 1000.0f, true}, {false, true, 200.0f, 1500.0f, true},
        {true, false, 0.5f, 0.25f, false},     {true, false, 100.0f, 1000.0f, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhysicsCharacter> ch(MakeCharacter());
        ch->SetApproachOffset(5.0f);
        ch->SetApproachGain(10.0f);
        ch->SetRunning(c.running);
        const KVector2 target(c.distance, 0.0f);
        if (c.direct)
            ch->MoveTo(true, target);
        else
            ch->moveToTarget = true, ch->TurnTo(false, target);
        // A zero step only reads the moved flag; ForceOf then measures the next update's force
        // from rest.
        EXPECT_EQ(ch->Update(0.0f), c.moved) << c.distance;
        EXPECT_NEAR(ForceOf(*ch), c.force, c.force * 1e-4f + 1e-4f) << c.distance;
    }
}

TEST(PhysicsCharacterTest, TurnToAngleTorque)
{
    struct Case
    {
        float facing;
        float turnSpeeds;
    };
    // The difference is taken the short way round, in (-180, 180].
    const Case cases[] = {{10.0f, 0.5f},     {30.0f, 70.0f},    {-30.0f, -110.0f},
                          {350.0f, -0.5f},   {-350.0f, 0.5f},   {370.0f, 0.5f},
                          {190.0f, -530.0f}, {-180.0f, 520.0f}, {540.0f, 520.0f}};
    for (const Case& c : cases) {
        std::unique_ptr<PhysicsCharacter> ch(MakeCharacter());
        ch->SetTurnSpeed(2.0f);
        // Facings of 350, −350 and 370 reduce to −10, 10 and 10, and 190 reduces to −170. Both
        // −180 and 540 land on +180, the closed end of the range, so they expect the same torque.
        ch->SetFacingAngle(true, c.facing);
        ch->GetBody().inverseInertia = 1.0f;
        // The expected speeds are nonzero, so a zero limit leaves the turn unclamped here.
        ch->GetBody().maxAngularSpeed = 0.0f;
        ch->Update(0.01f);
        // w = T dt / I from rest.
        EXPECT_NEAR(ch->GetBody().angularVelocity / 0.01f, c.turnSpeeds * 2.0f, 1e-3f) << c.facing;
    }
}

TEST(PhysicsCharacterTest, TurnTowardsAndFacingThresholds)
{
    std::unique_ptr<PhysicsCharacter> ch(MakeCharacter());
    ch->GetBody().torque = 5.0f;
    ch->TurnTowards(KVector2(0.0f, 3.0f)); // squared distance 9: nothing
    EXPECT_EQ(ch->GetBody().torque, 5.0f);
    ch->TurnTowards(KVector2(100.0f, 0.0f)); // straight ahead: torque dropped
    EXPECT_EQ(ch->GetBody().torque, 0.0f);
    ch->TurnTowards(KVector2(0.0f, 100.0f)); // to the left: + turn speed
    EXPECT_NEAR(ch->GetBody().torque, 10000.0f, 1e-2f);
    ch->GetBody().torque = 0.0f;
    ch->SetRunning(true); // fast turn speed defaults to the turn speed
    ch->TurnTowards(KVector2(0.0f, -100.0f));
    EXPECT_NEAR(ch->GetBody().torque, -10000.0f, 1e-2f);

    // A point this close counts as faced even when it is behind. A point 50 behind is not faced
    // under any cone, even 360°. The cone is its full width: (50, 10) lies about 11° off and falls
    // inside 90°, while (50, 60) lies about 50° off and falls outside.
    EXPECT_TRUE(ch->IsFacing(KVector2(-2.5f, 0.0f), 1.0f));
    for (float cone : {1.0f, 90.0f, 359.0f, 360.0f})
        EXPECT_FALSE(ch->IsFacing(KVector2(-50.0f, 0.0f), cone)) << cone;
    EXPECT_TRUE(ch->IsFacing(KVector2(50.0f, 10.0f), 90.0f));
    EXPECT_FALSE(ch->IsFacing(KVector2(50.0f, 60.0f), 90.0f));

    // IsNear is strict: (3, 4) is exactly 5 away, so it is not near 5.
    EXPECT_FALSE(ch->IsNear(KVector2(3.0f, 4.0f), 5.0f));
    EXPECT_TRUE(ch->IsNear(KVector2(3.0f, 4.0f), 5.001f));
}

// The game's generator from its unseeded start: the classic C library one.
struct Replay
{
    uint32_t state = 1;
    // Multiplies and adds modulo 2^32 through uint32_t wraparound, then returns 15 bits taken from
    // the upper half.
    int Next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state / 65536u) % 32768u);
    }
};

TEST(PhysicsCharacterTest, WanderFollowsTheGamesRandomSequence)
{
    // Find where the game's sequence stands by four draws, then predict.
    int seen[4];
    // Four draws pin down where the game's shared generator stands. The replay then runs until its
    // last four outputs match, after which its next draws are the game's next draws, provided
    // nothing else draws in between.
    for (int& v : seen)
        v = KMath::Random();
    Replay replay;
    std::vector<int> window;
    bool found = false;
    for (int n = 0; n < 10000000 && !found; ++n) {
        window.push_back(replay.Next());
        if (window.size() > 4)
            window.erase(window.begin());
        found = window.size() == 4 && std::equal(window.begin(), window.end(), seen);
    }
    ASSERT_TRUE(found);

    std::unique_ptr<PhysicsCharacter> ch(MakeCharacter());
    ch->wander = true;
    float expected = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Each update is expected to take one draw, map it to [0, 1] and add (−10 + 20 u) × 5, a
        // step within ±50, to the wander angle.
        const float unit = static_cast<float>(replay.Next() / 32767.0);
        expected += (-10.0f + 20.0f * unit) * 5.0f;
        EXPECT_TRUE(ch->Update(0.01f));
        EXPECT_FLOAT_EQ(ch->GetWanderAngle(), expected) << i;
    }
    // StopWander(true) clears both the flag and the angle.
    ch->StopWander(true);
    EXPECT_FALSE(ch->wander);
    EXPECT_EQ(ch->GetWanderAngle(), 0.0f);
}

TEST(PhysicsCharacterTest, SettersAndDefaults)
{
    PhysicsCharacter ch;
    EXPECT_EQ(ch.GetMoveSpeed(), 1000.0f);
    EXPECT_EQ(ch.GetTurnSpeed(), 10000.0f);
    EXPECT_EQ(ch.GetFastTurnSpeed(), 10000.0f);
    EXPECT_EQ(ch.GetRunSpeed(), 1500.0f);
    EXPECT_EQ(ch.GetViewAngle(), 90.0f);
    // Changing the move speed leaves the run speed at its own default.
    ch.SetMoveSpeed(10.0f);
    EXPECT_EQ(ch.GetRunSpeed(), 1500.0f);
    // WalkTo sets the move-to flag only when asked to, and with true it also sets turning to the
    // point.
    ch.WalkTo(false, KVector2(1, 2));
    EXPECT_FALSE(ch.moveToTarget);
    ch.WalkTo(true, KVector2(1, 2));
    EXPECT_TRUE(ch.moveToTarget && ch.turnToPoint);
    EXPECT_EQ(ch.GetCollisionMode(), 0);
    EXPECT_EQ(ch.GetCollisionRange().y, 1000.0f);
    EXPECT_EQ(ch.GetNearestHit().t, 100000.0f);
    EXPECT_EQ(ch.GetNearestHit().normal.x, 1.0f);
    EXPECT_EQ(std::string(PhysicsCharacter::TypeName), "PhysicsCharacter");
    EXPECT_EQ(ch.GetTypeName(), "PhysicsCharacter");
    EXPECT_EQ(ch.GetTypeId(), PhysicsCharacter::StaticTypeId());
}

TEST(PhysicsCharacterTest, SetRadiusAfterInitBodyGrowsTheCircleWithTheHull)
{
    PhysicsCharacter ch;
    ch.GetBody().MakeRegularPolygon(1.0f, 6);
    // The radius is set before InitBody. The later SetRadius(30) leaves the circle at 15, half the
    // value, as Load's radius key does, and the circle stays centred on the position.
    ch.SetRadius(12.0f);
    ch.InitBody();
    ch.SetPosition(40.0f, 50.0f);
    ch.Update(0.01f);
    ch.SetRadius(30.0f);
    const BoundingCircle circle = ch.GetBoundingCircle();
    EXPECT_NEAR(circle.radius, 15.0f, 1e-4f);
    EXPECT_EQ(circle.centre.x, 40.0f);
    EXPECT_EQ(circle.centre.y, 50.0f);
}

TEST(PhysicsCharacterTest, SetRadiusOnZeroExtentChangesNothing)
{
    PhysicsCharacter ch;
    ch.GetBody().AddPoint(0.0f, 0.0f);
    ch.GetBody().AddPoint(0.0f, 0.0f);
    // Both points at the origin give zero extent, and the resize leaves them at zero instead of
    // producing NaN.
    ch.SetRadius(30.0f);
    EXPECT_EQ(ch.GetBody().hull[1].x, 0.0f);
    EXPECT_FALSE(std::isnan(ch.GetBody().hull[1].y));
}

TEST(PhysicsLoadTest, CharacterRadiusAndHull)
{
    auto doc = Parse("c={radius=30; move_speed=5; pos=1,2; wander=4,3;}"
                     "d={radius=30; hull={ {1,2} {3,4} }}");
    PhysicsCharacter c;
    c.Load(doc->FindChild("c"));
    // radius=30 alone builds six corners, each 15 from the centre.
    ASSERT_EQ(c.GetBody().hull.size(), 6u);
    for (const KVector2& p : c.GetBody().hull)
        EXPECT_NEAR(p.Length(), 15.0f, 1e-4f);
    EXPECT_EQ(c.GetMoveSpeed(), 5.0f);
    EXPECT_EQ(c.GetRunSpeed(), 1500.0f);
    EXPECT_EQ(c.GetPosition().y, 2.0f);
    EXPECT_EQ(c.GetWander().x, 4.0f);

    PhysicsCharacter d;
    d.Load(doc->FindChild("d"));
    // A radius and a hull list both apply: six corners come from the radius, then the two listed
    // points are appended at indices 6 and 7.
    ASSERT_EQ(d.GetBody().hull.size(), 8u);
    EXPECT_EQ(d.GetBody().hull[6].x, 1.0f);
    EXPECT_EQ(d.GetBody().hull[7].y, 4.0f);
    // A null node loads nothing and keeps the hull.
    d.Load(nullptr);
    EXPECT_EQ(d.GetBody().hull.size(), 8u);
}

TEST(PhysicsLoadTest, StaticBodyCentredAndMoved)
{
    auto doc = Parse("s={hull={ {0,0} {10,0} {10,10} {0,10} } pos=100,50;} p={pos=7,8;}");
    PhysicsStaticGeometry s;
    s.Load(doc->FindChild("s"));
    // The hull's centre (5, 5) moves into the position, giving 100 + 5 and 50 + 5, and the corners
    // become relative to it.
    EXPECT_FLOAT_EQ(s.GetPosition().x, 105.0f);
    EXPECT_FLOAT_EQ(s.GetPosition().y, 55.0f);
    const float corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    ASSERT_EQ(s.GetBody().hull.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(s.GetBody().hull[i].x, corners[i][0]);
        EXPECT_FLOAT_EQ(s.GetBody().hull[i].y, corners[i][1]);
    }
    s.InitBody();
    EXPECT_FLOAT_EQ(s.GetBoundingCircle().centre.x, 105.0f);
    // The radius is the corner distance, √(5² + 5²) = √50.
    EXPECT_NEAR(s.GetBoundingCircle().radius, std::sqrt(50.0f), 1e-5f);

    PhysicsStaticGeometry p;
    p.Load(doc->FindChild("p"));
    EXPECT_EQ(p.GetPosition().x, 7.0f);
    EXPECT_TRUE(p.GetBody().hull.empty());
    p.ScaleHull(2.0f, 2.0f);   // empty: nothing
    // A scale of 600 is out of range and leaves the hull as it was; (2, 3) then takes corner (5,
    // −5) to (10, −15).
    s.ScaleHull(2.0f, 600.0f); // out of range: nothing
    EXPECT_FLOAT_EQ(s.GetBody().hull[1].y, -5.0f);
    s.ScaleHull(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(s.GetBody().hull[1].x, 10.0f);
    EXPECT_FLOAT_EQ(s.GetBody().hull[1].y, -15.0f);
    // Update on static geometry reports false here.
    EXPECT_FALSE(s.Update(0.1f));
}

TEST(PhysicsLoadTest, RayDefaultsAndNormalising)
{
    auto doc = Parse("r={} q={position=1,2; direction=0,5;} z={direction=0,0;}");
    PhysicsRayCast r;
    r.Load(doc->FindChild("r"));
    // A ray with no direction key points along +x. SetDirection stores (3, 4) as given, while Load
    // normalises (0, 5) to (0, 1) and leaves a zero direction at zero.
    EXPECT_EQ(r.GetDirection().x, 1.0f);
    r.SetDirection(3.0f, 4.0f);
    EXPECT_EQ(r.GetDirection().x, 3.0f);
    PhysicsRayCast q;
    q.Load(doc->FindChild("q"));
    EXPECT_EQ(q.GetPosition().y, 2.0f);
    EXPECT_EQ(q.GetDirection().y, 1.0f);
    PhysicsRayCast z;
    z.Load(doc->FindChild("z"));
    EXPECT_EQ(z.GetDirection().x, 0.0f);
    EXPECT_EQ(z.GetDirection().y, 0.0f);
}

TEST(PhysicsColourTest, PackAndMake)
{
    EXPECT_EQ(PackColour(1, 2, 3, 4), 0x01020304u);
    // Each channel keeps only its low byte: 0x1ff gives 0xff and 0x100 gives 0.
    EXPECT_EQ(PackColour(0x1ff, 0, 0, 0x100), 0xff000000u);
    // Floats are scaled by 255 and truncated: 0.5 gives 127, which is 0x7f.
    EXPECT_EQ(MakeColour(1.0f, 1.0f, 0.0f, 0.5f), 0xffff007fu);
    EXPECT_FLOAT_EQ(DegreesToRadians(180.0f), KMath::PI);
}
