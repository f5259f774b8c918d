/*
 * Three owned lists carry events through time. Post puts an event on next or delayed. Update moves
 * due delayed events into current, delivers current grouped by type name, deletes them, then swaps
 * next into current. Handlers sit in a slot-indexed vector plus a per-owner index so that removing
 * an owner's handlers is quick. Removals and discards made during Dispatch defer deletion until
 * FinishDispatch, which also compacts the handler vector.
 */
#include "core/EventManager.h"

#include <algorithm>
#include <utility>

#include "core/BaseEvent.h"
#include "core/EventHandler.h"

EventManager::EventManager()
    : mHoles(0), mNow(0.0f), mCurrent(new EventList), mNext(new EventList),
      mDelayed(new EventList), mDispatching(false)
{}

EventManager::~EventManager()
{
    for (EventHandler* handler : mHandlers)
        delete handler;
    // Whatever is still queued was handed over at posting and is ours to free.
    DeleteEvents(mCurrent);
    DeleteEvents(mNext);
    DeleteEvents(mDelayed);
    delete mCurrent;
    delete mNext;
    delete mDelayed;
}

void EventManager::Post(BaseEvent* event, float delay)
{
    PostTo(event, nullptr, delay);
}

void EventManager::PostTo(BaseEvent* event, Entity* target, float delay)
{
    if (!event)
        return;
    // A delay of 0 or less leaves any delay already stored in the event, and Enqueue decides by
    // that stored value.
    if (delay > 0.0f)
        event->mDelay = delay;
    // A null target likewise keeps whatever target the event already carries.
    if (target)
        event->mTarget = target;
    Enqueue(event);
}

void EventManager::Enqueue(BaseEvent* event)
{
    if (!event)
        return;
    if (event->mDelay > 0.0f) {
        // Due time counts from the last Update's time: with mNow 2.0 and delay 0.5, the first
        // Update at 2.5 or later releases it.
        event->mDue = mNow + event->mDelay;
        mDelayed->push_back(event);
    } else {
        mNext->push_back(event);
    }
}

void EventManager::AddHandler(EventHandler* handler)
{
    // The slot is the index the handler is about to occupy.
    handler->mSlot = mHandlers.size();
    mHandlers.push_back(handler);
    if (const Entity* owner = handler->GetOwner())
        mByOwner[owner].push_back(handler);
}

void EventManager::RemoveHandlersOf(const Entity* owner)
{
    if (!owner)
        return;
    auto found = mByOwner.find(owner);
    if (found == mByOwner.end())
        return;
    std::vector<EventHandler*> handlers;
    handlers.swap(found->second);
    mByOwner.erase(found);
    for (EventHandler* handler : handlers) {
        mHandlers[handler->mSlot] = nullptr;
        ++mHoles;
        // While delivering, the vector is walked by index and the handler
        // may be on the call stack: it goes once delivery is over.
        if (mDispatching)
            mRemovedHandlers.push_back(handler);
        else
            delete handler;
    }
    // Compaction waits until holes exceed half the vector, for example 3 holes among 5 slots.
    // During dispatch it is left to FinishDispatch, because the delivery loop indexes by slot.
    if (!mDispatching && 2 * mHoles > mHandlers.size())
        CompactHandlers();
}

void EventManager::CompactHandlers()
{
    mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), nullptr), mHandlers.end());
    // Slots are renumbered after the nulls go, or a later RemoveHandlersOf would clear the wrong
    // entry.
    for (std::size_t i = 0; i < mHandlers.size(); ++i)
        mHandlers[i]->mSlot = i;
    mHoles = 0;
}

void EventManager::DiscardEventsFor(const Entity* target)
{
    if (!target)
        return;
    DiscardEventsIf([target](const BaseEvent* event) { return event->GetTarget() == target; });
}

void EventManager::DiscardEventsIf(const std::function<bool(const BaseEvent*)>& test)
{
    if (!test)
        return;
    DiscardFrom(mCurrent, test);
    DiscardFrom(mNext, test);
    DiscardFrom(mDelayed, test);
}

