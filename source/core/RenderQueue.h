#ifndef TARNHAL_CORE_RENDERQUEUE_H
#define TARNHAL_CORE_RENDERQUEUE_H

#include <cstddef>
#include <list>

class Entity;
class Frustum;

// Told around each entity's pass in a flush, on the drawing thread with the
// GL context current. The level benchmark times the frame's passes with it;
// the game sets none.
class RenderQueueObserver
{
public:
    enum Pass
    {
        PrePass,
        DrawPass,
        PostPass
    };
    virtual ~RenderQueueObserver() = default;
    virtual void Begin(const Entity* entity, Pass pass) = 0;
    // The entity may be gone by now (removed while it drew): none is given.
    virtual void End(Pass pass) = 0;
};

// The entities to draw this frame. Entities add themselves (usually in their
// FrameEvent handler); one Flush per main-loop iteration draws them in three
// passes in ascending z_index and empties the queue. Nothing here is owned.
class RenderQueue
{
public:
    RenderQueue();
    virtual ~RenderQueue();

    // Appends entity when its IsVisible is true now; an invisible entity is
    // not drawn this frame even if it becomes visible before the flush.
    // Duplicates are kept and drawn twice.
    void Add(Entity* entity);

    // Takes every entry of entity out of the queue, including those of a
    // flush under way: passes not yet run skip it. Whoever deletes a queued
    // entity calls it first.
    void Remove(Entity* entity);

    // Stable sort by z_index, then PreRender on every entry, Render on every
    // entry and PostRender on every entry, then empties the queue. An empty
    // queue draws nothing at all.
    void Flush();

    // True when a's z_index is below b's.
    static bool ZIndexLess(const Entity* a, const Entity* b);

    // The camera of the current frame: set by the scene while it renders and
    // kept across flushes until set again; null until the first set.
    Frustum* GetCamera() const { return mCamera; }
    void SetCamera(Frustum* camera) { mCamera = camera; }

    size_t GetCount() const { return mEntries.size(); }

    // Null (the default) for none; not owned, kept until set again.
    void SetObserver(RenderQueueObserver* observer) { mObserver = observer; }

private:
    void RunPass(std::list<Entity*>& entries, RenderQueueObserver::Pass pass);

private:
    std::list<Entity*> mEntries;
    // The entries of the flush under way, or null between flushes; removed
    // entities are nulled there.
    std::list<Entity*>* mDrawing;
    Frustum* mCamera;
    RenderQueueObserver* mObserver;
};

#endif
