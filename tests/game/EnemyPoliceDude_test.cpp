#include "EnemyWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/VirtualFileSystem.h"
#include "math/kmath.h"
#include "render/AnimationChannel.h"

namespace {

// An enemy at (x, y) facing +x with a small body, and its extra keys.
std::string EnemyNode(const std::string& name, float x, float y, const std::string& keys)
{
    return "EnemyPoliceDude={name=" + name + ";Enemy={PhysicsCharacter={pos=" + std::to_string(x) +
           "," + std::to_string(y) + ";radius=10;}}" + keys + "}";
}

std::string PlayerNode(float x, float y)
{
    return "Player={name=main_player;PhysicsCharacter={pos=" + std::to_string(x) + "," +
           std::to_string(y) + ";radius=10;}}";
}

std::string Wall(float x, float y, float halfWidth, float halfHeight)
{
    const std::string w = std::to_string(halfWidth), h = std::to_string(halfHeight);
    return "StaticGeometry={PhysicsStaticGeometry={hull={{-" + w + ",-" + h + "}{" + w + ",-" + h +
           "}{" + w + "," + h + "}{-" + w + "," + h + "}}pos=" + std::to_string(x) + "," +
           std::to_string(y) + ";}}";
}

class EnemyPoliceDudeTest : public EnemyWorld
{
protected:
    // The player's strike, posted between frames as the player's handler
    // would: delivered in the update after the next one.
    void Hurt(float amount)
    {
        Player()->PostTo(new HurtEvent(amount), Enemy());
        Frame();
        Frame();
    }
};

}

TEST_F(EnemyPoliceDudeTest, LoadsItsKeysAndRegistersItsObjectsInOrder)
{
    Build(EnemyNode("police", 10, 20,
                    "walk_path={{{1}0,0}{{0}100,0}}wait_at_target=1.5,2.5;z_index=3;"));
    EnemyPoliceDude* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetTypeName(), "EnemyPoliceDude");
    EXPECT_EQ(enemy->GetTypeId(), EnemyPoliceDude::StaticTypeId());
    EXPECT_EQ(enemy->GetPatrolPath().Count(), 2);
    EXPECT_FLOAT_EQ(enemy->GetWaitRange().x, 1.5f);
    EXPECT_FLOAT_EQ(enemy->GetWaitRange().y, 2.5f);
    EXPECT_FLOAT_EQ(enemy->GetZIndex(), 3.0f);
    EXPECT_EQ(enemy->GetState(), EnemyPoliceDude::NextWaypoint);
    const std::vector<PhysicsObject*>& objects = manager->GetCollisionManager()->GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], &enemy->GetFacingRay());
    EXPECT_EQ(objects[1], &enemy->GetSightRay());
    EXPECT_EQ(objects[2], &enemy->GetBody());
    for (PhysicsObject* object : objects)
        EXPECT_EQ(object->GetOwner(), enemy);
    EXPECT_EQ(enemy->GetFacingRay().GetCollisionMode(), 1);
    EXPECT_FLOAT_EQ(enemy->GetBody().GetViewAngle(), 70.0f);

    CfoDocument document;
    ASSERT_TRUE(document.Parse("EnemyPoliceDude={name=x;}"));
    EnemyPoliceDude bare;
    bare.Load(document.FindChild("EnemyPoliceDude"), nullptr);
    EXPECT_FLOAT_EQ(bare.GetWaitRange().x, 3.0f);
    EXPECT_FLOAT_EQ(bare.GetWaitRange().y, 5.0f);
    EXPECT_TRUE(bare.GetPatrolPath().IsEmpty());
}

