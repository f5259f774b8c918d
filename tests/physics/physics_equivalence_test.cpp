// Random worlds run through the world's pass and through a plain all-pairs
// reference written here: the same contacts (point, normal, distance) in the
// same order and the same positions, also with objects listed twice and pair
// tests added between ticks.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

using namespace physics_test;

namespace {

// Objects by their first position in the list.
struct Event
{
    int self, other;
    float px, py, nx, ny, t;
};

// The all-pairs rule, straight: every pair i <= j, map lookups, modes.
class Reference
{
public:
    Reference(CollisionManager& handlers, std::vector<PhysicsObject*> objects)
        : mHandlers(handlers), mObjects(std::move(objects))
    {
        for (PhysicsObject* o : mObjects)
            mFirst.push_back(static_cast<int>(std::find(mObjects.begin(), mObjects.end(), o) -
                                              mObjects.begin()));
    }

    void Update(float dt, float now, std::vector<Event>& out)
    {
        float step = 1.0f / 30.0f;
        if (now - mLast > step) {
            if (dt > step)
                step = dt;
            if (step > 0.1f)
                step = 0.1f;
            mLast = now;
            for (PhysicsObject* o : mObjects)
                o->Update(step);
        }
        KVector2 point, normal;
        float t = 0.0f;
        std::vector<Best> best(mObjects.size());
        const size_t n = mObjects.size();
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i; j < n; ++j) {
                PhysicsObject* a = mObjects[i];
                PhysicsObject* b = mObjects[j];
                if (a == b || a->IsDisabled() || b->IsDisabled())
                    continue;
                PhysicsObject* first = a;
                PhysicsObject* second = b;
                CollisionHandlerBase* h =
                    mHandlers.FindHandler(first->GetTypeId(), second->GetTypeId());
                if (!h) {
                    std::swap(first, second);
                    h = mHandlers.FindHandler(first->GetTypeId(), second->GetTypeId());
                }
                if (!h || a->GetOwner() == b->GetOwner())
                    continue;
                if (!h->Test(first, second, point, normal, t, dt))
                    continue;
                Serve(i, j, point, normal, t, best, out);
                Serve(j, i, point, normal, t, best, out);
            }
        }
        // The record belongs to the object: a second listing finds it spent.
        for (size_t i = 0; i < n; ++i) {
            const int mode = mObjects[i]->GetCollisionMode();
            Best& b = best[mFirst[i]];
            if ((mode == 1 || mode == 3) && b.set && mObjects[i]->GetOwner())
                out.push_back(Event{mFirst[i], b.other, b.px, b.py, b.nx, b.ny, b.t});
            b = Best();
        }
    }

private:
    struct Best
    {
        bool set = false;
        int other = -1;
        float px = 0, py = 0, nx = 0, ny = 0, t = 100000.0f;
    };

    void Serve(size_t self, size_t other, const KVector2& p, const KVector2& n, float t,
               std::vector<Best>& best, std::vector<Event>& out)
    {
        PhysicsObject* o = mObjects[self];
        if (!o->GetOwner())
            return;
        const int mode = o->GetCollisionMode();
        const KVector2 r = o->GetCollisionRange();
        const bool in = r.x < t && t < r.y;
        const int s = mFirst[self], x = mFirst[other];
        if (mode == 0 || (mode == 2 && in)) {
            out.push_back(Event{s, x, p.x, p.y, n.x, n.y, t});
        } else if ((mode == 1 || (mode == 3 && in)) && t < best[s].t) {
            best[s] = Best{true, x, p.x, p.y, n.x, n.y, t};
        }
    }

    CollisionManager& mHandlers;
    std::vector<PhysicsObject*> mObjects;
    std::vector<int> mFirst; // first position of each entry's object
    float mLast = 0.0f;
};

// One random scene built twice with the same draws.
struct Scene
{
    std::vector<std::unique_ptr<PhysicsObject>> objects;
    std::vector<PhysicsObject*> raw;
};

// How a random world is drawn. The first layout is the small mixed world; the
// others reach the cases the pass narrows with grids: many statics, walls
// across the whole level, rays from outside it or along an axis, statics that
// move between ticks (with and without a new circle), fast characters pushed
// far within one pass, and coordinates or directions too large or too small
// to narrow.
struct Layout
{
    const char* name;
    unsigned seeds;
    int count;        // objects: count + up to count more
    float half;       // bodies within [-half, half] on both axes
    float rayReach;   // ray origins within [-rayReach, rayReach]
    int staticShare;  // of 10 draws; characters get 3, rays the rest
    float wallChance; // statics that are walls across the level
    float axisChance; // rays along an axis
    bool moveStatics; // statics jump between ticks
    KVector2 offset;  // added to every position
    float tinyChance; // rays with a direction too small to square
    float moveSpeed;  // of the characters; 0 keeps the default
    int twice;        // objects listed a second time, at a random place
};

