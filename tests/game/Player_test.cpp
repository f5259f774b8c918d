/*
 * Tests of the Player: running and stamina, camera orbit, timed strikes, switch actions, health,
 * death, pausing, animation choice and camera following. The fixture builds a Player with its
 * character at the origin and radius 20, then calls the Player's handlers directly through Press,
 * Mouse, Step and Hurt, bypassing the event manager. Step advances a local time that starts at 10
 * and is separate from the world clock. Tests that need physics use world.Key and world.Run
 * instead, so input and contacts go through the manager. Several tests change the global hit
 * binding, which TearDown, or the test itself in plain TESTs, sets back to KeyD.
 */
#include "game/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameTestSupport.h"
#include "core/CollisionEvents.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "game/Doors.h"
#include "game/Trigger.h"
#include "scene.h"

namespace {

// Key codes for w, d and f. KeyD is the default for both strafe-right and hit, as a later test
// asserts.
const int KeyW = 119, KeyD = 100, KeyF = 102;

class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.Build("Player={name=main_player;PhysicsCharacter={pos=0,0;radius=20;}}");
        player = world.Find<Player>("main_player");
        ASSERT_NE(player, nullptr);
    }
    // Restores the global hit binding that some tests change.
    void TearDown() override { k_action_hit = KeyD; }

    void Press(int key, bool down = true)
    {
        InputEvent event(KeyEvent(key, down));
        player->OnInputEvent(&event);
    }
    void Release(int key) { Press(key, false); }
    void Mouse(int dx, int dy)
    {
        InputEvent event(MotionEvent(dx, dy), 0.0f, 0.0f);
        player->OnInputEvent(&event);
    }
    // One frame of the Player alone, at time `now` after a step of dt.
    void Step(float dt)
    {
        now += dt;
        // No scene is passed, so only the Player's own frame logic runs.
        FrameEvent event(dt, now, nullptr, nullptr);
        player->OnFrameEvent(&event);
    }
    void Hurt(float amount)
    {
        HurtEvent event(amount);
        player->OnHurtEvent(&event);
    }

    GameWorld world;
    Player* player = nullptr;
    float now = 10.0f;
};

}

TEST_F(PlayerTest, RegisteredWithItsBodyAndRay)
{
    CollisionManager* physics = world.manager->GetCollisionManager();
    // Two collision objects are registered: the forward ray first, then the body.
    ASSERT_EQ(physics->GetObjectCount(), 2u);
    EXPECT_EQ(physics->GetObjects()[0], &player->GetForwardRay());
    EXPECT_EQ(physics->GetObjects()[1], &player->GetBody());
    EXPECT_EQ(player->GetForwardRay().GetCollisionMode(), 1);
    // Pitch starts at 300 and yaw at 0.
    EXPECT_EQ(player->GetPitch(), 300.0f);
    EXPECT_EQ(player->GetYaw(), 0.0f);
    EXPECT_EQ(player->GetChannelChoice(0), Player::AnimationIdle);
    EXPECT_EQ(player->GetChannelChoice(1), Player::AnimationStopped);
    EXPECT_GT(player->GetModel().GetBones().size(), 0u);
}