TEST_F(EnemyPoliceDudeTest, PatrolWaitsTurnsAndWalksTheDrawnWaypoints)
{
    // A square with a diagonal: waypoint 0 branches to 1 and 2.
    const std::string path = "walk_path={{{1,2}0,0}{{2,0}150,0}{{0,3}150,150}{{0,2}0,150}}";
    Build(EnemyNode("police", 0, 0, path + "wait_at_target=1,1.5;"));
    EnemyPoliceDude* enemy = Enemy();

    // Expected order: the same draws on a copy of the path, each choice
    // followed by the wait's draw.
    KMath::RestartRandom();
    std::vector<int> expected;
    int current = 0, previous = 0;
    for (int i = 0; i < 6; ++i) {
        const int next = enemy->GetPatrolPath().NextWaypoint(current, previous);
        KMath::Random(); // the first wait follows FindNearest instead
        previous = current;
        current = next;
        expected.push_back(next);
    }
    KMath::RestartRandom();

    std::vector<int> reached;
    std::vector<float> waits;
    int state = enemy->GetState();
    float waitStart = 0.0f;
    for (int frame = 0; frame < 30 * 60 && reached.size() < 4; ++frame) {
        Frame();
        const int now = enemy->GetState();
        if (now == EnemyPoliceDude::Wait && state != EnemyPoliceDude::Wait)
            waitStart = Now();
        if (now == EnemyPoliceDude::Walk && state == EnemyPoliceDude::Wait) {
            waits.push_back(Now() - waitStart);
            if (waits.size() > 1)
                reached.push_back(enemy->GetPreviousWaypoint());
            // Leaving to the chosen waypoint, facing it within the 10-degree cone.
            EXPECT_TRUE(enemy->GetBody().IsFacing(
                enemy->GetPatrolPath().GetPosition(enemy->GetCurrentWaypoint()), 10.0f));
        }
        state = now;
    }
    ASSERT_GE(waits.size(), 4u);
    for (float wait : waits) {
        EXPECT_GE(wait, 0.99f);
        EXPECT_LE(wait, 5.0f); // 1.5 at most, plus the turn
    }
    // The first wait is at the nearest waypoint, 0; then the drawn ones.
    // The draws above skipped one choice: the first NextWaypoint comes after
    // FindNearest and its wait draw.
    KMath::RestartRandom();
    KMath::Random();
    current = 0;
    previous = 0;
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
        const int next = enemy->GetPatrolPath().NextWaypoint(current, previous);
        KMath::Random();
        previous = current;
        current = next;
        drawn.push_back(next);
    }
    std::vector<int> visited = {0};
    visited.insert(visited.end(), reached.begin(), reached.end());
    visited.resize(3);
    EXPECT_EQ(visited, (std::vector<int>{0, drawn[0], drawn[1]}));
    (void)expected;
}

TEST_F(EnemyPoliceDudeTest, SeenPlayerIsChasedSearchedForAndTheTrailWalkedBack)
{
    // Off the axes: a target exactly behind gives the body no turning force.
    const std::string path = "walk_path={{{1}10,50}{{0}-190,50}}wait_at_target=20,20;";
    Build(EnemyNode("police", 10, 50, path) + PlayerNode(5000, 5000));
    EnemyPoliceDude* enemy = Enemy();
    StandInPlayer* player = Player();
    Run(0.5f);
    EXPECT_EQ(enemy->GetState(), EnemyPoliceDude::Wait);
    player->GetBody().SetPosition(260, 80);
    Run(0.5f);
    EXPECT_EQ(enemy->GetState(), EnemyPoliceDude::Chase);
    // The player hides far away; the enemy runs to where it was seen.
    player->GetBody().SetPosition(5000, 5000);
    int maxCrumbs = 0;
    bool searched = false;
    std::vector<int> trailDuringReturn;
    float searchStart = 0.0f, searchTime = 0.0f;
    for (int frame = 0; frame < 30 * 30; ++frame) {
        const int before = enemy->GetState();
        Frame();
        const int state = enemy->GetState();
        maxCrumbs = std::max(maxCrumbs, enemy->GetTrail().Count());
        if (state == EnemyPoliceDude::Search && before != EnemyPoliceDude::Search) {
            searchStart = Now();
            searched = true;
        }
        if (state == EnemyPoliceDude::Return && before == EnemyPoliceDude::Search)
            searchTime = Now() - searchStart;
        if (state == EnemyPoliceDude::Return)
            trailDuringReturn.push_back(enemy->GetTrail().Count());
        if (state == EnemyPoliceDude::NextWaypoint || state == EnemyPoliceDude::Wait)
            break;
    }
    EXPECT_TRUE(searched);
    EXPECT_GE(searchTime, 3.9f);
    EXPECT_LE(searchTime, 6.1f);
    // A run of about 230 units: a crumb at the start and one every 60.
    EXPECT_GE(maxCrumbs, 4);
    EXPECT_LE(maxCrumbs, 5);
    ASSERT_FALSE(trailDuringReturn.empty());
    EXPECT_EQ(trailDuringReturn.front(), maxCrumbs);
    EXPECT_TRUE(enemy->GetTrail().IsEmpty());
    // Back near the start, and patrolling from waypoint 0 again.
    EXPECT_LT((enemy->GetBody().GetPosition() - KVector2(10, 50)).Length(), 40.0f);
    EXPECT_TRUE(enemy->GetState() == EnemyPoliceDude::Wait ||
                enemy->GetState() == EnemyPoliceDude::NextWaypoint);
    // Minimap kinds: 0 on patrol, 2 chasing, 1 searching, 0 again.
    std::vector<int> changes;
    for (int kind : recorder.kinds)
        if (changes.empty() || changes.back() != kind)
            changes.push_back(kind);
    EXPECT_EQ(changes, (std::vector<int>{0, 2, 1, 0}));
}

