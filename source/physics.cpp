#include "physics.h"

CollisionManager::CollisionManager() : mLastUpdateTime(0.0f), mEventManager(nullptr) {}

CollisionManager::~CollisionManager() {}

void CollisionManager::SetEventManager(EventManager* eventManager)
{
    mEventManager = eventManager;
}

void CollisionManager::AddObject(PhysicsObject* object)
{
    mObjects.push_back(object);
}

void CollisionManager::RemoveObject(PhysicsObject* object)
{
    mObjects.remove(object);
}

void CollisionManager::Update(float dt, float now)
{
    // The world holds no bodies yet (no entity owns physics objects), and an
    // empty world leaves everything as it was, its last update time included.
    (void)dt;
    (void)now;
}
