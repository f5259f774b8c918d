/*
 * Exercises CollisionManager through a small World that owns an event manager, owners that record
 * contacts into one log, and the physics objects themselves. Tick advances time, updates physics,
 * then updates events so that tests read contacts from the log right after. The tests cover the
 * fixed-step cadence, a stall against a wall, delivery of contacts to both owners, ray modes and
 * ranges, removal and lifetime rules, and the ordering of type-id pairs. Other tests cover handler
 * lookup, where argument order matters, and the dumps.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace physics_test;

namespace {

// Hands back a raw pointer that the caller must own, through World::Add or a unique_ptr. The
// position is set through the object after InitBody.
PhysicsCharacter* Hexagon(float x, float y, float radius)
{
    PhysicsCharacter* c = new PhysicsCharacter();
    c->GetBody().MakeRegularPolygon(radius, 6);
    c->InitBody();
    c->SetPosition(x, y);
    return c;
}

// Unlike Hexagon, the box's position goes onto the body before InitBody.
PhysicsStaticGeometry* Box(float x, float y, float w, float h)
{
    PhysicsStaticGeometry* s = new PhysicsStaticGeometry();
    s->GetBody().AddBox(w, h);
    s->GetBody().position = KVector2(x, y);
    s->InitBody();
    return s;
}

// Defaults are mode 0 and range 0 to 1000. RayCases shows mode 1 reporting only the nearest hit,
// and RangeIsStrict uses mode 2 with an upper bound of 50.
PhysicsRayCast* Ray(float x, float y, float dx, float dy, int mode = 0, float lo = 0.0f,
                    float hi = 1000.0f)
{
    PhysicsRayCast* r = new PhysicsRayCast();
    r->SetPosition(x, y);
    r->SetDirection(dx, dy);
    r->SetCollisionMode(mode, lo, hi);
    return r;
}

// A world with its event manager and a few owner entities.
struct World
{
    EventManager events;
    CollisionManager world;
    // Every owner made by Owner appends its contacts here, so tests filter by receiver.
    std::vector<Contact> log;
    std::vector<std::unique_ptr<ContactEntity>> owners;
    // Objects are owned here and are deleted before the owners are detached.
    std::vector<std::unique_ptr<PhysicsObject>> objects;
    float now = 0.0f;

    World() { world.SetEventManager(&events); }
    // Objects are cleared first so each one leaves the world while world and events still exist.
    // Owners then stop listening before the events member, declared first, is destroyed last.
    ~World()
    {
        objects.clear();
        for (auto& owner : owners)
            owner->DetachListener();
    }
    ContactEntity* Owner()
    {
        // Each owner writes into the shared log and listens on this world's event manager.
        owners.emplace_back(new ContactEntity(&log));
        owners.back()->Listen(&events);
        return owners.back().get();
    }
    template <class T>
    T* Add(T* object, Entity* owner)
    {
        // The owner is set before AddObject, and the World takes ownership before the object joins
        // the physics world.
        object->SetOwner(owner);
        objects.emplace_back(object);
        world.AddObject(object);
        return object;
    }
    // One tick of physics then events (contacts arrive in the next tick).
    void Tick(float dt)
    {
        now += dt;
        // now accumulates every dt and serves as the current time for both managers.
        world.Update(dt, now);
        // Events are updated twice at the same time so contacts queued by this physics step are
        // delivered before Tick returns.
        events.Update(now);
        events.Update(now);
    }
};

} // namespace

TEST(CollisionManagerTest, Cadence)
{
    struct Case
    {
        float dt;
        int ticks;
        std::vector<int> integrating; // tick indices that integrate
        float step;
    };
    const Case cases[] = {
        {0.01f, 8, {3, 7}, 1.0f / 30.0f},
        {0.05f, 3, {0, 1, 2}, 0.05f},
        {5.0f, 1, {0}, 0.1f},
    };
    for (const Case& c : cases) {
        CollisionManager world;
        PhysicsCharacter ch;
        ch.GetBody().MakeRegularPolygon(1.0f, 6);
        ch.InitBody();
        ch.GetBody().inverseMass = 0.0f;
        // With velocity 1, x gains exactly one step per integration, so the expected position is
        // the sum of the steps.
        ch.GetBody().velocity = KVector2(1.0f, 0.0f); // moves step units per integration
        world.AddObject(&ch);
        float now = 0.0f;
        float x = 0.0f;
        for (int i = 0; i < c.ticks; ++i) {
            now += c.dt;
            world.Update(c.dt, now);
            const bool integrates =
                std::find(c.integrating.begin(), c.integrating.end(), i) != c.integrating.end();
            if (integrates)
                x += c.step;
            EXPECT_NEAR(ch.GetPosition().x, x, 1e-5f) << c.dt << " tick " << i;
        }
        world.RemoveObject(&ch);
    }
    CollisionManager empty;
    empty.Update(0.1f, 7.0f);
    // A manager holding no objects keeps its last update time at 0 even after an Update at time 7.
    EXPECT_EQ(empty.GetLastUpdateTime(), 0.0f);
}

TEST(CollisionManagerTest, StallDoesNotCarryACharacterThroughAWall)
{
    World w;
    PhysicsCharacter* ch = w.Add(Hexagon(0, 0, 15.0f), w.Owner());
    w.Add(Box(40, 0, 10, 400), w.Owner());
    ch->forward = true;
    ch->SetRunning(true);
    for (int i = 0; i < 10; ++i)
        w.Tick(0.02f);
    // The 2-second tick stands for a stall. Per Cadence, one long tick advances at most 0.1, and
    // the character must still end short of x = 35.
    w.Tick(2.0f);
    for (int i = 0; i < 60; ++i)
        w.Tick(0.02f);
    EXPECT_LT(ch->GetPosition().x, 35.0f);
}

TEST(CollisionManagerTest, OverlapReachesBothOwnersEveryTick)
{
    World w;
    ContactEntity* a = w.Owner();
    ContactEntity* b = w.Owner();
    PhysicsCharacter* ch = w.Add(Hexagon(0, 0, 10.0f), a);
    ch->SetStatic(true);
    ch->GetBody().inverseMass = 0.0f;
    PhysicsStaticGeometry* wall = w.Add(Box(3, 0, 10, 10), b);
    (void)wall;
    // One tick yields exactly two contacts: the character's owner hears first, then the wall's
    // owner. Each contact has its own object as self, and the character's contact carries a zero
    // normal.
    w.Tick(0.05f);
    ASSERT_EQ(w.log.size(), 2u);
    EXPECT_EQ(w.log[0].receiver, a);
    EXPECT_EQ(w.log[0].self, ch);
    EXPECT_EQ(w.log[1].receiver, b);
    EXPECT_EQ(w.log[1].self, wall);
    EXPECT_EQ(w.log[1].other, ch);
    EXPECT_EQ(w.log[0].normal.x, 0.0f);
    EXPECT_EQ(w.log[0].normal.y, 0.0f);
}

TEST(CollisionManagerTest, RayCases)
{
    World w;
    ContactEntity* me = w.Owner();
    PhysicsCharacter* ch = w.Add(Hexagon(0, 0, 5.0f), me);
    // Own ray never meets its owner's body.
    w.Add(Ray(0, 0, 1, 0), me);
    ContactEntity* eye = w.Owner();
    PhysicsRayCast* nearest = w.Add(Ray(-100, 0, 1, 0, 1), eye);
    w.Add(Box(50, 0, 10, 10), w.Owner());
    w.Add(Box(-50, 0, 10, 10), w.Owner());
    w.Tick(0.05f);
    std::vector<Contact> mine;
    for (const Contact& c : w.log) {
        if (c.receiver == eye)
            mine.push_back(c);
        // No contact reaching me names another object that me also owns.
        EXPECT_FALSE(c.receiver == me && c.other != nullptr && c.other->GetOwner() == me);
    }
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].self, nearest);
    // The nearest box is the one at -50. Its near face at -55 lies 45 from the ray start at -100,
    // and the hexagon and the far box are not reported.
    EXPECT_NEAR(mine[0].t, 45.0f, 1e-3f);
    EXPECT_EQ(ch->GetBoundingCircle().centre.x, 0.0f);
}

TEST(CollisionManagerTest, RangeIsStrict)
{
    for (float reach : {50.0f, 49.9f}) {
        World w;
        ContactEntity* eye = w.Owner();
        // The ray comes first in the list: the exchanged lookup finds the test.
        w.Add(Ray(0, 0, 1, 0, 2, 0.0f, 50.0f), eye);
        w.Add(Box(reach + 5.0f, 0, 10, 10), w.Owner());
        w.Tick(0.05f);
        int count = 0;
        for (const Contact& c : w.log)
            count += c.receiver == eye;
        // With reach 50 the box's near face sits exactly at the upper bound and is not reported;
        // at 49.9 it is reported once.
        EXPECT_EQ(count, reach < 50.0f ? 1 : 0) << reach;
    }
}

TEST(CollisionManagerTest, DisabledCharacterKeepsItsRay)
{
    World w;
    ContactEntity* me = w.Owner();
    PhysicsCharacter* ch = w.Add(Hexagon(0, 0, 5.0f), me);
    ch->SetDisabled(true);
    ch->forward = true;
    w.Add(Ray(0, 0, 1, 0), me);
    w.Add(Box(3, 0, 10, 10), w.Owner());
    w.Tick(0.05f);
    // Though disabled with forward set, the character does not move and is never self in a
    // contact, while its ray still reports exactly once.
    EXPECT_EQ(ch->GetPosition().x, 0.0f);
    int rays = 0;
    for (const Contact& c : w.log) {
        EXPECT_NE(c.self, ch);
        rays += c.self->GetTypeName() == "PhysicsRayCast";
    }
    EXPECT_EQ(rays, 1);
}

TEST(CollisionManagerTest, StaticsAndRaysAmongThemselvesAreSilent)
{
    World w;
    w.Add(Box(0, 0, 10, 10), w.Owner());
    w.Add(Box(1, 0, 10, 10), w.Owner());
    w.Add(Ray(0, 0, 1, 0), w.Owner());
    w.Add(Ray(0, 0, 0, 1), w.Owner());
    w.Tick(0.05f);
    // No contact pairs two objects of the same type: box with box and ray with ray stay silent.
    for (const Contact& c : w.log)
        EXPECT_NE(c.self->GetTypeName(), c.other->GetTypeName());
    EXPECT_EQ(w.log.size(), 8u); // each ray with each box, both sides
}

TEST(CollisionManagerTest, NoEventManagerReportsNothing)
{
    CollisionManager world;
    ContactEntity owner(nullptr);
    std::unique_ptr<PhysicsCharacter> ch(Hexagon(0, 0, 5));
    std::unique_ptr<PhysicsStaticGeometry> box(Box(1, 0, 10, 10));
    ch->SetOwner(&owner);
    world.AddObject(ch.get());
    world.AddObject(box.get());
    world.Update(0.05f, 1.0f);
    // With no event manager set, the overlap is still resolved and the character is pushed more
    // than 1 unit from the origin.
    EXPECT_GT(ch->GetPosition().Length(), 1.0f); // separated all the same
}

TEST(CollisionManagerTest, RemovedObjectsContactsNeverArrive)
{
    World w;
    ContactEntity* a = w.Owner();
    PhysicsCharacter* ch = w.Add(Hexagon(0, 0, 10.0f), a);
    w.Add(Box(3, 0, 10, 10), w.Owner());
    w.world.Update(0.05f, 0.05f);
    // The player is deleted before the queued contacts are delivered.
    w.objects[0].reset();
    w.events.Update(1.0f);
    w.events.Update(1.0f);
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(w.world.GetObjectCount(), 1u);
    (void)ch;
}

// Objects leave in any order, gone or not by the time the list is read;
// the rest keep their order, and one removed and added again is listed once.
TEST(CollisionManagerTest, RemovalsKeepTheOthersInOrder)
{
    CollisionManager world;
    std::vector<std::unique_ptr<PhysicsCharacter>> bodies;
    for (int i = 0; i < 6; ++i) {
        bodies.emplace_back(Hexagon(100.0f * i, 0, 5));
        world.AddObject(bodies.back().get());
    }
    PhysicsCharacter* second = bodies[1].get();
    PhysicsCharacter* fifth = bodies[4].get();
    bodies[0].reset(); // its destructor removes it
    world.RemoveObject(bodies[2].get());
    world.RemoveObject(fifth);
    EXPECT_EQ(bodies[2]->GetManager(), nullptr);
    world.AddObject(fifth);
    bodies[3].reset();
    // Bodies 0 and 3 left by destruction, 2 by RemoveObject, and 4 was removed and added back at
    // the end. That leaves 1, 5, 4 in that order.
    const std::vector<PhysicsObject*> expected = {second, bodies[5].get(), fifth};
    EXPECT_EQ(world.GetObjects(), expected);
    EXPECT_EQ(world.GetObjectCount(), 3u);
    world.RemoveObject(second);
    world.Update(0.05f, 0.05f);
    // After second is removed and one Update runs, two objects remain.
    EXPECT_EQ(world.GetObjectCount(), 2u);
}

TEST(CollisionManagerTest, WorldDestroyedBeforeItsObjects)
{
    std::unique_ptr<PhysicsCharacter> ch(Hexagon(0, 0, 5));
    {
        CollisionManager world;
        world.AddObject(ch.get());
        EXPECT_EQ(ch->GetManager(), &world);
    }
    // Destroying the manager clears the manager pointer of each object it held.
    EXPECT_EQ(ch->GetManager(), nullptr);
}

TEST(CollisionManagerTest, HashTieKeepsPairsApart)
{
    // The two pairs share a hash, yet the ordering still separates them, so the map keeps both.
    EXPECT_EQ(TypeIdPair::Hash(9, 43), TypeIdPair::Hash(10, 56));
    TypeIdPair order;
    EXPECT_TRUE(order(TypeIdPair(9, 43), TypeIdPair(10, 56)));
    EXPECT_FALSE(order(TypeIdPair(10, 56), TypeIdPair(9, 43)));
    std::map<TypeIdPair, int, TypeIdPair> map;
    map[TypeIdPair(9, 43)] = 1;
    map[TypeIdPair(10, 56)] = 2;
    EXPECT_EQ(map.size(), 2u);
    // The ids of a normal start: only (2, 3) has a negative hash.
    EXPECT_LT(TypeIdPair::Hash(2, 3), 0);
    // This chain, (2, 3) before (1, 3) before (2, 2) before (2, 1), is the order of the map
    // section in NormalStartDump.
    EXPECT_TRUE(order(TypeIdPair(2, 3), TypeIdPair(1, 3)));
    EXPECT_TRUE(order(TypeIdPair(1, 3), TypeIdPair(2, 2)));
    EXPECT_TRUE(order(TypeIdPair(2, 2), TypeIdPair(2, 1)));
}

// A normal start numbers the physics classes first; only a process of its own
// has not numbered anything yet.
TEST(CollisionManagerDeathTest, NormalStartDump)
{
    // The threadsafe style runs the statement in a freshly started copy of the test binary, so
    // type ids are numbered as in a normal start, free of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CollisionManager world;
            std::ostringstream captured;
            std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
            world.Dump();
            std::cout.rdbuf(old);
            std::string out = captured.str();
            // Drop the addresses: "0x... - " at the start of handler lines.
            std::string lines;
            std::istringstream in(out);
            for (std::string line; std::getline(in, line);) {
                const size_t dash = line.find(" - ");
                // Each line is cut after its first " - " when one exists, and the lines are joined
                // with "|" so the whole dump compares as one string. A mismatch shows on stderr,
                // and the exit code carries the result.
                lines += (dash == std::string::npos ? line : line.substr(dash + 3)) + "|";
            }
            const std::string expected =
                "----------map|PhysicsCharacter, PhysicsRayCast 2, 3|"
                "PhysicsStaticGeometry, PhysicsRayCast 1, 3|"
                "PhysicsCharacter, PhysicsCharacter 2, 2|"
                "PhysicsCharacter, PhysicsStaticGeometry 2, 1|----------array|"
                "PhysicsCharacter, PhysicsStaticGeometry|PhysicsCharacter, PhysicsCharacter|"
                "PhysicsCharacter, PhysicsRayCast|PhysicsStaticGeometry, PhysicsRayCast|";
            std::cerr << lines;
            std::exit(lines == expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CollisionManagerTest, LookupsAndDumps)
{
    CollisionManager world;
    // Lookup depends on argument order: (character, ray) has a handler but the reverse does not,
    // and two rays have none. The name lookup follows the same rule.
    EXPECT_NE(world.FindHandler(PhysicsCharacter::StaticTypeId(), PhysicsRayCast::StaticTypeId()),
              nullptr);
    EXPECT_EQ(world.FindHandler(PhysicsRayCast::StaticTypeId(), PhysicsCharacter::StaticTypeId()),
              nullptr);
    EXPECT_EQ(world.FindHandler(PhysicsRayCast::StaticTypeId(), PhysicsRayCast::StaticTypeId()),
              nullptr);
    EXPECT_NE(world.FindHandlerByNames("PhysicsStaticGeometry", "PhysicsRayCast"), nullptr);
    EXPECT_EQ(world.FindHandlerByNames("PhysicsRayCast", "PhysicsStaticGeometry"), nullptr);
    world.SetWorldBounds(100.0f, 50.0f);
    // Bounds of 100 by 50 split along axis 0. Equal bounds of 50 by 50 give axis 1, and the root
    // is left with no children.
    EXPECT_EQ(world.GetTree().GetRoot()->splitAxis, 0);
    world.SetWorldBounds(50.0f, 50.0f);
    EXPECT_EQ(world.GetTree().GetRoot()->splitAxis, 1);
    EXPECT_EQ(world.GetTree().GetRoot()->children[0], nullptr);
    std::unique_ptr<PhysicsCharacter> ch(Hexagon(0, 0, 5));
    world.AddObject(ch.get());
    testing::internal::CaptureStdout();
    world.DumpObjects();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("======================Physics objects========================="), 0u);
    EXPECT_NE(out.find("PhysicsCharacter 0x"), std::string::npos);
}

TEST(CollisionManagerTest, TypedEventsGoToBothOwners)
{
    EventManager events;
    ContactEntity a(nullptr), b(nullptr);
    std::unique_ptr<PhysicsCharacter> ch(Hexagon(0, 0, 5));
    std::unique_ptr<PhysicsRayCast> ray(Ray(-10, 0, 1, 0));
    ch->SetOwner(&a);
    ray->SetOwner(&b);
    CollisionManager world;
    CollisionHandlerBase* h = world.FindHandlerByNames("PhysicsCharacter", "PhysicsRayCast");
    ASSERT_NE(h, nullptr);
    // With an event manager the handler queues two events, one per owner. With none it still
    // reports a collision and prints one line to stdout.
    EXPECT_TRUE(h->Collide(ch.get(), ray.get(), &events, 0.0f));
    EXPECT_EQ(events.GetQueuedCount(), 2u);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(h->Collide(ch.get(), ray.get(), nullptr, 0.0f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CollisionManager:EventManager not set\n");
}
