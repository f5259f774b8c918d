#ifndef TARNHAL_CORE_GAMEPLAYEVENTS_H
#define TARNHAL_CORE_GAMEPLAYEVENTS_H

// The events between game entities: actions, switches, damage, pick-ups and
// the camera mode.

#include "core/BaseEvent.h"
#include "core/TypeId.h"

class Entity;
class Trigger;

// A reserved event type name that no class carries; nothing posts or
// subscribes to it.
constexpr const char* PlayerControllerEventTypeName = "PlayerControllerEvent";

// The player acts on one trigger (aimed at it).
class PlayerActionEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(PlayerActionEvent)

    PlayerActionEvent(int action, Entity* actor) : actor(actor), action(action) {}

    Entity* actor; // the acting player, not owned
    int action;    // always 0
};

// A trigger tells everyone that it switched.
class TriggerActivationEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(TriggerActivationEvent)

    TriggerActivationEvent(int state, Trigger* trigger) : trigger(trigger), state(state) {}

    Trigger* trigger; // the sender, not owned
    int state;        // 0 or 1
};

// Damage or healing for the one entity it is aimed at.
class HurtEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(HurtEvent)

    explicit HurtEvent(float amount) : amount(amount) {}

    float amount; // negative is damage
};

// An item was picked up.
class ItemPickupEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(ItemPickupEvent)

    ItemPickupEvent(int itemType, float value) : itemType(itemType), value(value) {}

    int itemType; // 0 health, 1 target
    float value;
};

// Switches the scene camera.
class CameraModeEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(CameraModeEvent)

    explicit CameraModeEvent(int mode) : mode(mode) {}

    int mode; // 0, 1 or 2
};

#endif
