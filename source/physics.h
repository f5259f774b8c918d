#ifndef TARNHAL_PHYSICS_H
#define TARNHAL_PHYSICS_H

// The 2D physics world on the ground plane and its public types. The objects
// are in physics_objects.h, the pair tests in physics_collision.h.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/CollisionEvents.h"
#include "core/EventManager.h"
#include "physics_collision.h"
#include "physics_objects.h"

class Entity;

// The ordered pair of two physics type ids: the key of the world's handler
// table and, as a function object, its ordering (by Hash, then by the ids, so
// pairs with equal hashes stay apart).
struct TypeIdPair
{
    int first = 0;
    int second = 0;

    TypeIdPair() = default;
    TypeIdPair(int a, int b) : first(a), second(b) {}

    // A 32-bit mix of the two ids divided by 500 (truncated toward zero).
    static int32_t Hash(int a, int b);
    bool operator()(const TypeIdPair& p, const TypeIdPair& q) const;
};

// The interface of a pair test.
class CollisionHandlerBase
{
public:
    virtual ~CollisionHandlerBase() {}
    // True when the two objects touch; point, normal and t as the test writes
    // them. Objects in the order of the pair's registration.
    virtual bool Test(PhysicsObject* first, PhysicsObject* second, KVector2& point,
                      KVector2& normal, float& t, float dt)
    {
        (void)first, (void)second, (void)point, (void)normal, (void)t, (void)dt;
        return false;
    }
    // Tests and posts the typed events to both owners. Nothing calls it.
    virtual bool Collide(PhysicsObject* first, PhysicsObject* second, EventManager* eventManager,
                         float dt)
    {
        (void)first, (void)second, (void)eventManager, (void)dt;
        return false;
    }
    virtual std::string GetFirstTypeName() { return ""; }
    virtual std::string GetSecondTypeName() { return ""; }
};

// The test of one pair of physics classes A and B.
template <class A, class B>
class CollisionHandler : public CollisionHandlerBase
{
public:
    typedef bool (*TestFunction)(A*, B*, float, KVector2&, KVector2&, float&);

    explicit CollisionHandler(TestFunction function) : mFunction(function) {}

    bool Test(PhysicsObject* first, PhysicsObject* second, KVector2& point, KVector2& normal,
              float& t, float dt) override
    {
        return mFunction(static_cast<A*>(first), static_cast<B*>(second), dt, point, normal, t);
    }

    bool Collide(PhysicsObject* first, PhysicsObject* second, EventManager* eventManager,
                 float dt) override
    {
        KVector2 point, normal;
        float t = 0.0f;
        const bool hit =
            mFunction(static_cast<A*>(first), static_cast<B*>(second), dt, point, normal, t);
        if (!hit)
            return false;
        if (!eventManager) {
            std::printf("CollisionManager:EventManager not set\n");
            return true;
        }
        if (first->GetOwner())
            eventManager->PostTo(MakeEvent<B>(first, second, normal, point, t), first->GetOwner());
        if (second->GetOwner())
            eventManager->PostTo(MakeEvent<A>(second, first, normal, point, t), second->GetOwner());
        return true;
    }

    std::string GetFirstTypeName() override { return A::TypeName; }
    std::string GetSecondTypeName() override { return B::TypeName; }

private:
    template <class P>
    static CollisionEvent<P>* MakeEvent(PhysicsObject* self, PhysicsObject* other,
                                        const KVector2& normal, const KVector2& point, float t)
    {
        CollisionEvent<P>* event = new CollisionEvent<P>();
        event->self = self;
        event->other = other;
        event->normal = normal;
        event->point = point;
        event->t = t;
        return event;
    }

    TestFunction mFunction;
};

// A node of the world's partition tree; owns its children.
struct PhysicsTreeNode
{
    PhysicsTreeNode* parent = nullptr;
    PhysicsTreeNode* children[2] = {nullptr, nullptr};
    KVector2 centre;
    KVector2 size;
    int splitAxis = 0; // 0 = x, 1 = y
    float splitValue = 0.0f;
    std::vector<PhysicsObject*> objects;

    ~PhysicsTreeNode();
};

// A binary partition of the world rectangle. The world builds its root and
// never fills it.
class PhysicsTree
{
public:
    PhysicsTree();
    ~PhysicsTree();

    PhysicsTreeNode* GetRoot() { return mRoot; }
    void Insert(PhysicsObject* object);
    void Remove(PhysicsObject* object);
    void DebugDraw() const;
    void Dump() const;

private:
    PhysicsTree(const PhysicsTree&) = delete;
    PhysicsTree& operator=(const PhysicsTree&) = delete;

    PhysicsTreeNode* mRoot;
};

