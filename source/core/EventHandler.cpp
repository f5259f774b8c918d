/*
 * Supplies the defaults for handlers that override nothing: accept every event and report no
 * owner, so AddHandler indexes such a handler under no owner.
 */
#include "core/EventHandler.h"

EventHandler::~EventHandler() = default;

bool EventHandler::Invoke(BaseEvent*)
{
    return true;
}

std::string EventHandler::GetEventTypeName() const
{
    return "";
}

bool EventHandler::IsOwnedBy(const Entity*) const
{
    return false;
}

const Entity* EventHandler::GetOwner() const
{
    return nullptr;
}