void EventManager::DiscardFrom(EventList* list, const std::function<bool(const BaseEvent*)>& test)
{
    for (EventList::iterator it = list->begin(); it != list->end();) {
        BaseEvent* event = *it;
        if (!test(event)) {
            ++it;
            continue;
        }
        it = list->erase(it);
        // A current event may sit in a mByType group and be under delivery, so it is nulled there
        // and deleted after dispatch. Events on the other lists are deleted at once.
        if (mDispatching && list == mCurrent) {
            ForgetGrouped(event);
            mDiscardedEvents.push_back(event);
        } else {
            delete event;
        }
    }
}

void EventManager::ForgetGrouped(BaseEvent* event)
{
    // Replacing with null instead of erasing keeps Dispatch's index into each group valid.
    for (auto& group : mByType)
        std::replace(group.second.begin(), group.second.end(), event,
                     static_cast<BaseEvent*>(nullptr));
}

bool EventManager::Update(float now)
{
    mNow = now;
    ReleaseDueEvents();
    if (!mCurrent->empty()) {
        if (!Dispatch())
            return false;
        DeleteEvents(mCurrent);
    }
    // After delivery mCurrent is empty, so the swap makes the events posted since the last update
    // current and reuses the empty list as next.
    std::swap(mCurrent, mNext);
    return true;
}

void EventManager::ReleaseDueEvents()
{
    for (EventList::iterator it = mDelayed->begin(); it != mDelayed->end();) {
        // An event due exactly at now is released.
        if ((*it)->mDue <= mNow) {
            mCurrent->push_back(*it);
            it = mDelayed->erase(it);
        } else {
            ++it;
        }
    }
}

bool EventManager::Dispatch()
{
    GroupCurrentByType();
    mDispatching = true;
    bool result = true;
    // Handlers subscribed while delivering wait for the next update.
    const size_t count = mHandlers.size();
    for (size_t i = 0; i < count && result; ++i) {
        EventHandler* handler = mHandlers[i];
        if (!handler)
            continue;
        auto group = mByType.find(handler->GetEventTypeName());
        if (group == mByType.end())
            continue;
        const std::vector<BaseEvent*>& events = group->second;
        for (size_t j = 0; j < events.size() && result; ++j) {
            BaseEvent* event = events[j];
            // Null marks a discarded event; a targeted event reaches only handlers whose owner is
            // the target.
            if (!event || (event->mTarget && !handler->IsOwnedBy(event->mTarget)))
                continue;
            result = handler->Invoke(event);
            // The owner may have gone during its own handler.
            if (mHandlers[i] != handler)
                break;
        }
    }
    FinishDispatch();
    return result;
}

void EventManager::GroupCurrentByType()
{
    for (auto& group : mByType)
        group.second.clear();
    // Events keep posting order within each type group, which fixes the order each handler sees
    // them in.
    for (BaseEvent* event : *mCurrent)
        mByType[event->GetTypeName()].push_back(event);
}

void EventManager::FinishDispatch()
{
    mDispatching = false;
    // Handlers removed during dispatch left null slots; those slots are closed first, then the
    // handlers themselves are freed.
    if (mHoles > 0)
        CompactHandlers();
    if (!mRemovedHandlers.empty()) {
        for (EventHandler* handler : mRemovedHandlers)
            delete handler;
        mRemovedHandlers.clear();
    }
    for (BaseEvent* event : mDiscardedEvents)
        delete event;
    mDiscardedEvents.clear();
    // Clearing the groups drops pointers to current events, which Update deletes next.
    for (auto& group : mByType)
        group.second.clear();
}

void EventManager::DeleteEvents(EventList* list)
{
    for (BaseEvent* event : *list)
        delete event;
    list->clear();
}

size_t EventManager::GetQueuedCount() const
{
    return mCurrent->size() + mNext->size() + mDelayed->size();
}
