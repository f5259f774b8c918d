#include "core/RenderQueue.h"

#include "core/Entity.h"

#include <algorithm>

RenderQueue::RenderQueue() : mDrawing(nullptr), mCamera(nullptr) {}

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
    std::list<Entity*>* outer = mDrawing;
    mDrawing = &entries;
    for (Entity* entity : entries) {
        if (entity)
            entity->PreRender(this);
    }
    for (Entity* entity : entries) {
        if (entity)
            entity->Render(this);
    }
    for (Entity* entity : entries) {
        if (entity)
            entity->PostRender();
    }
    mDrawing = outer;
}

bool RenderQueue::ZIndexLess(const Entity* a, const Entity* b)
{
    return a->GetZIndex() < b->GetZIndex();
}
