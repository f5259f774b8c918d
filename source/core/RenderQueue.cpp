/*
 * Flush moves the queued entities into a local list, sorts it, and points mDrawing at it for the
 * three passes, so Remove can null an entry mid-flush and RunPass then skips it.
 */
#include "core/RenderQueue.h"

#include "core/Entity.h"

#include <algorithm>

RenderQueue::RenderQueue() : mDrawing(nullptr), mCamera(nullptr), mObserver(nullptr) {}

RenderQueue::~RenderQueue() = default;

void RenderQueue::Add(Entity* entity)
{
    if (entity && entity->IsVisible())
        mEntries.push_back(entity);
}

void RenderQueue::Remove(Entity* entity)
{
    if (!entity)
        return;
    mEntries.remove(entity);
    // Nulled rather than erased, so the range-for in RunPass keeps a valid iterator over the list
    // being walked.
    if (mDrawing)
        std::replace(mDrawing->begin(), mDrawing->end(), entity, static_cast<Entity*>(nullptr));
}

void RenderQueue::Flush()
{
    // Taken out first: an entity adding itself while drawing lands in the
    // next flush instead of being cleared unseen.
    std::list<Entity*> entries;
    entries.swap(mEntries);
    // list::sort is stable: equal z_index keeps the order of adding.
    if (entries.size() >= 2)
        entries.sort(ZIndexLess);
    // Kept and restored so that, after a flush started inside a pass ends, Remove reaches the
    // outer flush's list again.
    std::list<Entity*>* outer = mDrawing;
    mDrawing = &entries;
    RunPass(entries, RenderQueueObserver::PrePass);
    RunPass(entries, RenderQueueObserver::DrawPass);
    RunPass(entries, RenderQueueObserver::PostPass);
    mDrawing = outer;
}

void RenderQueue::RunPass(std::list<Entity*>& entries, RenderQueueObserver::Pass pass)
{
    for (Entity* entity : entries) {
        if (!entity)
            continue;
        if (mObserver)
            mObserver->Begin(entity, pass);
        if (pass == RenderQueueObserver::PrePass)
            entity->PreRender(this);
        else if (pass == RenderQueueObserver::DrawPass)
            entity->Render(this);
        else
            entity->PostRender();
        if (mObserver)
            mObserver->End(pass);
    }
}

bool RenderQueue::ZIndexLess(const Entity* a, const Entity* b)
{
    // Strict less-than, as list::sort needs; equal z_index compares false both ways.
    return a->GetZIndex() < b->GetZIndex();
}
