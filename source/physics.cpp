/*
 * Keeps the physics world's bookkeeping: a list of non-owned objects with lazy removal, a table of
 * pair tests keyed by ordered type-id pairs, and the step from test results to contact events.
 * RemoveObject only marks an object in mRemoved, and DropRemoved applies every mark in one sweep
 * whenever the list is read or grows. Each pair test is held twice: in mHandlerArray for lookup by
 * names and in mHandlerMap for lookup by ids. During a pass Serve either posts a contact at once
 * or records it as the object's nearest hit; PostNearestHits then posts those hits and resets
 * them.
 */
#include "physics.h"

#include <algorithm>
#include <iostream>

namespace {

// Arithmetic right shift of a 32-bit value kept in unsigned arithmetic.
uint32_t ShiftRightSigned(uint32_t h, int n)
{
    const uint32_t shifted = h >> n;
    // When the top bit is set the vacated high bits are filled with ones: h = 0x80000000 and n = 4
    // give 0x08000000 | 0xF0000000 = 0xF8000000. n must stay within 0 to 31 for the shifts to be
    // defined.
    return (h & 0x80000000u) ? shifted | ~(0xffffffffu >> n) : shifted;
}

} // namespace

// Unsigned arithmetic lets every add and shift wrap without undefined behaviour; only the last
// step makes the value signed. Hash(0, 0) is 0 since every step keeps 0, and the truncating
// division maps every mix from -499 to 499 to 0, so hashes collide often and the comparator falls
// back to the ids.
int32_t TypeIdPair::Hash(int a, int b)
{
    uint32_t h = 0;
    h += static_cast<uint32_t>(a);
    h += h << 10;
    h ^= ShiftRightSigned(h, 6);
    h += static_cast<uint32_t>(b);
    h += h << 10;
    h ^= ShiftRightSigned(h, 6);
    h += h << 3;
    h ^= ShiftRightSigned(h, 11);
    h += h << 15;
    const int32_t signedHash = static_cast<int32_t>(h);
    return signedHash / 500;
}

// A strict weak ordering in which two pairs are equivalent only when both ids match, so the map
// finds exactly the ordered pair asked for and (a, b) and (b, a) are separate keys.
bool TypeIdPair::operator()(const TypeIdPair& p, const TypeIdPair& q) const
{
    const int32_t hp = Hash(p.first, p.second);
    const int32_t hq = Hash(q.first, q.second);
    if (hp != hq)
        return hp < hq;
    if (p.first != q.first)
        return p.first < q.first;
    return p.second < q.second;
}

CollisionManager::CollisionManager()
    : mTree(), mLastUpdateTime(0.0f), mEventManager(nullptr), mObjects(), mHandlerArray(),
      mHandlerMap(), mHandlerVersion(0), mBuiltIn(), mMaybeTwice(false), mPass(NewPassState())
{
    // Asked first, so that a normal start numbers them 1, 2 and 3.
    PhysicsStaticGeometry::StaticTypeId();
    PhysicsCharacter::StaticTypeId();
    PhysicsRayCast::StaticTypeId();
    // Each call bumps mHandlerVersion and makes two handler objects: one appended to
    // mHandlerArray, one inserted into mHandlerMap.
    AddHandler<PhysicsCharacter, PhysicsStaticGeometry>(&TestCharacterStatic);
    AddHandler<PhysicsCharacter, PhysicsCharacter>(&TestCharacterCharacter);
    AddHandler<PhysicsCharacter, PhysicsRayCast>(&TestCharacterRay);
    AddHandler<PhysicsStaticGeometry, PhysicsRayCast>(&TestStaticRay);
    // A pair already in the table keeps its test, so these stay.
    const int character = PhysicsCharacter::StaticTypeId();
    const int statics = PhysicsStaticGeometry::StaticTypeId();
    const int ray = PhysicsRayCast::StaticTypeId();
    // These are the map's objects, not the copies in mHandlerArray that FindHandlerByNames
    // returns.
    mBuiltIn[0] = FindHandler(character, statics);
    mBuiltIn[1] = FindHandler(character, character);
    mBuiltIn[2] = FindHandler(character, ray);
    mBuiltIn[3] = FindHandler(statics, ray);
}

CollisionManager::~CollisionManager()
{
    // Marks are applied first so that objects already removed, which may be freed by now, are
    // never dereferenced below.
    DropRemoved();
    for (PhysicsObject* object : mObjects)
        object->mManager = nullptr;
    // Array and map hold separate allocations, so both are freed; a map insertion that lost to an
    // existing pair deleted its object at once.
    for (CollisionHandlerBase* handler : mHandlerArray)
        delete handler;
    for (auto& entry : mHandlerMap)
        delete entry.second;
    DeletePassState(mPass);
}

void CollisionManager::SetEventManager(EventManager* eventManager)
{
    mEventManager = eventManager;
}

void CollisionManager::AddObject(PhysicsObject* object)
{
    if (!object)
        return;
    // An object already in a world may be listed here twice: the pass then
    // looks for such objects until it finds none.
    if (object->mManager != nullptr)
        mMaybeTwice = true;
    // An object removed and added again is listed once, at the end.
    DropRemoved();
    mObjects.push_back(object);
    object->mManager = this;
}

