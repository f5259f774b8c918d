#ifndef TARNHAL_PHYSICS_H
#define TARNHAL_PHYSICS_H

#include <cstddef>
#include <list>

class EventManager;
class PhysicsObject;

// The 2D physics world on the ground plane. Entities register their physics
// objects with it while they live; once per tick it advances and tests them
// and reports contacts through the event manager. Objects are not owned.
class CollisionManager
{
public:
    CollisionManager();
    virtual ~CollisionManager();

    // Where contacts are posted; not owned. Set before the first tick.
    void SetEventManager(EventManager* eventManager);
    EventManager* GetEventManager() const { return mEventManager; }

    // Appends the object (no check for duplicates).
    void AddObject(PhysicsObject* object);
    // Removes every occurrence of the object.
    void RemoveObject(PhysicsObject* object);
    size_t GetObjectCount() const { return mObjects.size(); }

    // One tick: dt is the tick's step and now the game time, both in seconds.
    // A world without objects does nothing and keeps its last update time.
    void Update(float dt, float now);

    // Game time (seconds) of the last integration; 0 before the first.
    float GetLastUpdateTime() const { return mLastUpdateTime; }

private:
    CollisionManager(const CollisionManager&) = delete;
    CollisionManager& operator=(const CollisionManager&) = delete;

    float mLastUpdateTime;
    EventManager* mEventManager;
    std::list<PhysicsObject*> mObjects;
};

#endif
