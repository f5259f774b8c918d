#ifndef TARNHAL_CORE_TYPEDEVENT_H
#define TARNHAL_CORE_TYPEDEVENT_H

#include <string>

#include "core/BaseEvent.h"
#include "core/TypeId.h"

// The type identity every concrete event class E shares: its name is
// E::TypeName and its id is numbered on first request. E derives from
// TypedEvent<E>.
template <class E>
class TypedEvent : public BaseEvent
{
public:
    std::string GetTypeName() const override { return E::TypeName; }
    int GetTypeId() const override { return RequestTypeId(sTypeId); }

private:
    static inline int sTypeId = 0;
};

#endif