TEST_F(PlayerTest, ARunLastsTwoAndAHalfSecondsAndARefillFour)
{
    Press(KeyW);
    Press(Player::KeyRun);
    ASSERT_TRUE(player->GetBody().IsRunning());
    EXPECT_EQ(player->GetChannelChoice(0), Player::AnimationRun);
    // Releasing forward keeps the run and its drain.
    Release(KeyW);
    EXPECT_TRUE(player->GetBody().IsRunning());
    // Steps of 1/8 s keep the sums exact.
    for (int i = 0; i < 19; ++i)
        Step(0.125f);
    // After 19 steps (2.375 s) stamina is 5: a drain of 40 a second, or 100 over 2.5 s, uses up
    // 95.
    EXPECT_TRUE(player->GetBody().IsRunning());
    EXPECT_EQ(player->GetStamina(), 5.0f);
    Step(0.125f);
    // The 20th step reaches 2.5 s, so stamina hits 0, the run ends and the animation falls back to
    // walking.
    EXPECT_FALSE(player->GetBody().IsRunning());
    EXPECT_EQ(player->GetStamina(), 0.0f);
    EXPECT_EQ(player->GetChannelChoice(0), Player::AnimationWalk);
    for (int i = 0; i < 31; ++i)
        Step(0.125f);
    // The refill is 25 a second: 31 steps (3.875 s) give 96.875, and the 32nd step reaches 100 at
    // 4 s.
    EXPECT_EQ(player->GetStamina(), 96.875f);
    Step(0.125f);
    EXPECT_EQ(player->GetStamina(), 100.0f);
}

TEST_F(PlayerTest, ShiftRunsOnlyWhileGoingForwardWithStamina)
{
    const struct
    {
        bool forward;
        float stamina;
        bool runs;
    } cases[] = {{false, 100.0f, false}, {true, 0.0f, false}, {true, 0.5f, true}};
    // Without forward held there is no run, at zero stamina there is no run, and 0.5 stamina is
    // enough to start one. Releasing the run key always ends it.
    for (const auto& c : cases) {
        player->GetBody().forward = c.forward;
        player->SetStamina(c.stamina);
        Press(Player::KeyRun);
        EXPECT_EQ(player->GetBody().IsRunning(), c.runs) << c.forward << " " << c.stamina;
        Release(Player::KeyRun);
        EXPECT_FALSE(player->GetBody().IsRunning());
    }
}

TEST_F(PlayerTest, MouseOrbitsWithPitchClampAndYawReset)
{
    // Mouse motion is scaled by this 0.1 s frame step.
    Step(0.1f); // the frame step the motion is scaled by
    const struct
    {
        int dx, dy;
        float yaw, pitch;
    } steps[] = {
        {0, 10, 0.0f, 315.0f},     // +10 * 0.1 * 15
        {0, 1000, 0.0f, 333.0f},   // clamped above
        {0, -1000, 0.0f, 231.0f},  // clamped below
        {100, 0, -200.0f, 231.0f}, // -100 * 0.1 * 20
        {100, 0, 0.0f, 231.0f},    // -400 is reset, not wrapped
        {-150, 0, 300.0f, 231.0f}, //
        {-50, 0, 0.0f, 231.0f},    // 400 is reset too
    };
    // Pitch stays between 231 and 333, yaw changes by -dx·0.1·20, and once the yaw passes a full
    // turn it is set back to 0.
    for (const auto& s : steps) {
        Mouse(s.dx, s.dy);
        EXPECT_NEAR(player->GetYaw(), s.yaw, 1e-3f) << s.dx << "," << s.dy;
        EXPECT_NEAR(player->GetPitch(), s.pitch, 1e-3f) << s.dx << "," << s.dy;
    }
}

TEST_F(PlayerTest, HeldHitStrikesOneSecondAfterThePressThenOncePerSecond)
{
    k_action_hit = KeyF; // so that the hit does not also strafe
    // The Target stands at (45,0), 45 units from the Player at the origin.
    Target enemy(world.manager->GetOwnEventManager(), world.manager->GetCollisionManager(), 45.0f,
                 0.0f);
    world.Run(0.2f);
    const float pressed = world.Now();
    world.Key(KeyF, true);
    world.Run(3.5f);
    // Over 3.5 s of holding, strikes land at about 1, 2 and 3 s after the press, each for -10.
    ASSERT_EQ(enemy.amounts.size(), 3u);
    for (size_t i = 0; i < enemy.amounts.size(); ++i) {
        EXPECT_EQ(enemy.amounts[i], -10.0f);
        // The 0.15 s tolerance allows for frame granularity.
        EXPECT_NEAR(enemy.hurtTimes[i] - pressed, 1.0f + i, 0.15f) << i;
    }
    // Released and pressed again, the wait starts over.
    world.Key(KeyF, false);
    world.Run(0.5f);
    const float again = world.Now();
    world.Key(KeyF, true);
    world.Run(1.5f);
    ASSERT_EQ(enemy.amounts.size(), 4u);
    // After the release and a new press, the first strike again comes a full second later.
    EXPECT_NEAR(enemy.hurtTimes[3] - again, 1.0f, 0.15f);
}

