#ifndef TARNHAL_TESTS_GAME_GAMETESTSUPPORT_H
#define TARNHAL_TESTS_GAME_GAMETESTSUPPORT_H

// Shared by the game entity tests: a level built from scene text under a real
// scene manager with a clock the test steps, a log of the events the entities
// broadcast, a target character that counts its hurts, and input events made
// the way the scene manager makes them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/SceneManager.h"
#include "core/TypeId.h"
#include "physics.h"

class GameGUIMessageEvent;
class HUDEvent;
class ItemPickupEvent;
class MiniMapObjectEvent;
class TriggerActivationEvent;
class HurtEvent;
class GenericCollisionEvent;

// Writes down the broadcasts: "message <text>", "pickup <type> <value>",
// "activation <trigger name> <state>", "map <kind>" (the Player's own
// symbol is "map player"); keeps the last HUD values.
class GameLog : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(GameLog)

    explicit GameLog(EventManager* eventManager);

    bool OnMessage(GameGUIMessageEvent* event);
    bool OnHud(HUDEvent* event);
    bool OnMiniMap(MiniMapObjectEvent* event);
    bool OnPickup(ItemPickupEvent* event);
    bool OnActivation(TriggerActivationEvent* event);

    // How many log lines equal line.
    int Count(const std::string& line) const;
    void Clear() { lines.clear(); }

    std::vector<std::string> lines;
    std::vector<float> activationTimes; // event-manager time of each activation
    float stamina = -1.0f;
    float health = -1.0f;
};

// Another entity's character (an enemy stand-in) that logs "hurt <amount>"
// with the time of each HurtEvent aimed at it.
class Target : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(Target)

    Target(EventManager* eventManager, CollisionManager* world, float x, float y);
    bool OnHurt(HurtEvent* event);

    PhysicsCharacter body;
    std::vector<float> hurtTimes;
    std::vector<float> amounts;
    EventManager* events;
};

// SDL key and motion events as the scene manager posts them.
SDL_Event KeyEvent(int key, bool down);
SDL_Event MotionEvent(int dx, int dy);

// A scene manager with every game type registered and a clock in
// milliseconds; the level hangs under a holder. Data come from the
// repository's data folder.
class GameWorld
{
public:
    GameWorld();
    ~GameWorld();

    // Parses text (entity nodes) under the holder and registers the new
    // entities, the log first.
    void Build(const std::string& text);

    template <class T>
    T* Find(const std::string& name) const
    {
        return static_cast<T*>(holder->FindEntity(name));
    }

    // One main-loop step ms milliseconds after the last: tick (physics, then
    // events), then the FrameEvent; the render queue is emptied undrawn.
    void Frame(uint32_t ms = 20);
    // Frames of ms each until at least seconds have passed.
    void Run(float seconds, uint32_t ms = 20);
    void Key(int key, bool down);
    void Motion(int dx, int dy);
    float Now() const { return clock / 1000.0f; }

    std::unique_ptr<SceneManager> manager;
    Entity* holder = nullptr;
    GameLog* log = nullptr;
    uint32_t clock = 1000;

private:
    void Unqueue(Entity* entity);
};

#endif
