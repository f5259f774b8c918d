#ifndef TARNHAL_CORE_EVENTHANDLER_H
#define TARNHAL_CORE_EVENTHANDLER_H

#include <cstddef>
#include <string>

class BaseEvent;
class Entity;

// One subscription held by the EventManager. The base takes every event
// (returns true), names no event type and belongs to nobody. Handlers are
// deleted through this base, hence the virtual destructor.
class EventHandler
{
public:
    virtual ~EventHandler();

    // Delivers one event; false ends the current update and the game.
    virtual bool Invoke(BaseEvent* event);
    // The type name of the events this handler takes.
    virtual std::string GetEventTypeName() const;
    // True when entity is the object the handler calls into.
    virtual bool IsOwnedBy(const Entity* entity) const;
    // The object the handler calls into, as an Entity; null for nobody.
    virtual const Entity* GetOwner() const;

private:
    friend class EventManager;
    // The handler's place in the manager's list, kept by the manager so that
    // an owner's handlers leave without a search.
    std::size_t mSlot = 0;
};

#endif