TEST_F(EnemyPoliceDudeTest, AWallHidesAPlayerInsideTheCone)
{
    struct Case
    {
        bool wall;
        bool chases;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        const std::string path = "walk_path={{{0}0,0}}wait_at_target=20,20;";
        Build(EnemyNode("police", 0, 0, path) + PlayerNode(200, 0) +
              (c.wall ? Wall(100, 0, 5, 60) : ""));
        Run(1.0f);
        EXPECT_EQ(Enemy()->GetState() == EnemyPoliceDude::Chase, c.chases) << c.wall;
        TearDown();
        SetUp();
    }
}

TEST_F(EnemyPoliceDudeTest, StrikesAPlayerInFrontEveryTwoSeconds)
{
    Build(EnemyNode("police", 0, 0, "walk_path={{{0}0,0}}wait_at_target=20,20;") +
          PlayerNode(40, 1000));
    Run(0.5f);
    Player()->GetBody().SetPosition(40, 0);
    while (Enemy()->GetState() != EnemyPoliceDude::Attack && Now() < 3.0f)
        Frame();
    ASSERT_EQ(Enemy()->GetState(), EnemyPoliceDude::Attack);
    const float began = Now();
    Run(5.0f);
    EXPECT_EQ(Enemy()->GetState(), EnemyPoliceDude::Attack);
    const auto& hurts = Player()->hurts;
    ASSERT_EQ(hurts.size(), 2u);
    EXPECT_NEAR(hurts[0].first - began, 2.0f, 0.15f);
    EXPECT_NEAR(hurts[1].first - began, 4.0f, 0.15f);
    EXPECT_FLOAT_EQ(hurts[0].second, -5.0f);
}

TEST_F(EnemyPoliceDudeTest, AStrikeFromBehindCountsDoubleAndTurnsItToChase)
{
    Build(EnemyNode("police", 100, 50, "walk_path={{{0}100,50}}wait_at_target=20,20;") +
          PlayerNode(60, 50));
    Run(0.5f);
    EnemyPoliceDude* enemy = Enemy();
    ASSERT_EQ(enemy->GetState(), EnemyPoliceDude::Wait);
    Hurt(-10.0f);
    EXPECT_FLOAT_EQ(enemy->GetHealth(), 80.0f);
    // The hit is taken after the frame's AI: attack now, chase the next frame.
    EXPECT_EQ(enemy->GetState(), EnemyPoliceDude::Attack);
    Frame();
    EXPECT_EQ(enemy->GetState(), EnemyPoliceDude::Chase);
    Frame();
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.back(), "Hit police -10 (80)");
    // While chasing the damage is not doubled; the text keeps its "-10".
    Hurt(-7.5f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(enemy->GetHealth(), 72.5f);
    EXPECT_EQ(recorder.messages.back(), "Hit police -10 (72.5)");
}

