// Loads arbitrary CFO text into the three physics object kinds and runs a few
// ticks of a world with them: no value from the text may crash, hang or read
// outside a list.
//
// Each top-level node is one object: "character", "static" or "ray" by name,
// any other name by its position. Besides the object's own keys a node may
// hold "controls" (bit k sets the character's k-th control flag), "mode"
// (collision mode and window), "owner" (0 to 3; the same owner skips the
// pair), "disabled", "target" and "twice" (listed in the world twice). With
// an odd number of objects, pair tests for two statics and for a ray before
// a character join the world between ticks.
#include "physics.h"
#include "core/CfoDocument.h"
#include "core/Entity.h"
#include "core/EventManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Enough objects for every pair kind; the pass is quadratic in the count.
constexpr int MaxObjects = 48;

void SetControls(PhysicsCharacter& c, int bits)
{
    bool* flags[] = {&c.forward,     &c.back,        &c.turnLeft,     &c.turnRight,
                     &c.strafeLeft,  &c.strafeRight, &c.moveToTarget, &c.turnToPoint,
                     &c.turnToAngle, &c.wander,      &c.directMove};
    for (size_t k = 0; k < sizeof(flags) / sizeof(flags[0]); ++k)
        *flags[k] = (bits >> k) & 1;
    c.SetRunning((bits >> 11) & 1);
}

PhysicsObject* Make(const CfoNode* node, int index)
{
    const std::string name = node->GetName();
    const int kind = name == "character" ? 0 : name == "static" ? 1 : name == "ray" ? 2 : index % 3;
    if (kind == 0) {
        PhysicsCharacter* c = new PhysicsCharacter();
        c->Load(node);
        c->InitBody();
        int controls = 0;
        node->ReadInt("controls", &controls);
        SetControls(*c, controls);
        KVector2 target;
        if (node->ReadVector2("target", &target)) {
            c->WalkTo(c->moveToTarget, target);
            c->MoveTo(c->directMove, target);
            c->SetFacingAngle(c->turnToAngle, target.x);
        }
        (void)c->IsNear(target, target.y);
        (void)c->IsFacing(target, target.x);
        return c;
    }
    if (kind == 1) {
        PhysicsStaticGeometry* s = new PhysicsStaticGeometry();
        s->Load(node);
        KVector2 scale;
        if (node->ReadVector2("scale", &scale))
            s->ScaleHull(scale.x, scale.y);
        s->InitBody();
        return s;
    }
    PhysicsRayCast* r = new PhysicsRayCast();
    r->Load(node);
    return r;
}

bool StaticStatic(PhysicsStaticGeometry* a, PhysicsStaticGeometry* b, float dt, KVector2& point,
                  KVector2& normal, float& t)
{
    point = a->GetPosition();
    normal = b->GetPosition();
    t = 1.0f;
    return CollideBodies(a->GetBody(), b->GetBody(), dt);
}

bool RayCharacter(PhysicsRayCast* a, PhysicsCharacter* b, float, KVector2& point, KVector2& normal,
                  float& t)
{
    point = b->GetPosition();
    normal = a->GetDirection();
    t = (b->GetPosition() - a->GetPosition()).Length();
    return t < 500.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    CfoDocument document;
    if (!document.Parse(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    Entity owners[4];
    EventManager events;
    std::vector<std::unique_ptr<PhysicsObject>> objects;
    {
        CollisionManager world;
        world.SetEventManager(&events);
        int index = 0;
        for (const CfoNode* node = document.FirstChild(); node && index < MaxObjects;
             node = node->NextSibling(), ++index) {
            PhysicsObject* object = Make(node, index);
            objects.emplace_back(object);
            int owner = index;
            node->ReadInt("owner", &owner);
            object->SetOwner(&owners[static_cast<unsigned>(owner) % 4]);
            KVector2 mode;
            int modeNumber = 0;
            if (node->ReadInt("mode", &modeNumber)) {
                node->ReadVector2("window", &mode);
                object->SetCollisionMode(modeNumber, mode.x, mode.y);
            }
            int disabled = 0;
            if (node->ReadInt("disabled", &disabled))
                object->SetDisabled(disabled != 0);
            world.AddObject(object);
            int twice = 0;
            if (node->ReadInt("twice", &twice) && twice != 0)
                world.AddObject(object);
        }
        float now = 0.0f;
        const float steps[] = {1.0f / 30.0f, 0.01f, 0.3f, 1.0f / 30.0f, 0.05f, 1.0f / 30.0f};
        int tick = 0;
        for (float dt : steps) {
            if (++tick == 3 && objects.size() % 2 == 1) {
                world.AddHandler<PhysicsStaticGeometry, PhysicsStaticGeometry>(&StaticStatic);
                world.AddHandler<PhysicsRayCast, PhysicsCharacter>(&RayCharacter);
            }
            now += dt;
            world.Update(dt, now);
            events.Update(now);
        }
        // Half the objects leave while the world lives, the rest with it.
        for (size_t k = 0; k < objects.size(); k += 2)
            objects[k].reset();
        world.Update(0.1f, now + 0.1f);
    }
    objects.clear();
    events.Update(1000.0f);
    return 0;
}
