#ifndef TARNHAL_CORE_EVENTLISTENER_H
#define TARNHAL_CORE_EVENTLISTENER_H

class BaseEvent;
class Entity;
class EventManager;

// The second base of every entity class that takes events. It is attached to
// an EventManager by EventManager::AttachListener, posts through it, and when
// destroyed removes its owner's subscriptions and drops the events still
// queued for its owner. The manager must outlive the listener, or the
// listener must be detached first.
class EventListener
{
public:
    EventListener();
    // A copy (an entity prototype passed by value) starts unattached: it must
    // never remove the subscriptions of the entity it was copied from.
    EventListener(const EventListener&);
    // Assignment keeps this listener's own attachment.
    EventListener& operator=(const EventListener&);
    virtual ~EventListener();

    // Queues event for every subscriber of its type, delay in seconds (0 or
    // less: the next update). The event is handed over either way: a listener
    // that was never attached deletes it, since nobody else will.
    void Post(BaseEvent* event, float delay = 0.0f);
    // The same, delivered only to target's handlers (null target: everyone).
    void PostTo(BaseEvent* event, Entity* target, float delay = 0.0f);

    EventManager* GetEventManager() const { return mManager; }
    Entity* GetOwner() const { return mOwner; }

    // Forgets the manager without touching it, for an owner that outlives the
    // manager it was attached to.
    void DetachListener();

private:
    friend class EventManager;

    EventManager* mManager;
    Entity* mOwner;
};

#endif
