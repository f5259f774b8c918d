#ifndef TARNHAL_TESTS_GAME_ENEMYWORLD_H
#define TARNHAL_TESTS_GAME_ENEMYWORLD_H

// A level for the enemy's scenarios: a SceneManager on a simulated clock that
// runs the main loop's steps, the physics world, and a player that takes no
// assets and records the damage it takes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "game/EnemyPoliceDude.h"
#include "game/Player.h"
#include "physics.h"

// A Player (its type, its body) without its model, programs and sounds.
class StandInPlayer : public Player
{
public:
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    bool OnHurt(HurtEvent* event);

    SceneManager* manager = nullptr;
    std::vector<std::pair<float, float>> hurts; // (time, amount)
};

// Records the broadcasts the enemy sends.
class BroadcastRecorder : public Entity, public EventListener
{
public:
    TARNHAL_TYPE_NAMED("BroadcastRecorder")

    bool OnMiniMap(MiniMapObjectEvent* event);
    bool OnMessage(GameGUIMessageEvent* event);

    std::vector<int> kinds; // of the enemy's minimap symbols
    std::vector<std::string> messages;
};

class EnemyWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene text under the manager and registers it.
    void Build(const std::string& text);
    // Main-loop iterations of 1/30 s each, for the given seconds.
    void Run(float seconds);
    // One iteration.
    void Frame();
    float Now() const { return mMilliseconds / 1000.0f; }

    EnemyPoliceDude* Enemy(const std::string& name = "police");
    StandInPlayer* Player();

    SceneManager* manager = nullptr;
    BroadcastRecorder recorder;
    uint32_t mMilliseconds = 1000;
};

#endif
