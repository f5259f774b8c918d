#ifndef TARNHAL_CORE_ENGINEEVENTS_H
#define TARNHAL_CORE_ENGINEEVENTS_H

// The events of the main loop and the scene manager: frames, input, deletion,
// scene loading and pause.

#include <string>
#include <utility>

#include "core/BaseEvent.h"
#include "core/TypeId.h"
#include "math/kvector2.h"

union SDL_Event;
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
// delivered it. Handlers read it through the accessors, which keeps SDL's
// headers out of theirs; key symbols are SDL 1.2 key codes (see KeyNameTable).
class InputEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(InputEvent)

    // Key and button events: the position stays (0, 0).
    explicit InputEvent(const SDL_Event& event);
    // Mouse motion, with the pointer at (x, y) in virtual-screen units.
    InputEvent(const SDL_Event& event, float x, float y);

    // The event exactly as SDL delivered it.
    const SDL_Event& GetSdlEvent() const;

    bool IsKeyDown() const;
    bool IsKeyUp() const;
    // The key symbol of a key event; 0 for other events.
    int GetKey() const;

    bool IsButtonDown() const;
    bool IsButtonUp() const;
    // The button of a mouse-button event (1 left, 2 middle, 3 right, 4 and 5
    // the wheel); 0 for other events.
    int GetButton() const;

    bool IsMouseMotion() const;
    // The relative motion of a mouse-motion event in window pixels (SDL's
    // signed 16-bit values); 0 for other events.
    int GetMotionX() const;
    int GetMotionY() const;

    // Pointer position of a motion event in virtual-screen units; (0, 0)
    // for the other events.
    KVector2 position;

private:
    // Room for SDL 1.2's event union; EngineEvents.cpp checks that it fits.
    alignas(8) unsigned char mEvent[24];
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
