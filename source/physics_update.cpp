#include "physics.h"

#include <algorithm>
#include <cmath>

#include "physics_grid.h"

// The pass tests exactly the pairs the all-pairs rule would, in the same order,
// with the same outcome; it only leaves out pairs whose outcome is known to be
// "no contact" without touching anything:
//  - pairs of types without a test (a table per type pair instead of a map
//    search per pair, and per-type lists so such pairs are never visited);
//  - character/static pairs whose circles around the current positions lie
//    apart by a margin (convex hulls inside those circles cannot overlap).
//    Before the pairs a grid of the statics finds, for each character, the
//    statics within that distance plus a slack. A body that has moved by a
//    quarter of the slack during the pass strays: its pairs are checked
//    against every partner; the others only against their lists and the strays;
//  - pairs whose test starts with a circle check on the stored circles, which
//    do not change during a pass, when that check fails. For static/ray pairs
//    that check runs once per pass before the pairs, each ray against only
//    the statics a grid walk along it finds.
// Only the four tests of the constructor are narrowed so; a pair whose lookup
// finds a test added later meets every partner. An object listed twice has
// one entry per position; a push moves all of them.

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
    // Static/ray pairs whose circles meet: the partners of a ray or a static
    // are rayHits or staticHits [hitBegin, hitEnd), in ascending order.
    int hitBegin;
    int hitEnd;
    // Character/static pairs near at the start of the pass, likewise in
    // characterNear or staticNear.
    int nearBegin;
    int nearEnd;
    KVector2 start; // position at the start of the pass
    bool stray;     // moved too far for the near lists
    int twin;       // next position of the same object (a ring), or -1
};

struct Partner
{
    CollisionHandlerBase* handler = nullptr;
    bool exchanged = false;
    bool builtIn = false; // one of the constructor's tests
};

// Slack of the character/static circle rejection, so that rounding in the
// hull test never decides a pair the circles rejected.
float Margin(float radii)
{
    return 1.0f + radii * 1e-4f;
}

// True when the circles around the current positions of two bodies come
// within the margin.
bool Near(const Item& a, const Item& b)
{
    const float reach = a.hullRadius + b.hullRadius;
    const float limit = reach + Margin(reach);
    return (a.position - b.position).SquaredLength() <= limit * limit;
}

