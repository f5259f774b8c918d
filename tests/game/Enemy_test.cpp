/*
 * Tests Enemy loaded straight from the keys of an "Enemy" node, with no resource manager, reading
 * models and animations from the repository's data folder. The tests cover the type identity and
 * defaults inherited from Entity, and animation slots filed by id from the ani_ keys, where the
 * first file of an id wins and a missing file gives an empty animation. They also check that
 * registration grows the body and starts idle, the bounds, a frozen animation out of view, and the
 * rule that the dead stay disabled. A collision scenario checks that the grown body's circle
 * encloses its hull.
 */
#include "game/Enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CfoDocument.h"
#include "core/CollisionEvents.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "core/VirtualFileSystem.h"
#include "physics.h"
#include "render/SkeletalAnimation.h"

namespace {

// The generated enemy and its animations, read from the data folder.
class EnemyTest : public ::testing::Test
{
protected:
    // Added once for the suite, before any test loads the model.
    static void SetUpTestSuite() { VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data"); }

    // Loads an enemy from the keys of its "Enemy" node (no resource manager:
    // the model and animations load directly).
    void Make(const std::string& keys)
    {
        CfoDocument document;
        ASSERT_TRUE(document.Parse("Enemy={" + keys + "}"));
        testing::internal::CaptureStdout();
        enemy.Load(document.FindChild("Enemy"), nullptr);
        output = testing::internal::GetCapturedStdout();
    }

    Enemy enemy;
    std::string output;
};

const char* const Model = "mesh=resources/models/police.vxm;";

}

TEST_F(EnemyTest, KeepsTheBaseEntitysTypeIdentity)
{
    EXPECT_EQ(enemy.GetTypeName(), "Entity");
    // Enemy declares no type of its own, so it reports Entity's name and id 0.
    EXPECT_EQ(enemy.GetTypeId(), 0);
    EXPECT_FLOAT_EQ(enemy.GetHealth(), 100.0f);
    EXPECT_TRUE(enemy.GetBounds().IsNull());
}

TEST_F(EnemyTest, AnimationKeysFileTheirIdsAndAbsentKeysGiveNull)
{
    Make(std::string(Model) + "ani_walk=animations/orlec_walk.cfo;"
                              "ani_attack=animations/orlec_attack.cfo;");
    // ani_walk fills slot 1 and ani_attack slot 3. The unset slots 0 and 2 give null, as do the
    // out-of-range ids 4 and -1.
    EXPECT_EQ(enemy.GetAnimation(0), nullptr);
    ASSERT_NE(enemy.GetAnimation(1), nullptr);
    EXPECT_EQ(enemy.GetAnimation(2), nullptr);
    ASSERT_NE(enemy.GetAnimation(3), nullptr);
    EXPECT_EQ(enemy.GetAnimation(4), nullptr);
    EXPECT_EQ(enemy.GetAnimation(-1), nullptr);
    // Bound to the model: the root bone has a track.
    EXPECT_NE(enemy.GetAnimation(1)->FindTrack(enemy.GetModel().GetRootBone()), nullptr);
}

TEST_F(EnemyTest, TheFirstAnimationOfAnIdWins)
{
    Make(Model);
    enemy.AddAnimation("animations/orlec_walk.cfo", 0);
    const SkeletalAnimation* first = enemy.GetAnimation(0);
    ASSERT_NE(first, nullptr);
    const int frames = first->GetFrameCount();
    enemy.AddAnimation("animations/orlec_idle.cfo", 0);
    // The second file for slot 0 is ignored: the same pointer and frame count remain.
    EXPECT_EQ(enemy.GetAnimation(0), first);
    EXPECT_EQ(enemy.GetAnimation(0)->GetFrameCount(), frames);
    // A missing file is filed as an empty animation.
    testing::internal::CaptureStdout();
    enemy.AddAnimation("animations/missing.cfo", 2);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(enemy.GetAnimation(2), nullptr);
    EXPECT_EQ(enemy.GetAnimation(2)->GetFrameCount(), 0);
}

TEST_F(EnemyTest, RegistrationSizesTheBodyAndPlaysIdleOnChannelZero)
{
    Make(std::string(Model) + "PhysicsCharacter={pos=100,-50;radius=12;}"
                              "ani_idle=animations/orlec_idle.cfo;");
    // Null managers are enough for registration to grow the body and start idle.
    enemy.Register(nullptr, nullptr, nullptr);
    KVector2 low, high;
    enemy.GetBody().GetBody().ComputeBoundingBox(&low, &high);
    const KVector2 size = high - low;
    // The larger extent is taken, so the check holds whichever axis is the long one.
    EXPECT_NEAR(size.x > size.y ? size.x : size.y, 30.0f, 1e-3f);
    EXPECT_GT(enemy.GetBody().GetBoundingCircle().radius, 0.0f);
    const AnimationChannel* channel = enemy.GetAnimationPlayer().GetChannel(0);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->animation, enemy.GetAnimation(0));
    EXPECT_TRUE(channel->looped);
    // Idle plays looped at speed 80 with full weight from the root bone.
    EXPECT_FLOAT_EQ(channel->speed, 80.0f);
    EXPECT_FLOAT_EQ(channel->weight, 1.0f);
    EXPECT_EQ(channel->startBone, enemy.GetModel().GetRootBone());
}

TEST_F(EnemyTest, WithoutIdleRegistrationPlaysNothing)
{
    Make(Model);
    enemy.Register(nullptr, nullptr, nullptr);
    // Channel 0 exists but holds no animation.
    EXPECT_EQ(enemy.GetAnimationPlayer().GetChannel(0)->animation, nullptr);
}