// The 2D physics world. Entities register their objects with it while they
// live; once per tick it advances and tests them and posts every contact to
// the owner of each object involved. Objects are not owned; handlers are.
class CollisionManager
{
public:
    // Registers the four pair tests (character/static, character/character,
    // character/ray, static/ray).
    CollisionManager();
    // Objects still in the world forget it, so their destructors do not call
    // back into a freed world.
    virtual ~CollisionManager();

    // Where contacts are posted; not owned. Without one, nothing is reported.
    void SetEventManager(EventManager* eventManager);
    EventManager* GetEventManager() const { return mEventManager; }

    // Appends the object (no check for duplicates) and becomes its world.
    void AddObject(PhysicsObject* object);
    // Removes every occurrence and discards the queued contacts naming it.
    // The list drops it when next read, in one pass with every other object
    // removed meanwhile: a level's thousands of bodies leave in linear time.
    void RemoveObject(PhysicsObject* object);
    size_t GetObjectCount() const
    {
        DropRemoved();
        return mObjects.size();
    }
    const std::vector<PhysicsObject*>& GetObjects() const
    {
        DropRemoved();
        return mObjects;
    }

    // One tick: dt is the tick's step and now the game time, both in seconds.
    // Integrates at most 30 times per game second (a step of at least 1/30,
    // at most 0.1), tests every pair and posts the contacts. A world without
    // objects does nothing and keeps its last update time.
    void Update(float dt, float now);

    // Game time (seconds) of the last integration; 0 before the first.
    float GetLastUpdateTime() const { return mLastUpdateTime; }

    // The test registered for the ordered pair of type ids, or null.
    CollisionHandlerBase* FindHandler(int first, int second) const;
    CollisionHandlerBase* FindHandlerByNames(const std::string& first,
                                             const std::string& second) const;
    // Registers the test of classes A and B; a pair already present keeps
    // its test. May be called at any time; the next tick uses it.
    template <class A, class B>
    void AddHandler(bool (*function)(A*, B*, float, KVector2&, KVector2&, float&))
    {
        ++mHandlerVersion;
        mHandlerArray.push_back(new CollisionHandler<A, B>(function));
        const int second = B::StaticTypeId();
        const int first = A::StaticTypeId();
        CollisionHandlerBase* handler = new CollisionHandler<A, B>(function);
        if (!mHandlerMap.insert(std::make_pair(TypeIdPair(first, second), handler)).second)
            delete handler;
    }

    void SetWorldBounds(float width, float height);
    PhysicsTree& GetTree() { return mTree; }
    // Draws every object (GL), each starting in white.
    void DebugDraw();
    // Prints the handler table and the handler list.
    void Dump() const;
    // Prints every object's type name, address and owner.
    void DumpObjects() const;

    // Time step cap of one integration (seconds).
    static constexpr float MaxStep = 0.1f;

private:
    CollisionManager(const CollisionManager&) = delete;
    CollisionManager& operator=(const CollisionManager&) = delete;

    // Takes the objects removed since the last read out of the list; only
    // compares addresses, so an object may be gone already.
    void DropRemoved() const;

    struct PassState;
    static PassState* NewPassState();
    static void DeletePassState(PassState* pass);
    void TestPairs(float dt);
    void PreparePass();
    void FindRayPairs(const std::vector<int>& statics, const std::vector<int>& rays);
    bool FindNearPairs(const std::vector<int>& characters, const std::vector<int>& statics);
    void CollectPartners(int i, int from);
    void Stray(int k);
    // A test moved the body at position k: every entry of its object takes
    // the new position. True when the object is listed more than once.
    bool TakeNewPosition(int k);
    void FindTwins();
    // True when the partners of a slot in the other slot come from the lists
    // of the pass.
    bool Listed(int slot, int partnerSlot) const;
    void Serve(PhysicsObject* self, PhysicsObject* other, const KVector2& point,
               const KVector2& normal, float t);
    void PostNearestHits();
    void Post(PhysicsObject* self, PhysicsObject* other, const KVector2& normal,
              const KVector2& point, float t);

    PhysicsTree mTree;
    float mLastUpdateTime;
    EventManager* mEventManager;
    mutable std::vector<PhysicsObject*> mObjects;
    mutable std::unordered_set<const PhysicsObject*> mRemoved;
    std::vector<CollisionHandlerBase*> mHandlerArray;
    std::map<TypeIdPair, CollisionHandlerBase*, TypeIdPair> mHandlerMap;
    // Counts AddHandler calls, so that the pass rebuilds its table of tests.
    unsigned mHandlerVersion;
    // The four tests of the constructor: only their pairs may be narrowed by
    // what the pass knows of them (circle checks, near lists).
    CollisionHandlerBase* mBuiltIn[4];
    bool mMaybeTwice; // an object may be listed more than once
    PassState* mPass; // scratch tables of one pass, kept to avoid allocations
};

#endif