const Layout Layouts[] = {
    {"mixed", 6, 40, 300.0f, 300.0f, 4, 0.0f, 0.0f, false, KVector2(), 0.0f, 0.0f, 0},
    {"level", 2, 90, 1500.0f, 2500.0f, 6, 0.04f, 0.3f, true, KVector2(), 0.0f, 0.0f, 0},
    {"crowd", 3, 50, 250.0f, 300.0f, 4, 0.05f, 0.1f, false, KVector2(), 0.0f, 40000.0f, 0},
    {"far", 2, 20, 200.0f, 300.0f, 4, 0.1f, 0.2f, true, KVector2(3e7f, -2e7f), 0.1f, 0.0f, 0},
    {"twice", 4, 40, 200.0f, 250.0f, 4, 0.05f, 0.1f, true, KVector2(), 0.0f, 0.0f, 12},
    {"twice crowd", 2, 50, 250.0f, 300.0f, 4, 0.05f, 0.1f, false, KVector2(), 0.0f, 40000.0f, 15},
};

void Build(const Layout& layout, unsigned seed, const std::vector<std::unique_ptr<Entity>>& owners,
           Scene& scene)
{
    std::mt19937 rng(seed);
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const float h = layout.half;
    const KVector2 o = layout.offset;
    const int count = layout.count + pick(layout.count);
    for (int k = 0; k < count; ++k) {
        PhysicsObject* object = nullptr;
        const int kind = pick(10);
        if (kind < 3) {
            PhysicsCharacter* c = new PhysicsCharacter();
            c->GetBody().MakeRegularPolygon(uniform(5, 30), 3 + pick(6));
            c->InitBody();
            c->SetPosition(o.x + uniform(-h, h), o.y + uniform(-h, h));
            c->GetBody().angle = uniform(0, 360);
            c->forward = pick(2);
            c->turnLeft = pick(3) == 0;
            c->SetRunning(pick(2));
            if (pick(4) == 0)
                c->WalkTo(true, KVector2(o.x + uniform(-h, h), o.y + uniform(-h, h)));
            if (pick(8) == 0)
                c->SetStatic(true);
            if (layout.moveSpeed > 0.0f)
                c->SetMoveSpeed(layout.moveSpeed * uniform(0.2f, 1.0f));
            object = c;
        } else if (kind < 3 + layout.staticShare) {
            PhysicsStaticGeometry* s = new PhysicsStaticGeometry();
            if (layout.wallChance > 0.0f && uniform(0, 1) < layout.wallChance)
                s->GetBody().AddBox(uniform(h, 2 * h), uniform(10, 40));
            else if (pick(3) == 0)
                s->GetBody().MakeRegularPolygon(uniform(5, 60), 3 + pick(8));
            else
                s->GetBody().AddBox(uniform(5, 200), uniform(5, 60));
            s->GetBody().position = KVector2(o.x + uniform(-h, h), o.y + uniform(-h, h));
            s->GetBody().angle = uniform(0, 360);
            s->InitBody();
            object = s;
        } else {
            PhysicsRayCast* r = new PhysicsRayCast();
            const float reach = layout.rayReach;
            r->SetPosition(o.x + uniform(-reach, reach), o.y + uniform(-reach, reach));
            const float a = uniform(0, 6.2831853f);
            KVector2 d(std::cos(a), std::sin(a));
            if (layout.axisChance > 0.0f && uniform(0, 1) < layout.axisChance)
                d = pick(2) ? KVector2(pick(2) ? 1.0f : -1.0f, 0.0f)
                            : KVector2(0.0f, pick(2) ? 1.0f : -1.0f);
            if (layout.tinyChance > 0.0f && uniform(0, 1) < layout.tinyChance)
                d = d * 1e-20f;
            r->SetDirection(d.x, d.y);
            r->SetCollisionMode(pick(5), uniform(0, 100), uniform(100, 600));
            object = r;
        }
        if (pick(8) == 0)
            object->SetDisabled(true);
        const int owner = pick(static_cast<int>(owners.size()) + 2);
        object->SetOwner(owner < static_cast<int>(owners.size()) ? owners[owner].get() : nullptr);
        scene.objects.emplace_back(object);
        scene.raw.push_back(object);
    }
    for (int k = 0; k < layout.twice; ++k) {
        PhysicsObject* again = scene.raw[static_cast<size_t>(pick(count))];
        scene.raw.insert(scene.raw.begin() + pick(static_cast<int>(scene.raw.size()) + 1), again);
    }
}

