#include "core/EventManager.h"

#include <algorithm>
#include <utility>

#include "core/BaseEvent.h"
#include "core/EventHandler.h"

EventManager::EventManager()
    : mNow(0.0f), mCurrent(new EventList), mNext(new EventList), mDelayed(new EventList),
      mDispatching(false)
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
    if (delay > 0.0f)
        event->mDelay = delay;
    if (target)
        event->mTarget = target;
    Enqueue(event);
}

void EventManager::Enqueue(BaseEvent* event)
{
    if (!event)
        return;
    if (event->mDelay > 0.0f) {
        event->mDue = mNow + event->mDelay;
        mDelayed->push_back(event);
    } else {
        mNext->push_back(event);
    }
}

void EventManager::AddHandler(EventHandler* handler)
{
    mHandlers.push_back(handler);
}

void EventManager::RemoveHandlersOf(const Entity* owner)
{
    if (mDispatching) {
        // The vector is being walked by index: leave the slots in place.
        for (EventHandler*& handler : mHandlers) {
            if (handler && handler->IsOwnedBy(owner)) {
                mRemovedHandlers.push_back(handler);
                handler = nullptr;
            }
        }
        return;
    }
    std::vector<EventHandler*> kept;
    kept.reserve(mHandlers.size());
    for (EventHandler* handler : mHandlers) {
        if (handler->IsOwnedBy(owner))
            delete handler;
        else
            kept.push_back(handler);
    }
    mHandlers.swap(kept);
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
    std::swap(mCurrent, mNext);
    return true;
}

void EventManager::ReleaseDueEvents()
{
    for (EventList::iterator it = mDelayed->begin(); it != mDelayed->end();) {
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
    for (BaseEvent* event : *mCurrent)
        mByType[event->GetTypeName()].push_back(event);
}

void EventManager::FinishDispatch()
{
    mDispatching = false;
    if (!mRemovedHandlers.empty()) {
        mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), nullptr), mHandlers.end());
        for (EventHandler* handler : mRemovedHandlers)
            delete handler;
        mRemovedHandlers.clear();
    }
    for (BaseEvent* event : mDiscardedEvents)
        delete event;
    mDiscardedEvents.clear();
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
