#ifndef TARNHAL_TESTS_PHYSICS_PHYSICSTESTSUPPORT_H
#define TARNHAL_TESTS_PHYSICS_PHYSICSTESTSUPPORT_H

// Shared by the physics tests: CFO text to nodes, ready-made bodies and an
// entity that writes down the contacts it receives.

#include <memory>
#include <string>
#include <vector>

#include "core/CfoDocument.h"
#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "physics.h"

namespace physics_test {

// The first top-level node of the text (which must parse).
inline std::unique_ptr<CfoDocument> Parse(const std::string& text)
{
    std::unique_ptr<CfoDocument> document(new CfoDocument());
    document->Parse(text);
    return document;
}

// A square hull of half-size h around the body origin.
inline void AddSquare(RigidBody& body, float h)
{
    body.AddPoint(-h, -h);
    body.AddPoint(h, -h);
    body.AddPoint(h, h);
    body.AddPoint(-h, h);
}

struct Contact
{
    const Entity* receiver;
    PhysicsObject* self;
    PhysicsObject* other;
    KVector2 normal;
    KVector2 point;
    float t;
};

// Records every GenericCollisionEvent delivered to it in a shared log.
class ContactEntity : public Entity, public EventListener
{
public:
    explicit ContactEntity(std::vector<Contact>* log) : mLog(log) {}

    void Listen(EventManager* manager) { manager->Subscribe(this, &ContactEntity::OnContact); }
    bool OnContact(GenericCollisionEvent* event)
    {
        mLog->push_back(
            Contact{this, event->self, event->other, event->normal, event->point, event->t});
        // A handler reads its objects: a freed one shows up under the sanitizer.
        if (event->self)
            (void)event->self->GetTypeName();
        if (event->other)
            (void)event->other->GetTypeName();
        return true;
    }

private:
    std::vector<Contact>* mLog;
};

} // namespace physics_test

#endif
