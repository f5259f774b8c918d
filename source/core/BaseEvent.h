#ifndef TARNHAL_CORE_BASEEVENT_H
#define TARNHAL_CORE_BASEEVENT_H

#include <string>

class Entity;

// The base of every event. Events are made with new by their poster and belong
// to the EventManager from the moment they are posted; it deletes them after
// the update that delivers them. Dispatch goes by GetTypeName.
class BaseEvent
{
public:
    BaseEvent();
    virtual ~BaseEvent();

    // The class name of the concrete event; "BaseEvent" for the base.
    virtual std::string GetTypeName() const;
    // The class's type id (core/TypeId.h); 0 for the base.
    virtual int GetTypeId() const;

    // The one entity whose handlers receive this event; null means everyone.
    Entity* GetTarget() const { return mTarget; }
    // Seconds requested at posting; 0 or less means no delay.
    float GetDelay() const { return mDelay; }
    // The manager time (seconds) at which a delayed event becomes deliverable;
    // meaningful only once the EventManager has queued it with a delay.
    float GetDue() const { return mDue; }

private:
    friend class EventManager;

    Entity* mTarget;
    float mDue;
    float mDelay;
};

#endif
