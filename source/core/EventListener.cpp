/*
 * Forwards posts to the attached EventManager and, on destruction, removes the owner's handlers
 * and queued events from it.
 */
#include "core/EventListener.h"

#include "core/BaseEvent.h"
#include "core/EventManager.h"

EventListener::EventListener() : mManager(nullptr), mOwner(nullptr) {}

EventListener::EventListener(const EventListener&) : mManager(nullptr), mOwner(nullptr) {}

EventListener& EventListener::operator=(const EventListener&)
{
    return *this;
}

EventListener::~EventListener()
{
    // AttachListener sets both pointers together; an unattached or detached listener touches no
    // manager here.
    if (mManager && mOwner) {
        mManager->RemoveHandlersOf(mOwner);
        mManager->DiscardEventsFor(mOwner);
    }
}

void EventListener::Post(BaseEvent* event, float delay)
{
    if (mManager)
        mManager->Post(event, delay);
    else
        delete event;
}

void EventListener::PostTo(BaseEvent* event, Entity* target, float delay)
{
    if (mManager)
        mManager->PostTo(event, target, delay);
    else
        delete event;
}

void EventListener::DetachListener()
{
    mManager = nullptr;
}
