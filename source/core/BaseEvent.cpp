/*
 * Out-of-line base members: no target, zero due time and delay, name "BaseEvent", id 0.
 */
#include "core/BaseEvent.h"

BaseEvent::BaseEvent() : mTarget(nullptr), mDue(0.0f), mDelay(0.0f) {}

BaseEvent::~BaseEvent() = default;

std::string BaseEvent::GetTypeName() const
{
    return "BaseEvent";
}

int BaseEvent::GetTypeId() const
{
    return 0;
}