TEST_F(EnemyTest, BoundsSpanTheBodysCircleAndAHundredUnitsUp)
{
    Make("PhysicsCharacter={pos=200,300;radius=10;}");
    enemy.Register(nullptr, nullptr, nullptr);
    // Read after Register, because registration changes the body's circle.
    const float r = enemy.GetBody().GetBoundingCircle().radius;
    // Update computes the bounds. With r from the circle and the body at 200,300, x spans 200±r, y
    // spans 300±r and z spans 0 to 100.
    enemy.Update(1.0f);
    const KAxisAlignedBox& box = enemy.GetBounds();
    ASSERT_FALSE(box.IsNull());
    EXPECT_FLOAT_EQ(box.GetMinimum().x, 200.0f - r);
    EXPECT_FLOAT_EQ(box.GetMinimum().y, 300.0f - r);
    EXPECT_FLOAT_EQ(box.GetMinimum().z, 0.0f);
    EXPECT_FLOAT_EQ(box.GetMaximum().x, 200.0f + r);
    EXPECT_FLOAT_EQ(box.GetMaximum().y, 300.0f + r);
    EXPECT_FLOAT_EQ(box.GetMaximum().z, 100.0f);
}

TEST_F(EnemyTest, OutOfViewTheAnimationDoesNotAdvance)
{
    Make(std::string(Model) + "ani_idle=animations/orlec_idle.cfo;");
    enemy.Register(nullptr, nullptr, nullptr);
    // The enemy is never drawn, so it is out of view and Update leaves the player's time at 0.
    EXPECT_FALSE(enemy.IsInView());
    enemy.Update(5.0f);
    EXPECT_FLOAT_EQ(enemy.GetAnimationPlayer().GetTime(), 0.0f);
}

TEST_F(EnemyTest, DisablingReachesTheBodyAndTheDeadStayDisabled)
{
    struct Case
    {
        float health;
        bool disable;
        bool expected;
    };
    // Disabling always takes effect. Re-enabling takes effect only while health is above zero, so
    // the case with health 0 and disable false stays disabled.
    const Case cases[] = {
        {100.0f, true, true}, {100.0f, false, false}, {0.0f, true, true}, {0.0f, false, true}};
    for (const Case& c : cases) {
        Enemy subject;
        // Each subject starts disabled, so the later call tests whether enabling takes.
        subject.SetDisabled(true);
        subject.SetHealth(c.health);
        subject.SetDisabled(c.disable);
        EXPECT_EQ(subject.IsDisabled(), c.expected) << c.health << " " << c.disable;
        EXPECT_EQ(subject.GetBody().IsDisabled(), c.expected) << c.health << " " << c.disable;
    }
}

namespace {

// Keeps the objects its contacts named.
struct ContactLog : public Entity, public EventListener
{
    bool OnContact(GenericCollisionEvent* event)
    {
        others.push_back(event->other);
        return true;
    }
    std::vector<PhysicsObject*> others;
};

}

// The shipped body: "radius" 12 grown to 26 x 30 at registration. The circle
// is the quick test before the hull test, so it must enclose the grown hull:
// a strike through the body lands, and a body overlapping it is pushed out.
TEST_F(EnemyTest, TheGrownBodysCircleLetsEveryHullContactThrough)
{
    Make("PhysicsCharacter={pos=100,50;radius=12;}");
    enemy.Register(nullptr, nullptr, nullptr);
    PhysicsCharacter& body = enemy.GetBody();
    // Gives the body an owning entity, as registration under a scene would.
    body.SetOwner(&enemy);
    float farthest = 0.0f;
    for (const KVector2& p : body.GetBody().hull)
        farthest = std::max(farthest, p.Length());
    // The farthest hull point lies 15 from the centre, and the circle must reach at least that
    // far.
    EXPECT_NEAR(farthest, 15.0f, 1e-3f);
    EXPECT_GE(body.GetBoundingCircle().radius, farthest);

    EventManager events;
    ContactLog striker, other;
    events.Subscribe(&striker, &ContactLog::OnContact);
    CollisionManager world;
    world.SetEventManager(&events);
    // A strike along +x passing 9 units from the centre, through the body.
    PhysicsRayCast ray;
    // At y 59 the ray passes 9 above the body's centre at y 50.
    ray.SetPosition(60.0f, 59.0f);
    ray.SetDirection(1.0f, 0.0f);
    ray.SetCollisionMode(1, 0.0f, 1.0f);
    ray.SetOwner(&striker);
    // A character whose flat side (8.66 from its centre) lies 4 units inside
    // the enemy's (13 from its centre).
    PhysicsCharacter player;
    player.GetBody().MakeRegularPolygon(1.0f, 6);
    player.SetRadius(20.0f);
    player.InitBody();
    // 100 + 13 + 8.66 - 4 = 117.66, which puts the two flat sides 4 units into each other.
    const float start = 100.0f + 13.0f + 8.66f - 4.0f;
    player.SetPosition(start, 50.0f);
    player.SetOwner(&other);
    world.AddObject(&ray);
    world.AddObject(&body);
    world.AddObject(&player);
    world.Update(0.05f, 1.0f);
    // Two event updates, so the contact posted during the world update is delivered.
    events.Update(1.0f);
    events.Update(1.0f);
    ASSERT_EQ(striker.others.size(), 1u);
    // The striker hears exactly one contact, and it names the enemy's body.
    EXPECT_EQ(striker.others[0], &body);
    const float apart = player.GetPosition().x - body.GetPosition().x;
    // The overlap is pushed out until the centres are at least the two flat sides apart, within a
    // small tolerance.
    EXPECT_GT(apart, 13.0f + 8.66f - 0.01f);
}
