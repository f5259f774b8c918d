/*
 * Implements the level the enemy tests run in. StandInPlayer loads only its physics body and
 * records each HurtEvent with the scene time, and BroadcastRecorder keeps the enemy's minimap
 * kinds and every GUI message. EnemyWorld drives a SceneManager from a simulated millisecond
 * clock. SetUp must come before Build, which parses and registers the scene. Each Frame then
 * advances the clock by 33 ms and runs the tick, the FrameEvent, rendering and cleanup in that
 * order. TearDown destroys the scene and restarts the random sequence.
 */
#include "EnemyWorld.h"

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "game/StaticGeometry.h"
#include "math/kmath.h"

void StandInPlayer::Load(CfoNode* node, ResourceManager* resourceManager)
{
    // With no node the body keeps its defaults, but the entity's own keys are still loaded.
    if (node != nullptr)
        GetBody().Load(node->FindChild("PhysicsCharacter"));
    Entity::Load(node, resourceManager);
}

void StandInPlayer::Register(EventManager* eventManager, SceneManager* sceneManager,
                             CollisionManager* collisionManager)
{
    // Kept so OnHurt can stamp each hurt with the scene's time.
    manager = sceneManager;
    GetBody().InitBody();
    GetBody().SetOwner(this);
    collisionManager->AddObject(&GetBody());
    eventManager->Subscribe(this, &StandInPlayer::OnHurt);
}

bool StandInPlayer::OnHurt(HurtEvent* event)
{
    hurts.emplace_back(manager->GetTime(), event->amount);
    return true;
}

bool BroadcastRecorder::OnMiniMap(MiniMapObjectEvent* event)
{
    // Only the enemy's type id is recorded, so symbols from other entities never reach kinds.
    if (event->typeId == EnemyPoliceDude::StaticTypeId())
        kinds.push_back(event->kind);
    return true;
}

bool BroadcastRecorder::OnMessage(GameGUIMessageEvent* event)
{
    messages.push_back(event->text);
    return true;
}

void EnemyWorld::SetUp()
{
    // Restarting the sequence makes the enemy's waypoint and wait draws the same in every test.
    KMath::RestartRandom();
    manager = new SceneManager();
    manager->RegisterType<EnemyPoliceDude>();
    manager->RegisterType<StandInPlayer>();
    manager->RegisterType<StaticGeometry>();
    // Time advances only when Frame adds to mMilliseconds.
    manager->SetClock([this]() { return mMilliseconds; });
    manager->GetOwnEventManager()->Subscribe(&recorder, &BroadcastRecorder::OnMiniMap);
    manager->GetOwnEventManager()->Subscribe(&recorder, &BroadcastRecorder::OnMessage);
    manager->Tick();
}

void EnemyWorld::TearDown()
{
    recorder.DetachListener();
    manager->DestroyScene(0, manager);
    delete manager;
    KMath::RestartRandom();
}

void EnemyWorld::Build(const std::string& text)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse(text));
    // Output printed while parsing and registering is captured and discarded.
    testing::internal::CaptureStdout();
    manager->ParseScene(&document, manager);
    // The tree below the manager: the manager itself would swap buffers.
    manager->GetCollisionManager()->SetEventManager(manager->GetOwnEventManager());
    for (Entity* child : manager->GetChildren())
        manager->RegisterTree(child);
    testing::internal::GetCapturedStdout();
}

void EnemyWorld::Frame()
{
    // The main loop's steps; the manager itself is not registered, so it
    // neither polls SDL nor swaps buffers.
    mMilliseconds += 33;
    // The FrameEvent below carries the step and time this tick just computed.
    manager->Tick();
    recorder.Post(new FrameEvent(manager->GetTimeStep(), manager->GetTime(), manager, nullptr));
    manager->RenderFrame();
    manager->CleanUpObjects();
}

void EnemyWorld::Run(float seconds)
{
    // For example, Run(0.5f) from 1000 sets end to 1500. Fifteen frames reach 1495 and a sixteenth
    // reaches 1528, so a run can overshoot by up to 32 ms.
    const uint32_t end = mMilliseconds + static_cast<uint32_t>(seconds * 1000.0f);
    while (mMilliseconds < end)
        Frame();
}

EnemyPoliceDude* EnemyWorld::Enemy(const std::string& name)
{
    // The cast assumes the named entity is an EnemyPoliceDude.
    return static_cast<EnemyPoliceDude*>(manager->FindEntity(name));
}

StandInPlayer* EnemyWorld::Player()
{
    return static_cast<StandInPlayer*>(manager->FindEntity("main_player"));
}
