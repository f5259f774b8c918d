#include "physics.h"

#include <algorithm>
#include <cmath>

// The pass tests exactly the pairs the all-pairs rule would, in the same order,
// with the same outcome; it only leaves out pairs whose outcome is known to be
// "no contact" without touching anything:
//  - pairs of types without a test (a table per type pair instead of a map
//    search per pair, and per-type lists so such pairs are never visited);
//  - character/static pairs whose circles around the current positions lie
//    apart by a margin (convex hulls inside those circles cannot overlap);
//  - pairs whose test starts with a circle check on the stored circles, which
//    do not change during a pass, when that check fails.

namespace {

enum Kind
{
    KindOther,
    KindCharacter,
    KindStatic,
    KindRay
};

struct Item
{
    PhysicsObject* object;
    Entity* owner;
    RigidBody* body;
    int kind;
    int slot;
    KVector2 position; // current body position (bodies) or ray origin
    float hullRadius;  // farthest hull point from the body origin
    BoundingCircle circle;
    KVector2 direction; // rays
};

struct Partner
{
    CollisionHandlerBase* handler = nullptr;
    bool exchanged = false;
};

// Slack of the character/static circle rejection, so that rounding in the
// hull test never decides a pair the circles rejected.
float Margin(float radii)
{
    return 1.0f + radii * 1e-4f;
}

float HullRadius(const RigidBody& body)
{
    float best = 0.0f;
    for (const KVector2& p : body.hull)
        best = std::max(best, p.SquaredLength());
    return std::sqrt(best);
}

} // namespace

struct CollisionManager::PassState
{
    std::vector<Item> items;
    std::vector<int> slotIds;            // type id of each slot
    std::vector<Partner> table;          // slot x slot
    std::vector<std::vector<int>> lists; // enabled positions per slot
    std::vector<int> candidates;         // partners of the current object
    KVector2 reference;                  // its position when they were collected
};

CollisionManager::PassState* CollisionManager::NewPassState()
{
    return new PassState();
}

void CollisionManager::DeletePassState(PassState* pass)
{
    delete pass;
}

void CollisionManager::Update(float dt, float now)
{
    if (mObjects.empty())
        return;
    float step = 1.0f / 30.0f;
    if (now - mLastUpdateTime > step) {
        if (dt > step)
            step = dt;
        // After a stall one long step would carry bodies through walls.
        if (step > MaxStep)
            step = MaxStep;
        mLastUpdateTime = now;
        for (PhysicsObject* object : mObjects)
            object->Update(step);
    }
    TestPairs(dt);
    PostNearestHits();
}

void CollisionManager::PreparePass()
{
    PassState& pass = *mPass;
    const int characterId = PhysicsCharacter::StaticTypeId();
    const int staticId = PhysicsStaticGeometry::StaticTypeId();
    const int rayId = PhysicsRayCast::StaticTypeId();
    const size_t slotsBefore = pass.slotIds.size();
    pass.items.resize(mObjects.size());
    for (size_t k = 0; k < mObjects.size(); ++k) {
        PhysicsObject* object = mObjects[k];
        Item& item = pass.items[k];
        item.object = object;
        item.owner = object->GetOwner();
        item.body = nullptr;
        item.hullRadius = 0.0f;
        item.circle = object->GetBoundingCircle();
        const int id = object->GetTypeId();
        if (id == characterId) {
            item.kind = KindCharacter;
            item.body = &static_cast<PhysicsCharacter*>(object)->GetBody();
        } else if (id == staticId) {
            item.kind = KindStatic;
            item.body = &static_cast<PhysicsStaticGeometry*>(object)->GetBody();
        } else if (id == rayId) {
            item.kind = KindRay;
            item.direction = static_cast<PhysicsRayCast*>(object)->GetDirection();
        } else {
            item.kind = KindOther;
        }
        item.position = object->GetPosition();
        if (item.body)
            item.hullRadius = HullRadius(*item.body);
        auto found = std::find(pass.slotIds.begin(), pass.slotIds.end(), id);
        item.slot = static_cast<int>(found - pass.slotIds.begin());
        if (found == pass.slotIds.end())
            pass.slotIds.push_back(id);
    }
    const size_t slots = pass.slotIds.size();
    if (slots != slotsBefore || pass.table.size() != slots * slots) {
        pass.table.assign(slots * slots, Partner());
        for (size_t a = 0; a < slots; ++a) {
            for (size_t b = 0; b < slots; ++b) {
                Partner& partner = pass.table[a * slots + b];
                partner.handler = FindHandler(pass.slotIds[a], pass.slotIds[b]);
                if (!partner.handler) {
                    partner.handler = FindHandler(pass.slotIds[b], pass.slotIds[a]);
                    partner.exchanged = partner.handler != nullptr;
                }
            }
        }
    }
    pass.lists.resize(slots);
    for (std::vector<int>& list : pass.lists)
        list.clear();
    for (size_t k = 0; k < mObjects.size(); ++k) {
        if (!mObjects[k]->IsDisabled())
            pass.lists[pass.items[k].slot].push_back(static_cast<int>(k));
    }
}

