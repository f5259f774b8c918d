#ifndef TARNHAL_CORE_COLLISIONEVENTS_H
#define TARNHAL_CORE_COLLISIONEVENTS_H

// Contacts reported by the physics world. Only GenericCollisionEvent is ever
// posted, always aimed at the owner entity of self; the typed family exists
// for subscriptions that never fire.

#include "core/BaseEvent.h"
#include "core/TypeId.h"
#include "math/kvector2.h"

class PhysicsObject;
class PhysicsStaticGeometry;
class PhysicsCharacter;
class PhysicsRayCast;

// One contact; the poster fills the fields after construction.
class GenericCollisionEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(GenericCollisionEvent)

    GenericCollisionEvent() : self(nullptr), other(nullptr), normal(), point(), t(0.0f) {}

    PhysicsObject* self;  // the receiver's own object, not owned
    PhysicsObject* other; // the object it met, not owned
    KVector2 normal;
    KVector2 point;
    float t; // the contact value of the collision test
};

// The type name of CollisionEvent<P>, one per physics class.
template <class P>
struct CollisionEventName;
template <>
struct CollisionEventName<PhysicsStaticGeometry>
{
    static constexpr const char* Value = "CollisionEvent<PhysicsStaticGeometry>";
};
template <>
struct CollisionEventName<PhysicsCharacter>
{
    static constexpr const char* Value = "CollisionEvent<PhysicsCharacter>";
};
template <>
struct CollisionEventName<PhysicsRayCast>
{
    static constexpr const char* Value = "CollisionEvent<PhysicsRayCast>";
};

// A contact with an object of physics class P; the same fields as
// GenericCollisionEvent.
template <class P>
class CollisionEvent : public BaseEvent
{
public:
    TARNHAL_TYPE_NAMED(CollisionEventName<P>::Value)

    CollisionEvent() : self(nullptr), other(nullptr), normal(), point(), t(0.0f) {}

    PhysicsObject* self;
    PhysicsObject* other;
    KVector2 normal;
    KVector2 point;
    float t;
};

#endif