TEST_F(PlayerTest, AStrikeOnABodyWithoutOwnerIsNotBroadcast)
{
    Target bystander(world.manager->GetOwnEventManager(), world.manager->GetCollisionManager(),
                     500.0f, 500.0f);
    PhysicsCharacter ownerless;
    Press(k_action_hit);
    // With hit held and two seconds stepped, the one-second wait is over, so only the missing
    // owner can stop the strike.
    Step(2.0f);
    GenericCollisionEvent contact;
    contact.self = &player->GetForwardRay();
    contact.other = &ownerless;
    contact.t = 10.0f;
    player->OnCollisionEvent(&contact);
    world.Frame();
    world.Frame();
    // The bystander hears every HurtEvent, so an empty list means no broadcast went out.
    EXPECT_TRUE(bystander.amounts.empty());
}

TEST_F(PlayerTest, EachSwitchConditionIsNeeded)
{
    k_action_hit = KeyF; // so that releasing it does not touch the strafe
    // The switch's ray sits at (40,0) and points back toward the Player; its 10 by 10 body sits at
    // the same spot.
    world.Build("Trigger={name=lever;PhysicsRayCast={position=40,0;direction=-1,0;}"
                "PhysicsStaticGeometry={hull={{-5,-5}{5,-5}{5,5}{-5,5}}pos=40,0;}}");
    Trigger* trigger = world.Find<Trigger>("lever");
    Target enemy(world.manager->GetOwnEventManager(), world.manager->GetCollisionManager(), 500.0f,
                 0.0f);
    PhysicsRayCast strayRay; // a ray whose owner is no switch
    strayRay.SetOwner(&enemy);
    strayRay.SetPosition(40.0f, 0.0f);
    const struct
    {
        const char* what;
        PhysicsObject* other;
        float t;
        bool held;
        float angle;
        bool acts;
    } cases[] = {
        {"all met", &trigger->GetRay(), 19.0f, true, 0.0f, true},
        {"hit key up", &trigger->GetRay(), 19.0f, false, 0.0f, false},
        {"too far", &trigger->GetRay(), 20.0f, true, 0.0f, false},
        {"facing away", &trigger->GetRay(), 19.0f, true, 180.0f, false},
        {"beside the cone", &trigger->GetRay(), 19.0f, true, 61.0f, false},
        {"within the cone", &trigger->GetRay(), 19.0f, true, 59.0f, true},
        {"the switch's body", &trigger->GetBody(), 19.0f, true, 0.0f, false},
        {"no switch's ray", &strayRay, 19.0f, true, 0.0f, false},
    };
    for (const auto& c : cases) {
        GameWorld* w = &world;
        ASSERT_EQ(trigger->GetState(), Trigger::ClosedState) << c.what;
        // The facing and position are set again for every case, so one case cannot leave a state
        // behind for the next.
        player->GetBody().GetBody().angle = c.angle;
        player->GetBody().SetPosition(0.0f, 0.0f);
        if (c.held)
            Press(k_action_hit);
        else
            Release(k_action_hit);
        GenericCollisionEvent contact;
        contact.self = &player->GetBody();
        contact.other = c.other;
        contact.t = c.t;
        player->OnCollisionEvent(&contact);
        // Two frames give the posted action time to reach the switch.
        w->Frame();
        w->Frame();
        const bool acted = trigger->GetState() == Trigger::SwitchingToOpen;
        EXPECT_EQ(acted, c.acts) << c.what;
        // Back to closed for the next case.
        if (acted) {
            // The first run lets the switch-over finish, the null action sends it back, and the
            // second run lets it reach closed, as the assert at the top of the loop needs.
            w->Run(1.2f);
            trigger->OnPlayerActionEvent(nullptr);
            w->Run(1.2f);
        }
    }
}