void CollisionManager::CollectPartners(int i, int from)
{
    PassState& pass = *mPass;
    const Item& a = pass.items[i];
    const size_t slots = pass.slotIds.size();
    pass.candidates.clear();
    pass.reference = a.position;
    int sources = 0;
    for (size_t s = 0; s < slots; ++s) {
        if (!pass.table[a.slot * slots + s].handler)
            continue;
        const std::vector<int>& list = pass.lists[s];
        auto start = std::lower_bound(list.begin(), list.end(), from);
        if (start == list.end())
            continue;
        ++sources;
        const int kind = pass.items[*start].kind;
        std::vector<int>& out = pass.candidates;
        if (a.kind == KindCharacter && kind == KindCharacter) {
            for (auto it = start; it != list.end(); ++it) {
                if (CirclesOverlap(a.circle, pass.items[*it].circle))
                    out.push_back(*it);
            }
        } else if (a.body && kind != a.kind && (kind == KindCharacter || kind == KindStatic)) {
            for (auto it = start; it != list.end(); ++it) {
                const Item& b = pass.items[*it];
                const float reach = a.hullRadius + b.hullRadius;
                const float limit = reach + Margin(reach);
                if ((a.position - b.position).SquaredLength() <= limit * limit)
                    out.push_back(*it);
            }
        } else if (a.kind == KindRay && (kind == KindCharacter || kind == KindStatic)) {
            for (auto it = start; it != list.end(); ++it) {
                if (IntersectRayCircle(pass.items[*it].circle, a.position, a.direction))
                    out.push_back(*it);
            }
        } else if (a.body && kind == KindRay) {
            for (auto it = start; it != list.end(); ++it) {
                const Item& b = pass.items[*it];
                if (IntersectRayCircle(a.circle, b.position, b.direction))
                    out.push_back(*it);
            }
        } else {
            out.insert(out.end(), start, list.end());
        }
    }
    if (sources > 1)
        std::sort(pass.candidates.begin(), pass.candidates.end());
}

void CollisionManager::TestPairs(float dt)
{
    PreparePass();
    PassState& pass = *mPass;
    const size_t slots = pass.slotIds.size();
    KVector2 point, normal;
    float t = 0.0f;
    const int count = static_cast<int>(mObjects.size());
    for (int i = 0; i < count; ++i) {
        if (mObjects[i]->IsDisabled())
            continue;
        CollectPartners(i, i + 1);
        for (size_t c = 0; c < pass.candidates.size(); ++c) {
            const int j = pass.candidates[c];
            Item& a = pass.items[i];
            Item& b = pass.items[j];
            if (a.object == b.object || a.owner == b.owner)
                continue;
            const Partner& partner = pass.table[a.slot * slots + b.slot];
            PhysicsObject* first = a.object;
            PhysicsObject* second = b.object;
            if (partner.exchanged)
                std::swap(first, second);
            if (!partner.handler->Test(first, second, point, normal, t, dt))
                continue;
            if (a.body)
                a.position = a.body->position;
            if (b.body)
                b.position = b.body->position;
            Serve(a.object, b.object, point, normal, t);
            Serve(b.object, a.object, point, normal, t);
            // Collected against the old position: once it has moved by half
            // the smallest margin, collect the rest again.
            if (a.body && (a.position - pass.reference).SquaredLength() >= 0.25f) {
                CollectPartners(i, j + 1);
                c = static_cast<size_t>(-1);
            }
        }
    }
}
