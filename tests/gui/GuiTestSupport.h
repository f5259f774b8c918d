#ifndef TARNHAL_TESTS_GUI_GUITESTSUPPORT_H
#define TARNHAL_TESTS_GUI_GUITESTSUPPORT_H

// Shared by the GUI tests: a GUI tree built from scene text under a real scene
// manager, a probe that writes down the events the GUI posts, and input
// events made the way the scene manager makes them.

#include <memory>
#include <string>
#include <vector>

#include "core/EngineEvents.h"
#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "core/TypeId.h"

// A plain named entity standing for the game objects the menu looks up
// ("main_player", "GameGUILayer", "intro_window", "file_open_scene"). Counts
// its deletions.
class Marker : public Entity
{
public:
    TARNHAL_TYPE(Marker)
    ~Marker() override { ++Deleted; }
    static int Deleted;
};

// Subscribes, in this order, to the events the GUI posts and logs each as
// "load <file>", "resume 1", "delete <name>", "gui <sender> <type>" or
// "list <sender> <row> <text>".
class EventProbe : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(EventProbe)

    explicit EventProbe(EventManager* eventManager);

    bool OnLoadGame(LoadGameEvent* event);
    bool OnResume(ResumeGameEvent* event);
    bool OnDelete(DeleteEntityEvent* event);
    bool OnGui(GUIEvent* event);
    bool OnList(GUIListEvent* event);

    std::vector<std::string> log;
};

// Both coordinates of a vector, exactly.
#define EXPECT_VEC(v, ex, ey)                                                                      \
    do {                                                                                           \
        const KVector2 actual_ = (v);                                                              \
        EXPECT_EQ(actual_.x, static_cast<float>(ex));                                              \
        EXPECT_EQ(actual_.y, static_cast<float>(ey));                                              \
    } while (0)

// Mouse input in virtual units.
std::unique_ptr<InputEvent> Motion(float x, float y);
std::unique_ptr<InputEvent> Press(int button);
std::unique_ptr<InputEvent> Release(int button);

// A scene manager with the GUI types and Marker registered; trees built from
// scene text hang under a holder below it. Deletes what it built.
class GuiScene
{
public:
    GuiScene();
    ~GuiScene();

    // Parses text (entity nodes) under the holder and registers the new
    // entities with the manager's EventManager.
    void Build(const std::string& text);

    template <class T>
    T* Find(const std::string& name) const
    {
        return static_cast<T*>(holder->FindEntity(name));
    }
    bool Visible(const std::string& name) const;

    // Delivers what is queued now and what that posts: three updates.
    bool Deliver();

    EventManager* Events() { return manager->GetOwnEventManager(); }

    std::unique_ptr<SceneManager> manager;
    Entity* holder;
    float now;
};

#endif