TEST_F(PlayerTest, HurtAndHealth)
{
    const struct
    {
        float start;
        float amount;
        bool pickup;
        float health;
        const char* message;
        bool dead;
    } cases[] = {
        {100.0f, -10.0f, false, 90.0f, "message Dude, you are like hit", false},
        {100.0f, -150.0f, false, 0.0f, "message Dude, no way! You're dead", true},
        {80.0f, 50.0f, true, 100.0f, nullptr, false},
        {80.0f, 50.0f, false, 100.0f, "message Dude, you are like hit", false},
        // A pickup that leaves no health kills as damage does.
        {100.0f, -150.0f, true, 0.0f, "message Dude, no way! You're dead", true},
        {100.0f, -30.0f, true, 70.0f, nullptr, false},
        {100.0f, 0.0f, true, 100.0f, nullptr, false},
        {60.0f, std::nanf(""), true, 60.0f, nullptr, false},
        {60.0f, INFINITY, true, 60.0f, nullptr, false},
    };
    for (const auto& c : cases) {
        GameWorld level;
        level.Build("Player={name=p;}");
        Player* p = level.Find<Player>("p");
        p->SetHealth(c.start);
        if (c.pickup) {
            // Each pickup case sends a type 0 item, which applies, and then a type 1 item, which
            // must change nothing.
            ItemPickupEvent pickup(0, c.amount);
            p->OnItemPickupEvent(&pickup);
            ItemPickupEvent target(1, c.amount); // a target item heals nothing
            p->OnItemPickupEvent(&target);
        } else {
            HurtEvent hurt(c.amount);
            p->OnHurtEvent(&hurt);
        }
        level.Frame();
        level.Frame();
        EXPECT_EQ(p->GetHealth(), c.health) << c.amount;
        int messages = 0;
        for (const std::string& line : level.log->lines)
            messages += line.rfind("message", 0) == 0 ? 1 : 0;
        // Exactly one message line is expected, or none when the case names none.
        EXPECT_EQ(messages, c.message ? 1 : 0) << c.amount;
        if (c.message) {
            EXPECT_EQ(level.log->Count(c.message), 1) << c.amount;
        }
        EXPECT_EQ(p->IsDisabled(), c.dead) << c.amount;
        EXPECT_EQ(p->GetBody().IsDisabled(), c.dead) << c.amount;
        // The dead take no more damage and are not healed.
        HurtEvent hurt(-10.0f);
        p->OnHurtEvent(&hurt);
        ItemPickupEvent heal(0, 50.0f);
        p->OnItemPickupEvent(&heal);
        if (c.dead) {
            EXPECT_EQ(p->GetHealth(), 0.0f) << c.amount;
        }
    }
}

TEST_F(PlayerTest, TheDeadStayDisabledAndSilent)
{
    Press(KeyW);
    Press(k_action_hit);
    Hurt(-150.0f);
    EXPECT_TRUE(player->IsDisabled());
    EXPECT_TRUE(player->GetBody().IsDisabled());
    // Death released every action.
    EXPECT_FALSE(player->GetBody().forward);
    EXPECT_FALSE(player->IsAttackHeld());
    world.Frame();
    world.Frame();
    world.log->Clear();
    Hurt(-10.0f);
    Hurt(50.0f);
    EXPECT_EQ(player->GetHealth(), 0.0f);
    // The level resumes; the dead do not.
    player->SetDisabled(false);
    EXPECT_TRUE(player->IsDisabled());
    Press(KeyW);
    EXPECT_FALSE(player->GetBody().forward);
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.log->Count("message Dude, you are like hit"), 0);
    // The frame still runs: HUD and minimap go on.
    EXPECT_EQ(world.log->health, 0.0f);
    EXPECT_GT(world.log->Count("map player"), 0);
}

