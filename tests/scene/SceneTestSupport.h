#ifndef TARNHAL_TESTS_SCENE_SCENETESTSUPPORT_H
#define TARNHAL_TESTS_SCENE_SCENETESTSUPPORT_H

// Shared by the Scene tests: SDL input events without a window and an entity
// that writes down when it is disabled or enabled.

#include <SDL.h>

#include <string>
#include <vector>

#include "core/EngineEvents.h"
#include "core/Entity.h"

namespace scene_test {

inline InputEvent Key(int sym, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    return InputEvent(event);
}

inline InputEvent Motion(int xrel, int yrel)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.xrel = static_cast<Sint16>(xrel);
    event.motion.yrel = static_cast<Sint16>(yrel);
    return InputEvent(event, 0.0f, 0.0f);
}

// Appends "<name> <disabled>" to a shared log at every SetDisabled.
class DisableLog : public Entity
{
public:
    DisableLog(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log)
    {}
    void SetDisabled(bool disabled) override
    {
        Entity::SetDisabled(disabled);
        mLog->push_back(mName + (disabled ? " 1" : " 0"));
    }

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

} // namespace scene_test

#endif