TEST_F(EnemyPoliceDudeTest, TheDeadIgnoreHitsAndCollisionsAndIdleSlowly)
{
    VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data");
    Build("EnemyPoliceDude={name=police;walk_path={{{0}0,0}}Enemy={"
          "mesh=resources/models/police.vxm;ani_idle=animations/orlec_idle.cfo;"
          "PhysicsCharacter={radius=10;}}}" +
          PlayerNode(-40, 0));
    Run(0.3f);
    EnemyPoliceDude* enemy = Enemy();
    Hurt(-150.0f);
    Run(0.1f); // the broadcasts posted at death arrive
    EXPECT_EQ(enemy->GetState(), EnemyPoliceDude::Dead);
    EXPECT_FLOAT_EQ(enemy->GetHealth(), 0.0f);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"police died"});
    EXPECT_TRUE(enemy->IsDisabled());
    EXPECT_TRUE(enemy->GetBody().IsDisabled());
    const size_t minimapSent = recorder.kinds.size();

    // The player walks up to it: no chase, no attack, no damage.
    Player()->GetBody().SetPosition(20, 0);
    Hurt(-10.0f);
    Run(2.0f);
    EXPECT_EQ(enemy->GetState(), EnemyPoliceDude::Dead);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.kinds.size(), minimapSent);
    EXPECT_TRUE(Player()->hurts.empty());
    // The slow idle was started once and plays on: no restarted fades.
    const AnimationChannel* channel = enemy->GetAnimationPlayer().GetChannel(0);
    EXPECT_EQ(channel->animation, enemy->GetAnimation(0));
    EXPECT_FLOAT_EQ(channel->speed, 5.0f);
    const float started = channel->startTime;
    float frame = channel->frame;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(channel->startTime, started);
        EXPECT_EQ(channel->state, AnimationChannel::Playing);
        EXPECT_GE(channel->frame, frame);
        frame = channel->frame;
    }
    EXPECT_GT(frame, 0.0f);
    // The level resumes: the dead stay disabled.
    enemy->SetDisabled(false);
    EXPECT_TRUE(enemy->IsDisabled());
    EXPECT_TRUE(enemy->GetBody().IsDisabled());
}

TEST_F(EnemyPoliceDudeTest, WithoutAPlayerTheSightRayIsNotAimed)
{
    // An entity called main_player that is not a Player counts as absent.
    Build(EnemyNode("police", 0, 0, "") + "StaticGeometry={name=main_player;}");
    const KVector2 before = Enemy()->GetSightRay().GetDirection();
    Run(0.5f);
    EXPECT_EQ(Enemy()->FindPlayerBody(), nullptr);
    EXPECT_FLOAT_EQ(Enemy()->GetSightRay().GetDirection().x, before.x);
    EXPECT_FLOAT_EQ(Enemy()->GetSightRay().GetDirection().y, before.y);
    // Without a path it waits and turns in place.
    EXPECT_LT(Enemy()->GetBody().GetPosition().Length(), 1.0f);
}

TEST_F(EnemyPoliceDudeTest, OnThePlayersPointTheSightRayKeepsItsDirection)
{
    Build(EnemyNode("police", 0, 0, "") + PlayerNode(100, 0));
    Frame();
    EXPECT_FLOAT_EQ(Enemy()->GetSightRay().GetDirection().x, 1.0f);
    Player()->GetBody().SetPosition(0, 0);
    Enemy()->GetBody().SetPosition(0, 0);
    FrameEvent event(0.03f, Now(), nullptr, nullptr);
    Enemy()->OnFrame(&event);
    const KVector2 d = Enemy()->GetSightRay().GetDirection();
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
    EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
}

// Before the first frame aims them, the rays already start at the body: left
// at the origin, they would find a player standing there in the first
// collision pass, 500 units away, and send the enemy to attack and chase.
TEST_F(EnemyPoliceDudeTest, RaysStartAtTheBodyNotAtTheOrigin)
{
    Build(EnemyNode("police", 400, 300, "walk_path={{{0}400,300}}wait_at_target=20,20;") +
          PlayerNode(0, 0));
    const KVector2 facing = Enemy()->GetFacingRay().GetPosition();
    EXPECT_FLOAT_EQ(facing.x, 400.0f);
    EXPECT_FLOAT_EQ(facing.y, 300.0f);
    const KVector2 sight = Enemy()->GetSightRay().GetPosition();
    EXPECT_FLOAT_EQ(sight.x, 400.0f);
    EXPECT_FLOAT_EQ(sight.y, 300.0f);
    Run(2.0f);
    EXPECT_NE(Enemy()->GetState(), EnemyPoliceDude::Attack);
    EXPECT_NE(Enemy()->GetState(), EnemyPoliceDude::Chase);
    EXPECT_LT((Enemy()->GetBody().GetPosition() - KVector2(400.0f, 300.0f)).Length(), 1.0f);
}
