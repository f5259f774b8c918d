#ifndef TARNHAL_CORE_MEMBEREVENTHANDLER_H
#define TARNHAL_CORE_MEMBEREVENTHANDLER_H

#include <string>

#include "core/EventHandler.h"

// Binds a member function of the entity class T to the event class E. The
// EventManager only invokes it with events whose type name is E::TypeName, so
// the event is an E.
template <class T, class E>
class MemberEventHandler : public EventHandler
{
public:
    typedef bool (T::*Function)(E*);

    // owner is not owned; it must outlive the handler (its listener removes
    // the handler when it is destroyed).
    MemberEventHandler(T* owner, Function function)
        : mFunction(function), mOwner(owner), mEventTypeName(E::TypeName)
    {}

    bool Invoke(BaseEvent* event) override { return (mOwner->*mFunction)(static_cast<E*>(event)); }
    std::string GetEventTypeName() const override { return mEventTypeName; }
    bool IsOwnedBy(const Entity* entity) const override
    {
        // Compared as Entity*, which T derives from first.
        return entity == static_cast<const Entity*>(mOwner);
    }
    const Entity* GetOwner() const override { return static_cast<const Entity*>(mOwner); }

private:
    Function mFunction;
    T* mOwner;
    std::string mEventTypeName;
};

#endif