// Pair tests a game could add later, each writing its own contact: two of
// them answer pairs the constructor's tests answer the other way round, one
// moves two immovable bodies apart.
bool RayRay(PhysicsRayCast* a, PhysicsRayCast* b, float, KVector2& point, KVector2& normal,
            float& t)
{
    const KVector2 d = b->GetPosition() - a->GetPosition();
    if (!(d.SquaredLength() < 150.0f * 150.0f))
        return false;
    point = a->GetPosition() + d * 0.5f;
    normal = KVector2(d.y, -d.x);
    t = d.Length();
    return true;
}

bool StaticStatic(PhysicsStaticGeometry* a, PhysicsStaticGeometry* b, float dt, KVector2& point,
                  KVector2& normal, float& t)
{
    if (!CollideBodies(a->GetBody(), b->GetBody(), dt))
        return false;
    point = a->GetPosition();
    normal = KVector2(0.0f, 1.0f);
    t = 3.0f;
    return true;
}

bool RayCharacter(PhysicsRayCast* a, PhysicsCharacter* b, float, KVector2& point, KVector2& normal,
                  float& t)
{
    const KVector2 d = b->GetPosition() - a->GetPosition();
    if (!(d.SquaredLength() < 200.0f * 200.0f))
        return false;
    point = b->GetPosition();
    normal = KVector2(-1.0f, 0.5f);
    t = d.Length() * 0.25f;
    return true;
}

bool StaticCharacter(PhysicsStaticGeometry* a, PhysicsCharacter* b, float, KVector2& point,
                     KVector2& normal, float& t)
{
    const KVector2 d = b->GetPosition() - a->GetPosition();
    if (!(d.SquaredLength() < 120.0f * 120.0f))
        return false;
    point = a->GetPosition();
    normal = d;
    t = 7.0f;
    return true;
}

// Adds the tests above, one every few ticks, to a world before its tick.
void AddLaterTests(int tick, CollisionManager& world)
{
    if (tick == 15)
        world.AddHandler<PhysicsRayCast, PhysicsRayCast>(&RayRay);
    if (tick == 40)
        world.AddHandler<PhysicsStaticGeometry, PhysicsStaticGeometry>(&StaticStatic);
    if (tick == 70)
        world.AddHandler<PhysicsRayCast, PhysicsCharacter>(&RayCharacter);
    if (tick == 100)
        world.AddHandler<PhysicsStaticGeometry, PhysicsCharacter>(&StaticCharacter);
    // Already there: the first test of the pair stays.
    if (tick == 120)
        world.AddHandler<PhysicsRayCast, PhysicsRayCast>(&RayRay);
}

// Between ticks a few statics jump; every other one keeps its old circle, as
// when an owner moves a body without setting it up again.
void MoveStatics(const Layout& layout, unsigned seed, int tick, Scene& scene)
{
    std::mt19937 rng(seed * 1000u + static_cast<unsigned>(tick));
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int n = 0; n < 3; ++n) {
        const size_t k = rng() % scene.raw.size();
        PhysicsStaticGeometry* s = dynamic_cast<PhysicsStaticGeometry*>(scene.raw[k]);
        if (!s)
            continue;
        const float h = layout.half;
        s->GetBody().position =
            KVector2(layout.offset.x + uniform(-h, h), layout.offset.y + uniform(-h, h));
        if (n % 2 == 0)
            s->InitBody();
    }
}

// Contacts in the order the owners' handlers receive them.
struct Recorder : public Entity, public EventListener
{
    Recorder(std::vector<Event>* log, const std::vector<PhysicsObject*>* objects)
        : log(log), objects(objects)
    {}
    bool OnContact(GenericCollisionEvent* e)
    {
        auto index = [this](PhysicsObject* o) {
            return static_cast<int>(std::find(objects->begin(), objects->end(), o) -
                                    objects->begin());
        };
        log->push_back(Event{index(e->self), index(e->other), e->point.x, e->point.y, e->normal.x,
                             e->normal.y, e->t});
        return true;
    }
    std::vector<Event>* log;
    const std::vector<PhysicsObject*>* objects;
};