TEST_F(PlayerTest, PausingReleasesEveryActionAndStopsStrikesAndSwitches)
{
    Press(KeyW);
    Press(Player::KeyRun);
    Press(KeyD); // strafe right and hit
    EXPECT_TRUE(player->GetBody().strafeRight);
    EXPECT_TRUE(player->IsAttackHeld());
    EXPECT_EQ(player->GetChannelChoice(1), Player::AnimationAttack);
    player->SetDisabled(true);
    EXPECT_TRUE(player->GetBody().IsDisabled());
    // Pausing disables the body but not the forward ray.
    EXPECT_FALSE(player->GetForwardRay().IsDisabled());
    EXPECT_FALSE(player->GetBody().forward);
    EXPECT_FALSE(player->GetBody().strafeRight);
    EXPECT_FALSE(player->GetBody().IsRunning());
    EXPECT_FALSE(player->IsAttackHeld());
    EXPECT_EQ(player->GetChannelChoice(0), Player::AnimationIdle);
    EXPECT_EQ(player->GetChannelChoice(1), Player::AnimationStopped);
    // Keys are ignored while paused.
    Press(KeyW);
    EXPECT_FALSE(player->GetBody().forward);
    // A held hit from before the pause cannot strike.
    Target enemy(world.manager->GetOwnEventManager(), world.manager->GetCollisionManager(), 30.0f,
                 0.0f);
    GenericCollisionEvent contact;
    contact.self = &player->GetForwardRay();
    contact.other = &enemy.body;
    contact.t = 10.0f;
    // Five seconds are stepped, far past the strike wait, yet the hit released by the pause cannot
    // strike.
    Step(5.0f);
    player->OnCollisionEvent(&contact);
    world.Frame();
    world.Frame();
    EXPECT_TRUE(enemy.amounts.empty());
    player->SetDisabled(false);
    EXPECT_FALSE(player->IsDisabled());
    EXPECT_FALSE(player->GetBody().IsDisabled());
}

TEST_F(PlayerTest, OneKeyBoundToStrafeRightAndHitDoesBoth)
{
    // Both actions use D by default, so one key press sets both.
    ASSERT_EQ(k_action_stafe_right, KeyD);
    ASSERT_EQ(k_action_hit, KeyD);
    Step(0.5f);
    Press(KeyD);
    EXPECT_TRUE(player->GetBody().strafeRight);
    EXPECT_TRUE(player->IsAttackHeld());
    // Pressing hit records the current local time (10.5) as the last strike time.
    EXPECT_EQ(player->GetLastStrikeTime(), now);
    Release(KeyD);
    EXPECT_FALSE(player->GetBody().strafeRight);
    EXPECT_FALSE(player->IsAttackHeld());
}

TEST_F(PlayerTest, AnimationChoices)
{
    const struct
    {
        int key;
        bool down;
        Player::AnimationChoice body, upper;
    } steps[] = {
        {KeyW, true, Player::AnimationWalk, Player::AnimationStopped},
        {Player::KeyRun, true, Player::AnimationRun, Player::AnimationStopped},
        {Player::KeyRun, false, Player::AnimationWalk, Player::AnimationStopped},
        {KeyD, true, Player::AnimationWalk, Player::AnimationAttack},
        {KeyW, false, Player::AnimationIdle, Player::AnimationAttack},
        {KeyD, false, Player::AnimationIdle, Player::AnimationStopped},
        {Player::KeyRun, true, Player::AnimationIdle, Player::AnimationStopped},
    };
    // The last step shows that the run key alone starts nothing while forward is not held, so the
    // body stays idle.
    for (const auto& s : steps) {
        Press(s.key, s.down);
        EXPECT_EQ(player->GetChannelChoice(0), s.body) << s.key << " " << s.down;
        EXPECT_EQ(player->GetChannelChoice(1), s.upper) << s.key << " " << s.down;
    }
}