void CollisionManager::RemoveObject(PhysicsObject* object)
{
    if (!object)
        return;
    mRemoved.insert(object);
    // The link is cleared only when it points at this world, so an object that has joined another
    // world keeps that link.
    if (object->mManager == this)
        object->mManager = nullptr;
    if (!mEventManager)
        return;
    // Queued contacts naming the object would hand its owner a dangling pointer.
    mEventManager->DiscardEventsIf([object](const BaseEvent* event) {
        if (event->GetTypeName() != GenericCollisionEvent::TypeName)
            return false;
        const GenericCollisionEvent* contact = static_cast<const GenericCollisionEvent*>(event);
        return contact->self == object || contact->other == object;
    });
}

void CollisionManager::DropRemoved() const
{
    if (mRemoved.empty())
        return;
    // Erase-remove keeps the survivors in order and drops every copy of each marked object in one
    // linear sweep with hash lookups; both members are mutable so that const readers can call
    // this.
    mObjects.erase(std::remove_if(mObjects.begin(), mObjects.end(),
                                  [this](const PhysicsObject* object) {
                                      return mRemoved.count(object) != 0;
                                  }),
                   mObjects.end());
    mRemoved.clear();
}

CollisionHandlerBase* CollisionManager::FindHandler(int first, int second) const
{
    auto it = mHandlerMap.find(TypeIdPair(first, second));
    return it == mHandlerMap.end() ? nullptr : it->second;
}

CollisionHandlerBase* CollisionManager::FindHandlerByNames(const std::string& first,
                                                           const std::string& second) const
{
    for (CollisionHandlerBase* handler : mHandlerArray) {
        if (handler->GetFirstTypeName() == first && handler->GetSecondTypeName() == second)
            return handler;
    }
    return nullptr;
}

void CollisionManager::SetWorldBounds(float width, float height)
{
    PhysicsTreeNode* root = mTree.GetRoot();
    root->size = KVector2(width, height);
    // The root's split axis follows the longer side, y on ties: 100 by 200 gives 1, 200 by 100
    // gives 0, 150 by 150 gives 1. The centre is left unchanged.
    root->splitAxis = width <= height ? 1 : 0;
}

void CollisionManager::Dump() const
{
    std::cout << "----------map" << std::endl;
    for (const auto& entry : mHandlerMap) {
        CollisionHandlerBase* handler = entry.second;
        std::cout << static_cast<const void*>(handler) << " - " << handler->GetFirstTypeName()
                  << ", " << handler->GetSecondTypeName() << " "
                  << static_cast<unsigned int>(entry.first.first) << ", "
                  << static_cast<unsigned int>(entry.first.second) << std::endl;
    }
    std::cout << "----------array" << std::endl;
    for (CollisionHandlerBase* handler : mHandlerArray) {
        std::cout << static_cast<const void*>(handler) << " - " << handler->GetFirstTypeName()
                  << ", " << handler->GetSecondTypeName() << std::endl;
    }
}

void CollisionManager::DumpObjects() const
{
    std::cout << "======================Physics objects=========================" << std::endl;
    DropRemoved();
    for (PhysicsObject* object : mObjects) {
        std::cout << object->GetTypeName() << " " << static_cast<const void*>(object)
                  << " Ent:  " << static_cast<const void*>(object->GetOwner()) << std::endl;
    }
}

void CollisionManager::Post(PhysicsObject* self, PhysicsObject* other, const KVector2& normal,
                            const KVector2& point, float t)
{
    if (!mEventManager)
        return;
    // Takes normal before point, the reverse of Serve's parameters; the event is addressed only to
    // the owner of self.
    GenericCollisionEvent* event = new GenericCollisionEvent();
    event->self = self;
    event->other = other;
    event->normal = normal;
    event->point = point;
    event->t = t;
    mEventManager->PostTo(event, self->GetOwner());
}

void CollisionManager::Serve(PhysicsObject* self, PhysicsObject* other, const KVector2& point,
                             const KVector2& normal, float t)
{
    if (!self->GetOwner())
        return;
    const int mode = self->mCollisionMode;
    const KVector2 range = self->mCollisionRange;
    // Both bounds are strict: with range (0, 5), t = 5 is out of range.
    const bool inRange = range.x < t && t < range.y;
    // Mode 0 posts every contact and mode 2 only those in range; modes 1 and 3 keep the nearest
    // instead; any other mode drops the contact.
    if (mode == 0 || (mode == 2 && inRange)) {
        Post(self, other, normal, point, t);
        return;
    }
    if (mode == 1 || (mode == 3 && inRange)) {
        NearestHit& hit = self->mNearestHit;
        // Strictly smaller, so of two contacts with equal t the one served first is kept.
        if (t < hit.t) {
            hit.set = true;
            hit.other = other;
            hit.point = point;
            hit.normal = normal;
            hit.t = t;
        }
    }
}

void CollisionManager::PostNearestHits()
{
    // Every object's nearest hit is reset, whatever its mode, so the next pass starts without
    // stale hits.
    for (PhysicsObject* object : mObjects) {
        const int mode = object->mCollisionMode;
        const NearestHit& hit = object->mNearestHit;
        if ((mode == 1 || mode == 3) && hit.set && object->GetOwner())
            Post(object, hit.other, hit.normal, hit.point, hit.t);
        object->ResetNearestHit();
    }
}