// Squared distance moved since the start of the pass.
float Moved(const Item& item)
{
    return (item.position - item.start).SquaredLength();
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
    std::vector<int> slotKinds;          // kind of each slot
    std::vector<char> slotListed;        // every partner of the slot comes from a list
    std::vector<Partner> table;          // slot x slot
    unsigned tableVersion = ~0u;         // handler version the table was built for
    std::vector<std::vector<int>> lists; // enabled positions per slot
    std::vector<int> candidates;         // partners of the current object
    KVector2 reference;                  // its position when they were collected
    bool rayPairs = false;               // static/ray partners come from the hit lists
    std::vector<int> rayHits;            // statics per ray
    std::vector<int> staticHits;         // rays per static
    std::vector<int> found;              // scratch of one grid query
    PhysicsGrid rayGrid;                 // stored circles of the statics
    bool nearPairs = false;              // character/static partners come from the near lists
    float slack = 0.0f;                  // of the near lists
    std::vector<int> characterNear;      // statics per character
    std::vector<int> staticNear;         // characters per static
    std::vector<int> strays;             // bodies that strayed, in straying order
    PhysicsGrid nearGrid;                // statics around their current positions
    // (object, position) sorted, to find the objects listed more than once
    std::vector<std::pair<PhysicsObject*, int>> order;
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
    DropRemoved();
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
        item.hitBegin = item.hitEnd = 0;
        item.nearBegin = item.nearEnd = 0;
        item.stray = false;
        item.twin = -1;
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
        item.start = item.position;
        if (item.body)
            item.hullRadius = HullRadius(*item.body);
        auto found = std::find(pass.slotIds.begin(), pass.slotIds.end(), id);
        item.slot = static_cast<int>(found - pass.slotIds.begin());
        if (found == pass.slotIds.end())
            pass.slotIds.push_back(id);
    }
    const size_t slots = pass.slotIds.size();
    if (slots != slotsBefore || pass.table.size() != slots * slots ||
        pass.tableVersion != mHandlerVersion) {
        pass.tableVersion = mHandlerVersion;
        pass.slotKinds.resize(slots);
        for (size_t a = 0; a < slots; ++a) {
            const int id = pass.slotIds[a];
            pass.slotKinds[a] = id == characterId ? KindCharacter
                                : id == staticId  ? KindStatic
                                : id == rayId     ? KindRay
                                                  : KindOther;
        }
        pass.table.assign(slots * slots, Partner());
        for (size_t a = 0; a < slots; ++a) {
            for (size_t b = 0; b < slots; ++b) {
                Partner& partner = pass.table[a * slots + b];
                partner.handler = FindHandler(pass.slotIds[a], pass.slotIds[b]);
                if (!partner.handler) {
                    partner.handler = FindHandler(pass.slotIds[b], pass.slotIds[a]);
                    partner.exchanged = partner.handler != nullptr;
                }
                partner.builtIn =
                    partner.handler != nullptr &&
                    std::find(mBuiltIn, mBuiltIn + 4, partner.handler) != mBuiltIn + 4;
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
    const std::vector<int>* characters = nullptr;
    const std::vector<int>* statics = nullptr;
    const std::vector<int>* rays = nullptr;
    for (size_t s = 0; s < slots; ++s) {
        if (pass.slotKinds[s] == KindCharacter)
            characters = &pass.lists[s];
        else if (pass.slotKinds[s] == KindStatic)
            statics = &pass.lists[s];
        else if (pass.slotKinds[s] == KindRay)
            rays = &pass.lists[s];
    }
    pass.rayPairs = statics && rays;
    if (pass.rayPairs)
        FindRayPairs(*statics, *rays);
    pass.strays.clear();
    pass.nearPairs = statics && characters && FindNearPairs(*characters, *statics);
    pass.slotListed.assign(slots, 1);
    for (size_t a = 0; a < slots; ++a) {
        for (size_t b = 0; b < slots; ++b) {
            if (pass.table[a * slots + b].handler &&
                !Listed(static_cast<int>(a), static_cast<int>(b)))
                pass.slotListed[a] = 0;
        }
    }
    FindTwins();
}

void CollisionManager::FindTwins()
{
    if (!mMaybeTwice)
        return;
    PassState& pass = *mPass;
    bool found = false;
    pass.order.resize(mObjects.size());
    for (size_t k = 0; k < mObjects.size(); ++k)
        pass.order[k] = std::make_pair(mObjects[k], static_cast<int>(k));
    std::sort(pass.order.begin(), pass.order.end());
    for (size_t k = 0; k < pass.order.size();) {
        size_t end = k + 1;
        while (end < pass.order.size() && pass.order[end].first == pass.order[k].first)
            ++end;
        if (end - k > 1) {
            found = true;
            for (size_t m = k; m < end; ++m) {
                const size_t next = m + 1 < end ? m + 1 : k;
                pass.items[pass.order[m].second].twin = pass.order[next].second;
            }
        }
        k = end;
    }
    mMaybeTwice = found;
}

bool CollisionManager::TakeNewPosition(int k)
{
    PassState& pass = *mPass;
    Item& item = pass.items[k];
    if (!item.body)
        return false;
    item.position = item.body->position;
    if (pass.nearPairs)
        Stray(k);
    for (int t = item.twin; t != -1 && t != k; t = pass.items[t].twin) {
        pass.items[t].position = item.position;
        if (pass.nearPairs)
            Stray(t);
    }
    return item.twin != -1;
}

bool CollisionManager::Listed(int slot, int partnerSlot) const
{
    const PassState& pass = *mPass;
    const size_t slots = pass.slotIds.size();
    if (!pass.table[static_cast<size_t>(slot) * slots + static_cast<size_t>(partnerSlot)].builtIn)
        return false;
    const int kind = pass.slotKinds[static_cast<size_t>(slot)];
    const int partnerKind = pass.slotKinds[static_cast<size_t>(partnerSlot)];
    const bool rayPair = (kind == KindRay && partnerKind == KindStatic) ||
                         (kind == KindStatic && partnerKind == KindRay);
    const bool nearPair = (kind == KindCharacter && partnerKind == KindStatic) ||
                          (kind == KindStatic && partnerKind == KindCharacter);
    return (rayPair && pass.rayPairs) || (nearPair && pass.nearPairs);
}

bool CollisionManager::FindNearPairs(const std::vector<int>& characters,
                                     const std::vector<int>& statics)
{
    PassState& pass = *mPass;
    // The slack stays well above the rounding of the distance check.
    float largest = 0.0f;
    float largestStatic = 0.0f;
    for (const std::vector<int>* list : {&characters, &statics}) {
        for (int k : *list) {
            const Item& item = pass.items[k];
            const float x = std::fabs(item.position.x), y = std::fabs(item.position.y);
            const float far = PhysicsGrid::Far;
            // Not-a-number fails every comparison, so it turns the lists off.
            if (!(x <= far && y <= far && item.hullRadius <= far))
                return false;
            largest = std::max(largest, std::max(std::max(x, y), item.hullRadius));
            if (list == &statics)
                largestStatic = std::max(largestStatic, item.hullRadius);
        }
    }
    pass.slack = 16.0f + largest * 1e-5f;
    pass.nearGrid.Clear();
    for (int s : statics) {
        Item& item = pass.items[s];
        item.nearBegin = item.nearEnd = 0;
        BoundingCircle circle;
        circle.centre = item.position;
        circle.radius = item.hullRadius;
        pass.nearGrid.Add(s, circle);
    }
    pass.nearGrid.Build();
    pass.characterNear.clear();
    for (int c : characters) {
        Item& a = pass.items[c];
        pass.found.clear();
        const float reach = a.hullRadius + Margin(a.hullRadius + largestStatic) + pass.slack;
        pass.nearGrid.QueryBox(a.position, reach, pass.found);
        a.nearBegin = static_cast<int>(pass.characterNear.size());
        for (int s : pass.found) {
            Item& b = pass.items[s];
            const float sum = a.hullRadius + b.hullRadius;
            const float limit = sum + Margin(sum) + pass.slack;
            if ((a.position - b.position).SquaredLength() <= limit * limit) {
                pass.characterNear.push_back(s);
                ++b.nearEnd;
            }
        }
        a.nearEnd = static_cast<int>(pass.characterNear.size());
        std::sort(pass.characterNear.begin() + a.nearBegin, pass.characterNear.end());
    }
    int start = 0;
    for (int s : statics) {
        Item& item = pass.items[s];
        const int count = item.nearEnd;
        item.nearBegin = item.nearEnd = start;
        start += count;
    }
    pass.staticNear.resize(pass.characterNear.size());
    for (int c : characters) {
        const Item& a = pass.items[c];
        for (int k = a.nearBegin; k < a.nearEnd; ++k)
            pass.staticNear[pass.items[pass.characterNear[k]].nearEnd++] = c;
    }
    return true;
}

void CollisionManager::FindRayPairs(const std::vector<int>& statics, const std::vector<int>& rays)
{
    PassState& pass = *mPass;
    pass.rayGrid.Clear();
    for (int s : statics) {
        pass.items[s].hitBegin = pass.items[s].hitEnd = 0;
        pass.rayGrid.Add(s, pass.items[s].circle);
    }
    pass.rayGrid.Build();
    // Statics per ray, by the very check the static/ray test starts with.
    pass.rayHits.clear();
    for (int r : rays) {
        Item& ray = pass.items[r];
        ray.hitBegin = static_cast<int>(pass.rayHits.size());
        pass.rayGrid.QueryRay(ray.position, ray.direction, pass.rayHits, true);
        ray.hitEnd = static_cast<int>(pass.rayHits.size());
        for (int k = ray.hitBegin; k < ray.hitEnd; ++k)
            ++pass.items[pass.rayHits[k]].hitEnd;
        std::sort(pass.rayHits.begin() + ray.hitBegin, pass.rayHits.end());
    }
    // Rays per static, the same pairs turned around; rays go in ascending.
    int start = 0;
    for (int s : statics) {
        Item& item = pass.items[s];
        const int count = item.hitEnd;
        item.hitBegin = item.hitEnd = start;
        start += count;
    }
    pass.staticHits.resize(pass.rayHits.size());
    for (int r : rays) {
        const Item& ray = pass.items[r];
        for (int k = ray.hitBegin; k < ray.hitEnd; ++k)
            pass.staticHits[pass.items[pass.rayHits[k]].hitEnd++] = r;
    }
}

void CollisionManager::CollectPartners(int i, int from)
{
    PassState& pass = *mPass;
    const Item& a = pass.items[i];
    const size_t slots = pass.slotIds.size();
    std::vector<int>& out = pass.candidates;
    out.clear();
    pass.reference = a.position;
    int sources = 0;
    for (size_t s = 0; s < slots; ++s) {
        const Partner& partner = pass.table[a.slot * slots + s];
        if (!partner.handler)
            continue;
        const int kind = pass.slotKinds[s];
        const size_t before = out.size();
        const bool listed = Listed(a.slot, static_cast<int>(s));
        if (listed && (kind == KindRay || a.kind == KindRay)) {
            const std::vector<int>& hits = a.kind == KindRay ? pass.rayHits : pass.staticHits;
            auto first = std::lower_bound(hits.begin() + a.hitBegin, hits.begin() + a.hitEnd, from);
            out.insert(out.end(), first, hits.begin() + a.hitEnd);
        } else if (listed && !a.stray) {
            const std::vector<int>& near =
                a.kind == KindCharacter ? pass.characterNear : pass.staticNear;
            const auto begin = near.begin() + a.nearBegin;
            const auto end = near.begin() + a.nearEnd;
            for (auto it = std::lower_bound(begin, end, from); it != end; ++it) {
                if (Near(a, pass.items[*it]))
                    out.push_back(*it);
            }
            // Strays come out of order: count them as a source of their own.
            const size_t listed = out.size();
            for (int k : pass.strays) {
                const Item& b = pass.items[k];
                if (k >= from && b.kind == kind && !std::binary_search(begin, end, k) && Near(a, b))
                    out.push_back(k);
            }
            if (out.size() > listed)
                ++sources;
        } else {
            const std::vector<int>& list = pass.lists[s];
            auto start = std::lower_bound(list.begin(), list.end(), from);
            if (!partner.builtIn) {
                out.insert(out.end(), start, list.end());
            } else if (a.kind == KindCharacter && kind == KindCharacter) {
                for (auto it = start; it != list.end(); ++it) {
                    if (CirclesOverlap(a.circle, pass.items[*it].circle))
                        out.push_back(*it);
                }
            } else if (a.body && kind != a.kind && (kind == KindCharacter || kind == KindStatic)) {
                for (auto it = start; it != list.end(); ++it) {
                    if (Near(a, pass.items[*it]))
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
        if (out.size() > before)
            ++sources;
    }
    if (sources > 1)
        std::sort(out.begin(), out.end());
}

void CollisionManager::Stray(int k)
{
    PassState& pass = *mPass;
    Item& item = pass.items[k];
    if (item.stray || !item.body)
        return;
    const float limit = pass.slack * 0.25f;
    if (Moved(item) < limit * limit)
        return;
    item.stray = true;
    pass.strays.push_back(k);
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
        // Most statics meet nothing: their lists tell so at once.
        const Item& item = pass.items[i];
        if (pass.slotListed[item.slot] && item.hitBegin == item.hitEnd &&
            item.nearBegin == item.nearEnd && pass.strays.empty())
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
            const KVector2 before = b.position;
            TakeNewPosition(i);
            const bool twins = TakeNewPosition(j);
            Serve(a.object, b.object, point, normal, t);
            Serve(b.object, a.object, point, normal, t);
            // Collected against the old position: once it has moved by half
            // the smallest margin, collect the rest again. A partner listed
            // again further on was collected at its old position too.
            if ((a.body && (a.position - pass.reference).SquaredLength() >= 0.25f) ||
                (twins && (b.position.x != before.x || b.position.y != before.y))) {
                CollectPartners(i, j + 1);
                c = static_cast<size_t>(-1);
            }
        }
    }
}