TEST_F(PlayerTest, F5PrintsThePosition)
{
    player->GetBody().SetPosition(12.5f, -3.0f);
    testing::internal::CaptureStdout();
    Press(Player::KeyPrintPosition);
    // The position is printed in its shortest form, so 12.5,-3 shows as "pos: 12.5,-3".
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "pos: 12.5,-3\n");
}

TEST(PlayerCamera, FollowModeSetsTheSceneCameraAndFacing)
{
    const struct
    {
        int mode;
        bool follows;
    } cases[] = {
        {Scene::CameraFollow, true}, {Scene::CameraFreeFly, false}, {Scene::CameraFixed, false}};
    for (const auto& c : cases) {
        GameWorld world;
        world.Build("Scene={name=game_scene;Player={name=main_player;"
                    "PhysicsCharacter={pos=100,200;radius=20;}}}");
        Scene* scene = world.Find<Scene>("game_scene");
        Player* player = world.Find<Player>("main_player");
        ASSERT_NE(scene, nullptr);
        scene->SetCameraMode(c.mode);
        // The eye is moved to an arbitrary point so that modes which do not follow can be told
        // apart.
        scene->GetCamera().eye = KVector3(1.0f, 2.0f, 3.0f);
        world.Run(3.0f);
        scene->SetCameraMode(c.mode); // whatever the scene's own start did
        world.Run(0.1f);
        // The eye sits at an offset of length 50 from the target (43.3² + 25² is about 50²), and
        // the target is 75 high.
        const KVector3 eye = player->GetCameraEye() - player->GetCameraTarget();
        EXPECT_NEAR(eye.x, 0.0f, 0.01f);
        EXPECT_NEAR(eye.y, 43.3f, 0.01f);
        EXPECT_NEAR(eye.z, 25.0f, 0.01f);
        EXPECT_NEAR(player->GetCameraTarget().z, 75.0f, 1e-4f);
        const Frustum& camera = scene->GetCamera();
        if (c.follows) {
            EXPECT_NEAR((camera.eye - player->GetCameraEye()).Length(), 0.0f, 1e-3f);
            EXPECT_EQ(camera.fov, 70.0f);
            // In follow mode the character turns to face -90 degrees, within 10.
            EXPECT_NEAR(player->GetBody().GetAngle(), -90.0f, 10.0f);
        } else {
            EXPECT_GT((camera.eye - player->GetCameraEye()).Length(), 1.0f) << c.mode;
            // Other modes leave the character's facing at 0.
            EXPECT_EQ(player->GetBody().GetAngle(), 0.0f) << c.mode;
        }
    }
}

// Past a full turn either way the yaw jumps back to 0, and the facing it
// sets with it: the character must turn the few degrees of the short way.
TEST(PlayerCamera, AYawResetPastAFullTurnTurnsTheShortWay)
{
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction > 0 ? "past +360" : "past -360");
        GameWorld world;
        world.Build("Scene={name=game_scene;Player={name=main_player;"
                    "PhysicsCharacter={pos=100,200;radius=20;}}}");
        Scene* scene = world.Find<Scene>("game_scene");
        Player* player = world.Find<Player>("main_player");
        ASSERT_NE(scene, nullptr);
        world.Run(1.0f);
        scene->SetCameraMode(Scene::CameraFollow);
        auto mouse = [player](int dx) {
            InputEvent event(MotionEvent(dx, 0), 0.0f, 0.0f);
            player->OnInputEvent(&event);
        };
        // 50 degrees a time (0.4 degrees per unit at frames of 0.02 s), each
        // followed to the end.
        for (int k = 0; k < 7; ++k) {
            // 125 units at 0.4 degrees per unit is 50 degrees of yaw; seven of these make 350.
            mouse(-direction * 125);
            world.Run(1.5f);
        }
        ASSERT_NEAR(player->GetYaw(), direction * 350.0f, 1e-2f);
        mouse(-direction * 50);
        // Another 50 degrees takes the yaw to 400, past a full turn, so it is set back to 0.
        ASSERT_EQ(player->GetYaw(), 0.0f);
        float turned = 0.0f;
        float last = player->GetBody().GetAngle();
        for (int frame = 0; frame < 150; ++frame) {
            world.Frame();
            // The absolute change in angle is added up frame by frame. The short way is about 10
            // degrees and the long way about 350, so a total under 180 means the short way was
            // taken.
            turned += std::fabs(player->GetBody().GetAngle() - last);
            last = player->GetBody().GetAngle();
        }
        EXPECT_LT(turned, 180.0f);
        // The facing ends at -90 degrees modulo 360, the follow-mode facing for yaw 0.
        EXPECT_NEAR(WrapDegrees(player->GetBody().GetAngle() + 90.0f), 0.0f, 5.0f);
    }
}