// Builds a scene for the given owners; called once for the world, once for
// the reference, with the same draws.
typedef std::function<void(const std::vector<std::unique_ptr<Entity>>&, Scene&)> SceneBuilder;
// Changes both scenes alike before a tick.
typedef std::function<void(int tick, Scene&)> SceneChange;
// Adds pair tests to both worlds alike before a tick.
typedef std::function<void(int tick, CollisionManager&)> TestChange;

// Runs a scene through the world and the reference for some ticks, expecting
// the same contacts in the same order and the same positions; returns the
// contacts of the reference, as (self, other) per tick.
std::vector<std::vector<std::pair<int, int>>> Compare(const SceneBuilder& build, int ticks,
                                                      const SceneChange& change,
                                                      const TestChange& tests = TestChange())
{
    std::vector<std::vector<std::pair<int, int>>> contacts;
    std::vector<Event> worldLog;
    Scene a, b;
    std::vector<std::unique_ptr<Entity>> ownersA, ownersB;
    EventManager events;
    for (int k = 0; k < 30; ++k) {
        Recorder* r = new Recorder(&worldLog, &a.raw);
        events.Subscribe(r, &Recorder::OnContact);
        ownersA.emplace_back(r);
        ownersB.emplace_back(new Entity());
    }
    build(ownersA, a);
    build(ownersB, b);
    CollisionManager world;
    world.SetEventManager(&events);
    for (PhysicsObject* o : a.raw)
        world.AddObject(o);
    CollisionManager lookups;
    Reference reference(lookups, b.raw);
    float now = 0.0f;
    for (int tick = 0; tick < ticks; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const float dt = tick % 50 == 7 ? 0.3f : (tick % 3 == 0 ? 0.01f : 0.02f);
        now += dt;
        if (change) {
            change(tick, a);
            change(tick, b);
        }
        if (tests) {
            tests(tick, world);
            tests(tick, lookups);
        }
        worldLog.clear();
        world.Update(dt, now);
        events.Update(now);
        events.Update(now);
        std::vector<Event> expected;
        reference.Update(dt, now, expected);
        // Dispatch goes owner by owner in subscription order, each in
        // posting order.
        std::stable_sort(expected.begin(), expected.end(),
                         [&b, &ownersB](const Event& x, const Event& y) {
                             auto rank = [&](const Event& e) {
                                 Entity* o = b.raw[e.self]->GetOwner();
                                 for (size_t k = 0; k < ownersB.size(); ++k)
                                     if (ownersB[k].get() == o)
                                         return k;
                                 return ownersB.size();
                             };
                             return rank(x) < rank(y);
                         });
        contacts.emplace_back();
        for (const Event& e : expected)
            contacts.back().push_back(std::make_pair(e.self, e.other));
        EXPECT_EQ(worldLog.size(), expected.size());
        if (worldLog.size() != expected.size())
            break;
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(worldLog[k].self, expected[k].self);
            EXPECT_EQ(worldLog[k].other, expected[k].other);
            EXPECT_EQ(worldLog[k].px, expected[k].px);
            EXPECT_EQ(worldLog[k].py, expected[k].py);
            EXPECT_EQ(worldLog[k].nx, expected[k].nx);
            EXPECT_EQ(worldLog[k].ny, expected[k].ny);
            EXPECT_EQ(worldLog[k].t, expected[k].t);
        }
        bool same = true;
        for (size_t k = 0; k < a.raw.size() && same; ++k) {
            same = a.raw[k]->GetPosition().x == b.raw[k]->GetPosition().x &&
                   a.raw[k]->GetPosition().y == b.raw[k]->GetPosition().y;
            EXPECT_TRUE(same) << "object " << k;
        }
        if (!same)
            break;
    }
    a.objects.clear();
    for (auto& owner : ownersA)
        static_cast<Recorder*>(owner.get())->DetachListener();
    return contacts;
}

} // namespace

TEST(PhysicsEquivalenceTest, PrunedPassMatchesAllPairs)
{
    for (const Layout& layout : Layouts) {
        size_t total = 0;
        for (unsigned seed = 1; seed <= layout.seeds; ++seed) {
            SCOPED_TRACE(testing::Message() << layout.name << " seed " << seed);
            SceneChange change;
            if (layout.moveStatics) {
                change = [&layout, seed](int tick, Scene& scene) {
                    if (tick % 5 == 0)
                        MoveStatics(layout, seed, tick, scene);
                };
            }
            // Every other seed also gains pair tests as it runs.
            const auto contacts =
                Compare([&layout, seed](const std::vector<std::unique_ptr<Entity>>& owners,
                                        Scene& scene) { Build(layout, seed, owners, scene); },
                        200, change, seed % 2 == 0 ? TestChange(&AddLaterTests) : TestChange());
            for (const auto& tick : contacts)
                total += tick.size();
            if (HasFailure())
                return;
        }
        EXPECT_GT(total, 1000u) << layout.name;
    }
}

