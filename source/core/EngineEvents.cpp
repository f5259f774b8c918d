/*
 * Copies an SDL_Event byte for byte into a fixed buffer and reads it back as an SDL_Event on
 * demand. Each accessor checks the event type first, so a field of the wrong kind of event reads
 * as 0 rather than as overlapping union bytes.
 */
#include "core/EngineEvents.h"

#include <cstring>

#include <SDL/SDL_events.h>

// Both checks stop the build before mEvent could be overrun or misaligned if SDL's union outgrows
// the 24-byte, 8-aligned buffer.
static_assert(sizeof(SDL_Event) <= 24, "InputEvent's storage must hold an SDL_Event");
static_assert(alignof(SDL_Event) <= 8, "InputEvent's storage must be aligned for an SDL_Event");

InputEvent::InputEvent(const SDL_Event& event) : position(0.0f, 0.0f)
{
    // Zeroing first leaves no indeterminate bytes in the tail of the buffer when SDL_Event is
    // smaller than 24 bytes.
    std::memset(mEvent, 0, sizeof(mEvent));
    std::memcpy(mEvent, &event, sizeof(SDL_Event));
}

InputEvent::InputEvent(const SDL_Event& event, float x, float y) : InputEvent(event)
{
    // Runs after the delegating constructor has set (0, 0), so the pointer position overrides it.
    position = KVector2(x, y);
}

const SDL_Event& InputEvent::GetSdlEvent() const
{
    return *reinterpret_cast<const SDL_Event*>(mEvent);
}

bool InputEvent::IsKeyDown() const
{
    return GetSdlEvent().type == SDL_KEYDOWN;
}

bool InputEvent::IsKeyUp() const
{
    return GetSdlEvent().type == SDL_KEYUP;
}

int InputEvent::GetKey() const
{
    // Key fields are read only for key events, since the union's other members share the same
    // bytes.
    return IsKeyDown() || IsKeyUp() ? GetSdlEvent().key.keysym.sym : 0;
}

bool InputEvent::IsButtonDown() const
{
    return GetSdlEvent().type == SDL_MOUSEBUTTONDOWN;
}

bool InputEvent::IsButtonUp() const
{
    return GetSdlEvent().type == SDL_MOUSEBUTTONUP;
}

int InputEvent::GetButton() const
{
    return IsButtonDown() || IsButtonUp() ? GetSdlEvent().button.button : 0;
}

bool InputEvent::IsMouseMotion() const
{
    return GetSdlEvent().type == SDL_MOUSEMOTION;
}

int InputEvent::GetMotionX() const
{
    return IsMouseMotion() ? GetSdlEvent().motion.xrel : 0;
}

int InputEvent::GetMotionY() const
{
    return IsMouseMotion() ? GetSdlEvent().motion.yrel : 0;
}
