/*
 * Test scaffolding that drives a scene manager with a hand-advanced millisecond clock and records
 * gameplay events as text lines that tests can count. GameWorld owns a SceneManager whose clock
 * reads GameWorld's own clock member, plus a holder entity under which every parsed scene and the
 * GameLog hang. Build parses config text into new children of the holder and registers them. Frame
 * adds to the clock, ticks the manager, posts a FrameEvent and takes the holder's tree off the
 * render queue. GameLog subscribes to the manager's own event manager, and Target is a standalone
 * physics body that records every HurtEvent it hears.
 */
#include "GameTestSupport.h"

#include <sstream>

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/RenderQueue.h"
#include "core/VirtualFileSystem.h"
#include "game/Player.h"
#include "game/Trigger.h"

GameLog::GameLog(EventManager* eventManager)
{
    eventManager->Subscribe(this, &GameLog::OnMessage);
    eventManager->Subscribe(this, &GameLog::OnHud);
    eventManager->Subscribe(this, &GameLog::OnMiniMap);
    eventManager->Subscribe(this, &GameLog::OnPickup);
    eventManager->Subscribe(this, &GameLog::OnActivation);
}

bool GameLog::OnMessage(GameGUIMessageEvent* event)
{
    lines.push_back("message " + event->text);
    return true;
}

bool GameLog::OnHud(HUDEvent* event)
{
    (event->kind == 0 ? stamina : health) = event->value;
    return true;
}

bool GameLog::OnMiniMap(MiniMapObjectEvent* event)
{
    // Reports from the Player's type log as "map player" whatever their kind; any other sender
    // logs its kind number, so kind 2 gives "map 2".
    if (event->typeId == Player::StaticTypeId())
        lines.push_back("map player");
    else
        lines.push_back("map " + std::to_string(event->kind));
    return true;
}

bool GameLog::OnPickup(ItemPickupEvent* event)
{
    std::ostringstream line;
    // Stream formatting prints a whole float without decimals, so type 0 with value 25.0f becomes
    // "pickup 0 25".
    line << "pickup " << event->itemType << " " << event->value;
    lines.push_back(line.str());
    return true;
}

bool GameLog::OnActivation(TriggerActivationEvent* event)
{
    // A null trigger logs as "none", and the state is printed as an integer, e.g. "activation
    // lever 0".
    const std::string name = event->trigger != nullptr ? event->trigger->GetName() : "none";
    lines.push_back("activation " + name + " " + std::to_string(event->state));
    // The event-manager time of each activation is kept beside its line, so tests can check when
    // it happened.
    activationTimes.push_back(GetEventManager()->GetTime());
    return true;
}

int GameLog::Count(const std::string& line) const
{
    // Only exact whole-line matches count; a line that merely starts with the text does not.
    int n = 0;
    for (const std::string& l : lines)
        n += l == line ? 1 : 0;
    return n;
}

Target::Target(EventManager* eventManager, CollisionManager* world, float x, float y)
    : events(eventManager)
{
    // The shape, radius and position are set and InitBody is called before the body gets its owner
    // and joins the collision world. Owning it lets a contact be traced back to this Target.
    body.GetBody().MakeRegularPolygon(1.0f, 6);
    body.SetRadius(20.0f);
    body.SetPosition(x, y);
    body.InitBody();
    body.SetOwner(this);
    world->AddObject(&body);
    // The subscription is to every HurtEvent on the manager, not only those aimed at this body, so
    // any broadcast damage shows up here.
    eventManager->Subscribe(this, &Target::OnHurt);
}

bool Target::OnHurt(HurtEvent* event)
{
    // The time comes from the event manager given at construction.
    hurtTimes.push_back(events->GetTime());
    amounts.push_back(event->amount);
    return true;
}

SDL_Event KeyEvent(int key, bool down)
{
    // Zero-initialised, so every field not set below stays zero.
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    return event;
}

SDL_Event MotionEvent(int dx, int dy)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    // The Sint16 casts keep only the 16-bit range of the deltas.
    event.motion.xrel = static_cast<Sint16>(dx);
    event.motion.yrel = static_cast<Sint16>(dy);
    return event;
}

GameWorld::GameWorld() : manager(new SceneManager())
{
    // The flag is shared by every GameWorld in the process, so the data folder is added once; if
    // adding fails the flag stays false and the next GameWorld tries again.
    static bool mounted = false;
    if (!mounted)
        mounted = VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data");
    RegisterTypes(manager.get());
    // The lambda captures this, so scene time moves only when Frame adds to clock.
    manager->SetClock([this] { return clock; });
    // Collision events go to the same event manager the GameLog listens on.
    manager->GetCollisionManager()->SetEventManager(manager->GetOwnEventManager());
    // The holder is linked both ways, parent and child, so the destructor can destroy its tree and
    // then detach it from the manager.
    holder = new Entity();
    holder->SetParent(manager.get());
    manager->AddChild(holder);
    log = new GameLog(manager->GetOwnEventManager());
    log->SetParent(holder);
    holder->AddChild(log);
}

GameWorld::~GameWorld()
{
    // Destroys the holder's subtree before removing and deleting the holder itself; the holder was
    // allocated here, so it is deleted here.
    manager->DestroyTree(0, holder, 0);
    manager->RemoveChild(holder);
    delete holder;
}

void GameWorld::Build(const std::string& text)
{
    CfoDocument document;
    document.Parse(text);
    // Counting the children first means only the entities this call adds are registered, so a
    // second Build leaves earlier ones alone.
    const size_t before = holder->GetChildren().size();
    manager->ParseScene(&document, holder);
    // A copy of the child list, taken after parsing, is what the loop walks while registering.
    const std::vector<Entity*> children = holder->GetChildren();
    for (size_t i = before; i < children.size(); ++i)
        manager->RegisterTree(children[i]);
}

void GameWorld::Unqueue(Entity* entity)
{
    // Depth first: the entity comes off the render queue, then each of its descendants.
    manager->GetRenderQueue()->Remove(entity);
    for (Entity* child : entity->GetChildren())
        Unqueue(child);
}

void GameWorld::Frame(uint32_t ms)
{
    // The clock is in milliseconds.
    clock += ms;
    manager->Tick();
    manager->GetOwnEventManager()->Post(
        new FrameEvent(manager->GetTimeStep(), manager->GetTime(), manager.get(), nullptr));
    Unqueue(holder);
}

void GameWorld::Run(float seconds, uint32_t ms)
{
    // Seconds are rounded to the nearest millisecond, and frames run while clock is below the end.
    // A span that the step does not divide overshoots: 0.5 s at 30 ms runs 17 frames and ends at
    // 510.
    const uint32_t end = clock + static_cast<uint32_t>(seconds * 1000.0f + 0.5f);
    while (clock < end)
        Frame(ms);
}

void GameWorld::Key(int key, bool down)
{
    // Posted rather than handed to the Player directly, so the key is handled only when the
    // manager dispatches its events.
    manager->GetOwnEventManager()->Post(new InputEvent(KeyEvent(key, down)));
}

void GameWorld::Motion(int dx, int dy)
{
    manager->GetOwnEventManager()->Post(new InputEvent(MotionEvent(dx, dy), 0.0f, 0.0f));
}
