#include "core/RenderQueue.h"

#include "core/Entity.h"

RenderQueue::RenderQueue() : mCamera(nullptr) {}

RenderQueue::~RenderQueue() = default;

void RenderQueue::Add(Entity* entity)
{
    if (entity && entity->IsVisible())
        mEntries.push_back(entity);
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
    for (Entity* entity : entries)
        entity->PreRender(this);
    for (Entity* entity : entries)
        entity->Render(this);
    for (Entity* entity : entries)
        entity->PostRender();
}

bool RenderQueue::ZIndexLess(const Entity* a, const Entity* b)
{
    return a->GetZIndex() < b->GetZIndex();
}
