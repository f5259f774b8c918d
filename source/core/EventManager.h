#ifndef TARNHAL_CORE_EVENTMANAGER_H
#define TARNHAL_CORE_EVENTMANAGER_H

#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/EventListener.h"
#include "core/MemberEventHandler.h"

class BaseEvent;
class Entity;
class EventHandler;

// Queues events and hands them to the subscribed handlers once per update.
//
// Timing: an event posted with no delay waits in the "next" list until the end
// of the following Update, and is delivered by the Update after that. So an
// event posted by a handler during update N arrives in update N+1, and one
// posted between updates N and N+1 arrives in update N+2. Delayed events are
// released into the update whose time reaches their due time.
//
// Dispatch is handler-major: each handler, in subscription order, receives
// all of this update's events of its type in posting order. The manager owns
// every queued event and every handler.
class EventManager
{
public:
    EventManager();
    virtual ~EventManager();

    // Queues event (taking ownership) for every subscriber of its type. A
    // delay above zero (seconds) is stored in the event. Null is ignored.
    void Post(BaseEvent* event, float delay = 0.0f);
    // The same, aimed at target's handlers only when target is not null.
    void PostTo(BaseEvent* event, Entity* target, float delay = 0.0f);
    // Puts event on the delayed list (due = now + delay) when its delay is
    // above zero, else on the next list.
    void Enqueue(BaseEvent* event);

    // Removes and deletes every handler owned by owner; the others keep their
    // order.
    void RemoveHandlersOf(const Entity* owner);
    // Deletes every queued event aimed at target, so that an entity later made
    // at the same address never receives them.
    void DiscardEventsFor(const Entity* target);
    // Deletes every queued event for which test returns true (the physics
    // world drops the contacts of an object that leaves it). Like the other
    // discards it is safe while handlers run.
    void DiscardEventsIf(const std::function<bool(const BaseEvent*)>& test);

    // Points entity's listener at this manager with entity as its owner.
    template <class T>
    EventListener* AttachListener(T* entity)
    {
        if (!entity)
            return nullptr;
        EventListener* listener = entity;
        listener->mManager = this;
        listener->mOwner = entity;
        return listener;
    }

    // Subscribes owner->function to the events of class E, after every
    // existing subscription, and attaches owner's listener.
    template <class T, class E>
    void Subscribe(T* owner, bool (T::*function)(E*))
    {
        if (!owner || !function)
            return;
        AddHandler(new MemberEventHandler<T, E>(owner, function));
        AttachListener<T>(owner);
    }

    // One tick at time now (seconds): releases due delayed events, delivers
    // the current ones, then makes the events posted since the last update
    // current. Returns false when a handler returned false: delivery stops
    // there, the undelivered events stay current, and the game is meant to
    // end.
    bool Update(float now);

    // The time given to the last Update (0 before the first).
    float GetTime() const { return mNow; }
    size_t GetHandlerCount() const { return mHandlers.size() - mHoles; }
    // Events waiting for a later update: next plus delayed, plus current ones
    // left behind by an update that returned false.
    size_t GetQueuedCount() const;

private:
    typedef std::list<BaseEvent*> EventList;

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void AddHandler(EventHandler* handler);
    void ReleaseDueEvents();
    bool Dispatch();
    void GroupCurrentByType();
    void DeleteEvents(EventList* list);
    void DiscardFrom(EventList* list, const std::function<bool(const BaseEvent*)>& test);
    void ForgetGrouped(BaseEvent* event);
    void FinishDispatch();
    // Closes the holes that removed handlers left in the list.
    void CompactHandlers();

    // In subscription order; a removed handler's slot is null until the list
    // is compacted (when holes fill half of it, or after a dispatch).
    std::vector<EventHandler*> mHandlers;
    std::size_t mHoles;
    // Each owner's handlers, so that removing them costs what they number.
    std::unordered_map<const Entity*, std::vector<EventHandler*>> mByOwner;
    float mNow;
    EventList* mCurrent;
    EventList* mNext;
    EventList* mDelayed;

    // Current events by type name, rebuilt each update; the vectors keep their
    // storage so a steady stream of events allocates nothing new.
    std::unordered_map<std::string, std::vector<BaseEvent*>> mByType;
    // Set while handlers run. Handlers removed and current events discarded
    // meanwhile may still be on the call stack, so they are deleted only once
    // delivery is over; a removed handler's slot is null until then.
    bool mDispatching;
    std::vector<EventHandler*> mRemovedHandlers;
    std::vector<BaseEvent*> mDiscardedEvents;
};

#endif
