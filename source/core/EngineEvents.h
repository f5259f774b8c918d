#ifndef TARNHAL_CORE_ENGINEEVENTS_H
#define TARNHAL_CORE_ENGINEEVENTS_H

// The events of the main loop and the scene manager: frames, input, deletion,
// scene loading and pause.

#include <string>
#include <utility>

#include <SDL/SDL_events.h>

#include "core/BaseEvent.h"
#include "core/TypeId.h"
#include "math/kvector2.h"

class Entity;
class SceneManager;
class Window;

// Posted to everyone after every tick. Entities queue themselves for drawing
// in their handler, reaching the render queue through sceneManager.
class FrameEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(FrameEvent)

    FrameEvent(float dt, float time, SceneManager* sceneManager, Window* window)
        : dt(dt), time(time), sceneManager(sceneManager), window(window)
    {}

    float dt;                   // seconds since the previous tick
    float time;                 // seconds since SDL started
    SceneManager* sceneManager; // not owned
    Window* window;             // not owned
};

// One SDL input event (key, mouse button or motion), kept whole as SDL
// delivered it; key symbols are SDL 1.2 key codes (see KeyNameTable).
class InputEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(InputEvent)

    // Key and button events: the position stays (0, 0).
    explicit InputEvent(const SDL_Event& event) : event(event), position(0.0f, 0.0f) {}
    // Mouse motion, with the pointer at (x, y) in virtual-screen units.
    InputEvent(const SDL_Event& event, float x, float y) : event(event), position(x, y) {}

    SDL_Event event;
    KVector2 position;
};

// Asks the scene manager to delete entity after this frame is drawn.
class DeleteEntityEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(DeleteEntityEvent)

    explicit DeleteEntityEvent(Entity* entity) : entity(entity) {}

    Entity* entity; // not owned
};

// Asks the scene manager to switch to the scene file fileName (a path in the
// virtual file system) after this frame is drawn.
class LoadGameEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(LoadGameEvent)

    explicit LoadGameEvent(std::string fileName) : fileName(std::move(fileName)) {}

    std::string fileName;
};

// Pauses (false) or resumes (true) the game scene.
class ResumeGameEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(ResumeGameEvent)

    explicit ResumeGameEvent(bool resume) : resume(resume) {}

    bool resume;
};

#endif
