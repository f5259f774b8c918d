/*
 * Checks the engine's event classes. Each concrete event must report its exact type name and a
 * positive type id, shared by every instance and by no other class. InputEvent's accessors must
 * answer for the SDL event kind they belong to, and constructors must keep their arguments.
 * EventManager must deliver an event only to handlers whose parameter type carries exactly that
 * type name. Events are created with new and are owned either by a unique_ptr or by the manager
 * once posted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL/SDL_events.h>

#include "core/CollisionEvents.h"
#include "core/EngineEvents.h"
#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"

namespace {

// Sets every byte of an SDL_Event to its index plus one, truncated to a byte, so any copy that
// drops or zeroes part of the record fails the memcmp checks below.
SDL_Event Pattern()
{
    SDL_Event event;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&event);
    for (size_t i = 0; i < sizeof(event); ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);
    return event;
}

// Builds one instance of each event class and pairs it by index with its expected name, so the
// order of construction and the order of the names array must match.
TEST(EventsTest, TypeNamesAndIds)
{
    SDL_Event sdl = Pattern();
    std::vector<std::unique_ptr<BaseEvent>> events;
    events.emplace_back(new FrameEvent(0.1f, 2.0f, nullptr, nullptr));
    events.emplace_back(new InputEvent(sdl));
    events.emplace_back(new DeleteEntityEvent(nullptr));
    events.emplace_back(new LoadGameEvent("scenes/map.cfo"));
    events.emplace_back(new ResumeGameEvent(false));
    events.emplace_back(new PlayerActionEvent(0, nullptr));
    events.emplace_back(new TriggerActivationEvent(1, nullptr));
    // Each CollisionEvent instantiation counts as a class of its own, with the template argument
    // written into its name.
    events.emplace_back(new CollisionEvent<PhysicsStaticGeometry>());
    events.emplace_back(new CollisionEvent<PhysicsCharacter>());
    events.emplace_back(new CollisionEvent<PhysicsRayCast>());
    events.emplace_back(new GenericCollisionEvent());
    events.emplace_back(new HurtEvent(-5.0f));
    events.emplace_back(new GameGUIMessageEvent("", 0));
    events.emplace_back(new HUDEvent(1, 50.0f));
    events.emplace_back(new MiniMapObjectEvent(3, KVector2(), 0.0f, 30.0f, 0));
    events.emplace_back(new GUIEvent("b", 1));
    events.emplace_back(new GUIListEvent("l", 0, ""));
    events.emplace_back(new GUIFileWindowEvent("w", "", ""));
    events.emplace_back(new GUIVideoEvent("v", 1));
    events.emplace_back(new CameraModeEvent(2));
    events.emplace_back(new ItemPickupEvent(0, 25.0f));
    const char* names[] = {"FrameEvent",
                           "InputEvent",
                           "DeleteEntityEvent",
                           "LoadGameEvent",
                           "ResumeGameEvent",
                           "PlayerActionEvent",
                           "TriggerActivationEvent",
                           "CollisionEvent<PhysicsStaticGeometry>",
                           "CollisionEvent<PhysicsCharacter>",
                           "CollisionEvent<PhysicsRayCast>",
                           "GenericCollisionEvent",
                           "HurtEvent",
                           "GameGUIMessageEvent",
                           "HUDEvent",
                           "MiniMapObjectEvent",
                           "GUIEvent",
                           "GUIListEvent",
                           "GUIFileWindowEvent",
                           "GUIVideoEvent",
                           "CameraModeEvent",
                           "ItemPickupEvent"};
    // Keeps the index pairing honest: an event added without a name, or a name without an event,
    // stops the test here instead of reading past the array.
    ASSERT_EQ(sizeof(names) / sizeof(names[0]), events.size());

    std::set<int> ids;
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(names[i], events[i]->GetTypeName());
        const int id = events[i]->GetTypeId();
        EXPECT_GT(id, 0);
        // set::insert reports false in .second for an id already seen, so two classes sharing an
        // id fail with the later one's name.
        EXPECT_TRUE(ids.insert(id).second) << names[i];
    }
    // A HurtEvent built with another argument gets the same id as the one at index 11, so the id
    // belongs to the class, not to the instance.
    EXPECT_EQ(HurtEvent(1.0f).GetTypeId(), events[11]->GetTypeId());
    // BaseEvent itself answers with id 0, which is why each derived id must be greater than 0.
    EXPECT_EQ("BaseEvent", BaseEvent().GetTypeName());
    EXPECT_EQ(0, BaseEvent().GetTypeId());
    EXPECT_STREQ("PlayerControllerEvent", PlayerControllerEventTypeName);
}

// Each accessor answers only for its own kind of event.
TEST(EventsTest, InputAccessorsReadTheirKindOfEvent)
{
    struct Case
    {
        const char* what;
        SDL_Event event;
        bool keyDown, keyUp, buttonDown, buttonUp, motion;
        int key, button, dx, dy;
    };
    // Value-initialised with {}, so every field not set below is zero and the zero expectations in
    // the table do not depend on leftover bytes.
    SDL_Event keyDown{}, keyUp{}, press{}, release{}, move{}, quit{};
    keyDown.type = SDL_KEYDOWN;
    keyDown.key.keysym.sym = SDLK_F5;
    keyUp.type = SDL_KEYUP;
    keyUp.key.keysym.sym = SDLK_LSHIFT;
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_WHEELDOWN;
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = -7;
    // Relative motion passes through with its sign and size: -7 and 300 come back unchanged.
    move.motion.yrel = 300;
    // SDL_QUIT is none of the five kinds, so every flag is expected false and every value 0.
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"key down", keyDown, true, false, false, false, false, SDLK_F5, 0, 0, 0},
        {"key up", keyUp, false, true, false, false, false, SDLK_LSHIFT, 0, 0, 0},
        {"button down", press, false, false, true, false, false, 0, SDL_BUTTON_RIGHT, 0, 0},
        {"button up", release, false, false, false, true, false, 0, SDL_BUTTON_WHEELDOWN, 0, 0},
        {"motion", move, false, false, false, false, true, 0, 0, -7, 300},
        {"other", quit, false, false, false, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        InputEvent input(c.event);
        EXPECT_EQ(c.keyDown, input.IsKeyDown()) << c.what;
        EXPECT_EQ(c.keyUp, input.IsKeyUp()) << c.what;
        EXPECT_EQ(c.buttonDown, input.IsButtonDown()) << c.what;
        EXPECT_EQ(c.buttonUp, input.IsButtonUp()) << c.what;
        EXPECT_EQ(c.motion, input.IsMouseMotion()) << c.what;
        EXPECT_EQ(c.key, input.GetKey()) << c.what;
        EXPECT_EQ(c.button, input.GetButton()) << c.what;
        EXPECT_EQ(c.dx, input.GetMotionX()) << c.what;
        EXPECT_EQ(c.dy, input.GetMotionY()) << c.what;
    }
}

TEST(EventsTest, ConstructorsStoreTheirArguments)
{
    SDL_Event sdl = Pattern();
    InputEvent key(sdl);
    // The second form also takes a position; the first leaves the position at 0, as the check on
    // key.position.x shows.
    InputEvent motion(sdl, 512.0f, 384.0f);
    // The whole SDL record is kept, not just a prefix of it.
    EXPECT_EQ(0, std::memcmp(&sdl, &key.GetSdlEvent(), sizeof(SDL_Event)));
    EXPECT_EQ(0, std::memcmp(&sdl, &motion.GetSdlEvent(), sizeof(SDL_Event)));
    EXPECT_EQ(0.0f, key.position.x);
    EXPECT_EQ(384.0f, motion.position.y);

    FrameEvent frame(0.25f, 7.0f, nullptr, nullptr);
    EXPECT_EQ(0.25f, frame.dt);
    EXPECT_EQ(7.0f, frame.time);

    Entity actor;
    PlayerActionEvent action(0, &actor);
    EXPECT_EQ(&actor, action.actor);
    TriggerActivationEvent trigger(1, nullptr);
    EXPECT_EQ(1, trigger.state);
    GameGUIMessageEvent message("Door opened", 0);
    EXPECT_EQ("Door opened", message.text);
    EXPECT_EQ(0, message.flag);
    MiniMapObjectEvent symbol(4, KVector2(1.0f, 2.0f), 90.0f, 30.0f, 2);
    EXPECT_EQ(4, symbol.typeId);
    EXPECT_EQ(2.0f, symbol.position.y);
    EXPECT_EQ(90.0f, symbol.angle);
    EXPECT_EQ(30.0f, symbol.size);
    EXPECT_EQ(2, symbol.kind);
    GUIEvent click("exit_button", 1);
    EXPECT_EQ("exit_button", click.sender);
    EXPECT_EQ(1, click.type);
    GUIListEvent row("files", 3, "map.cfo");
    EXPECT_EQ(3, row.row);
    EXPECT_EQ("map.cfo", row.text);
    GUIFileWindowEvent file("open", "map.cfo", "scenes/map.cfo");
    EXPECT_EQ("map.cfo", file.fileName);
    EXPECT_EQ("scenes/map.cfo", file.path);
    ItemPickupEvent pickup(1, 10.0f);
    EXPECT_EQ(1, pickup.itemType);
    EXPECT_EQ(10.0f, pickup.value);
    // A default-constructed contact starts with a null self and a t of 0.
    GenericCollisionEvent contact;
    EXPECT_EQ(nullptr, contact.self);
    EXPECT_EQ(0.0f, contact.t);
}

// Listens for two event types and appends one line per delivery, so the dispatch test can read
// both which events arrived and in what order.
class Subscriber : public Entity, public EventListener
{
public:
    bool OnResume(ResumeGameEvent* event)
    {
        log.push_back(event->resume ? "resume" : "pause");
        return true;
    }
    bool OnStaticContact(CollisionEvent<PhysicsStaticGeometry>*)
    {
        log.push_back("static");
        return true;
    }
    std::vector<std::string> log;
};

// Five events are posted, and no handler takes two of them: GenericCollisionEvent and
// CollisionEvent<PhysicsCharacter> do not carry the exact type name of either handler's parameter,
// though the second shares its template with one.
TEST(EventsTest, DispatchMatchesTheExactTypeName)
{
    EventManager manager;
    Subscriber subscriber;
    manager.Subscribe(&subscriber, &Subscriber::OnResume);
    manager.Subscribe(&subscriber, &Subscriber::OnStaticContact);
    manager.Post(new GenericCollisionEvent());
    manager.Post(new CollisionEvent<PhysicsCharacter>());
    manager.Post(new ResumeGameEvent(false));
    manager.Post(new CollisionEvent<PhysicsStaticGeometry>());
    manager.Post(new ResumeGameEvent(true));
    ASSERT_TRUE(manager.Update(1.0f));
    ASSERT_TRUE(manager.Update(2.0f));
    // The static contact was posted between the two resume events, yet it is logged after both, so
    // delivery here is not in plain posting order: both resume events reach OnResume before the
    // contact reaches OnStaticContact.
    EXPECT_EQ((std::vector<std::string>{"pause", "resume", "static"}), subscriber.log);
}

} // namespace