// A character deep in a box is pushed out within one pass onto a second box
// that was far from it when the pass began: the pair must still be tested,
// whether the character's turn comes first or the boxes' turns do.
TEST(PhysicsEquivalenceTest, BodyPushedFarWithinOnePass)
{
    struct Case
    {
        const char* name;
        int order[3]; // positions of character, inner box, outer box
    };
    const Case cases[] = {
        {"character first", {0, 1, 2}},
        {"boxes first", {2, 0, 1}},
        {"character between the boxes", {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto build = [&c](const std::vector<std::unique_ptr<Entity>>& owners, Scene& scene) {
            PhysicsObject* slots[3] = {nullptr, nullptr, nullptr};
            PhysicsCharacter* body = new PhysicsCharacter();
            body->GetBody().MakeRegularPolygon(10.0f, 6);
            body->InitBody();
            body->SetPosition(20.0f, 0.0f);
            body->SetOwner(owners[0].get());
            slots[c.order[0]] = body;
            const float boxes[2][3] = {{0.0f, 100.0f, 100.0f}, {105.0f, 20.0f, 20.0f}};
            for (int k = 0; k < 2; ++k) {
                PhysicsStaticGeometry* box = new PhysicsStaticGeometry();
                box->GetBody().AddBox(boxes[k][1], boxes[k][2]);
                box->GetBody().position = KVector2(boxes[k][0], 0.0f);
                box->InitBody();
                box->SetOwner(owners[1 + k].get());
                slots[c.order[1 + k]] = box;
            }
            for (PhysicsObject* o : slots) {
                scene.objects.emplace_back(o);
                scene.raw.push_back(o);
            }
        };
        const auto contacts = Compare(build, 1, SceneChange());
        ASSERT_EQ(contacts.size(), 1u);
        const int character = c.order[0];
        const int outer = c.order[2];
        // The push reached the outer box.
        EXPECT_NE(
            std::find(contacts[0].begin(), contacts[0].end(), std::make_pair(character, outer)),
            contacts[0].end());
    }
}

// One character listed twice between two boxes: pushed out of the first box
// by one of its entries onto the second, it must meet the second box through
// the other entry too, wherever the entries stand.
TEST(PhysicsEquivalenceTest, ACharacterListedTwiceBetweenTwoBoxes)
{
    // c: the character, a: the box it starts in, b: the box it is pushed onto.
    for (const char* order : {"cbac", "cbca", "cabc", "acbc", "abcc", "ccab"}) {
        SCOPED_TRACE(order);
        auto build = [order](const std::vector<std::unique_ptr<Entity>>& owners, Scene& scene) {
            PhysicsCharacter* body = new PhysicsCharacter();
            body->GetBody().MakeRegularPolygon(10.0f, 6);
            body->InitBody();
            body->SetPosition(20.0f, 0.0f);
            body->SetOwner(owners[0].get());
            scene.objects.emplace_back(body);
            // The second box is far from the character at the start of the
            // pass; the push out of the first carries it onto the second.
            PhysicsStaticGeometry* boxes[2];
            const float at[2][3] = {{0.0f, 100.0f, 100.0f}, {105.0f, 20.0f, 20.0f}};
            for (int k = 0; k < 2; ++k) {
                boxes[k] = new PhysicsStaticGeometry();
                boxes[k]->GetBody().AddBox(at[k][1], at[k][2]);
                boxes[k]->GetBody().position = KVector2(at[k][0], 0.0f);
                boxes[k]->InitBody();
                boxes[k]->SetOwner(owners[1 + k].get());
                scene.objects.emplace_back(boxes[k]);
            }
            for (const char* c = order; *c; ++c)
                scene.raw.push_back(*c == 'c' ? static_cast<PhysicsObject*>(body)
                                              : boxes[*c == 'a' ? 0 : 1]);
        };
        const auto contacts = Compare(build, 3, SceneChange());
        ASSERT_EQ(contacts.size(), 3u);
        // The push reached the second box.
        const int character = static_cast<int>(std::string(order).find('c'));
        const int second = static_cast<int>(std::string(order).find('b'));
        bool met = false;
        for (const auto& tick : contacts)
            met = met || std::find(tick.begin(), tick.end(), std::make_pair(character, second)) !=
                             tick.end();
        EXPECT_TRUE(met);
    }
}