TEST(PlayerCamera, AGameSceneThatIsNoSceneIsLeftAlone)
{
    GameWorld world;
    // The name game_scene is on a StaticGeometry, so the Player finds no Scene to follow and keeps
    // angle 0.
    world.Build("StaticGeometry={name=game_scene;}Player={name=main_player;}");
    world.Run(0.5f);
    EXPECT_EQ(world.Find<Player>("main_player")->GetBody().GetAngle(), 0.0f);
}

// The whole chain in the real physics world: the switch's ray finds the
// Player's body, the held hit key sends the action, the switch-over ends
// with an activation and the door named after the switch slides open.
TEST(PlayerSwitchDoor, HoldingHitAtASwitchOpensItsDoor)
{
    // This is a plain TEST with no fixture TearDown, so the binding is set back by hand at the
    // end.
    k_action_hit = KeyF;
    GameWorld world;
    // The switch's ray at (25,0) points back at the Player. The door is tied to the switch by
    // activator_name and slides from (200,0) to (200,300).
    world.Build("Player={name=main_player;PhysicsCharacter={pos=0,0;radius=20;}}"
                "Trigger={name=lever;open_time=100;PhysicsRayCast={position=25,0;direction=-1,0;}}"
                "Doors={name=gate;type=slider;activator_name=lever;open_pos=200,300;"
                "closed_pos=200,0;open_message=open;PhysicsCharacter={pos=200,0;}}");
    Trigger* trigger = world.Find<Trigger>("lever");
    Doors* door = world.Find<Doors>("gate");
    world.Run(1.0f);
    ASSERT_EQ(door->GetState(), Doors::ClosedState);
    world.Run(1.0f); // standing in range without the key does nothing
    EXPECT_EQ(trigger->GetState(), Trigger::ClosedState);
    world.Key(KeyF, true);
    // Two tenths of a second after the key goes down, the action has reached the switch.
    world.Run(0.2f);
    EXPECT_EQ(trigger->GetState(), Trigger::SwitchingToOpen);
    world.Run(1.0f);
    EXPECT_EQ(trigger->GetState(), Trigger::SwitchingToClosed); // still held: the next action
    EXPECT_EQ(world.log->Count("activation lever 0"), 1);
    // Releasing the key stops a second action from being sent.
    world.Key(KeyF, false);
    // Eight seconds give the door time to slide fully open.
    world.Run(8.0f);
    EXPECT_EQ(door->GetState(), Doors::OpenState);
    EXPECT_EQ(world.log->Count("message open"), 1);
    EXPECT_LT((door->GetBody().GetPosition() - KVector2(200.0f, 300.0f)).Length(), 10.0f);
    // The long open time keeps the switch from turning back.
    EXPECT_EQ(world.log->Count("activation lever 1"), 0);
    // Restores the default hit binding for later tests.
    k_action_hit = KeyD;
}
