// Random worlds run through the world's pass and through a plain all-pairs
// reference written here: the same contacts in the same order and the same
// positions.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace physics_test;

namespace {

struct Event
{
    int self, other;
    float px, py, t;
};

// The all-pairs rule, straight: every pair i <= j, map lookups, modes.
class Reference
{
public:
    Reference(CollisionManager& handlers, std::vector<PhysicsObject*> objects)
        : mHandlers(handlers), mObjects(std::move(objects))
    {}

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
                Serve(i, j, point, t, best, out);
                Serve(j, i, point, t, best, out);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const int mode = mObjects[i]->GetCollisionMode();
            if ((mode == 1 || mode == 3) && best[i].set && mObjects[i]->GetOwner())
                out.push_back(
                    Event{static_cast<int>(i), best[i].other, best[i].px, best[i].py, best[i].t});
        }
    }

private:
    struct Best
    {
        bool set = false;
        int other = -1;
        float px = 0, py = 0, t = 100000.0f;
    };

    void Serve(size_t self, size_t other, const KVector2& p, float t, std::vector<Best>& best,
               std::vector<Event>& out)
    {
        PhysicsObject* o = mObjects[self];
        if (!o->GetOwner())
            return;
        const int mode = o->GetCollisionMode();
        const KVector2 r = o->GetCollisionRange();
        const bool in = r.x < t && t < r.y;
        if (mode == 0 || (mode == 2 && in)) {
            out.push_back(Event{static_cast<int>(self), static_cast<int>(other), p.x, p.y, t});
        } else if ((mode == 1 || (mode == 3 && in)) && t < best[self].t) {
            best[self] = Best{true, static_cast<int>(other), p.x, p.y, t};
        }
    }

    CollisionManager& mHandlers;
    std::vector<PhysicsObject*> mObjects;
    float mLast = 0.0f;
};

// One random scene built twice with the same draws.
struct Scene
{
    std::vector<std::unique_ptr<PhysicsObject>> objects;
    std::vector<PhysicsObject*> raw;
};

void Build(unsigned seed, const std::vector<std::unique_ptr<Entity>>& owners, Scene& scene)
{
    std::mt19937 rng(seed);
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int count = 40 + pick(40);
    for (int k = 0; k < count; ++k) {
        PhysicsObject* o = nullptr;
        const int kind = pick(10);
        if (kind < 3) {
            PhysicsCharacter* c = new PhysicsCharacter();
            c->GetBody().MakeRegularPolygon(uniform(5, 30), 3 + pick(6));
            c->InitBody();
            c->SetPosition(uniform(-300, 300), uniform(-300, 300));
            c->GetBody().angle = uniform(0, 360);
            c->forward = pick(2);
            c->turnLeft = pick(3) == 0;
            c->SetRunning(pick(2));
            if (pick(4) == 0)
                c->WalkTo(true, KVector2(uniform(-300, 300), uniform(-300, 300)));
            if (pick(8) == 0)
                c->SetStatic(true);
            o = c;
        } else if (kind < 7) {
            PhysicsStaticGeometry* s = new PhysicsStaticGeometry();
            if (pick(3) == 0)
                s->GetBody().MakeRegularPolygon(uniform(5, 60), 3 + pick(8));
            else
                s->GetBody().AddBox(uniform(5, 200), uniform(5, 60));
            s->GetBody().position = KVector2(uniform(-300, 300), uniform(-300, 300));
            s->GetBody().angle = uniform(0, 360);
            s->InitBody();
            o = s;
        } else {
            PhysicsRayCast* r = new PhysicsRayCast();
            r->SetPosition(uniform(-300, 300), uniform(-300, 300));
            const float a = uniform(0, 6.2831853f);
            r->SetDirection(std::cos(a), std::sin(a));
            r->SetCollisionMode(pick(5), uniform(0, 100), uniform(100, 600));
            o = r;
        }
        if (pick(8) == 0)
            o->SetDisabled(true);
        const int owner = pick(static_cast<int>(owners.size()) + 2);
        o->SetOwner(owner < static_cast<int>(owners.size()) ? owners[owner].get() : nullptr);
        scene.objects.emplace_back(o);
        scene.raw.push_back(o);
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
        log->push_back(Event{index(e->self), index(e->other), e->point.x, e->point.y, e->t});
        return true;
    }
    std::vector<Event>* log;
    const std::vector<PhysicsObject*>* objects;
};

} // namespace

TEST(PhysicsEquivalenceTest, PrunedPassMatchesAllPairs)
{
    size_t total = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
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
        Build(seed, ownersA, a);
        Build(seed, ownersB, b);
        CollisionManager world;
        world.SetEventManager(&events);
        for (PhysicsObject* o : a.raw)
            world.AddObject(o);
        CollisionManager lookups;
        Reference reference(lookups, b.raw);
        float now = 0.0f;
        for (int tick = 0; tick < 200; ++tick) {
            const float dt = tick % 50 == 7 ? 0.3f : (tick % 3 == 0 ? 0.01f : 0.02f);
            now += dt;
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
            total += expected.size();
            ASSERT_EQ(worldLog.size(), expected.size()) << "seed " << seed << " tick " << tick;
            for (size_t k = 0; k < expected.size(); ++k) {
                EXPECT_EQ(worldLog[k].self, expected[k].self);
                EXPECT_EQ(worldLog[k].other, expected[k].other);
                EXPECT_EQ(worldLog[k].px, expected[k].px);
                EXPECT_EQ(worldLog[k].t, expected[k].t);
            }
            for (size_t k = 0; k < a.raw.size(); ++k) {
                ASSERT_EQ(a.raw[k]->GetPosition().x, b.raw[k]->GetPosition().x)
                    << "seed " << seed << " tick " << tick << " object " << k;
                ASSERT_EQ(a.raw[k]->GetPosition().y, b.raw[k]->GetPosition().y);
            }
        }
        a.objects.clear();
        for (auto& owner : ownersA)
            static_cast<Recorder*>(owner.get())->DetachListener();
    }
    EXPECT_GT(total, 1000u);
}
