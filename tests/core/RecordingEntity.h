#ifndef TARNHAL_TESTS_CORE_RECORDINGENTITY_H
#define TARNHAL_TESTS_CORE_RECORDINGENTITY_H

// Test doubles for the event and render tests: two event types of their own
// and an entity that writes down everything it receives or draws.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseEvent.h"
#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "core/TypeId.h"

// Counts live test events so a test can see that the manager freed them.
struct LiveEvents
{
    static int count;
};

class PingEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(PingEvent)
    explicit PingEvent(int tag) : tag(tag) { ++LiveEvents::count; }
    ~PingEvent() override { --LiveEvents::count; }
    int tag;
};

class PongEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(PongEvent)
    explicit PongEvent(int tag) : tag(tag) { ++LiveEvents::count; }
    ~PongEvent() override { --LiveEvents::count; }
    int tag;
};

// Receives Ping and Pong events (when subscribed) and records each delivery
// as "name:Ping3" in a shared log; draws record "name:pre", "name:render" and
// "name:post". A reaction can post a further event or return false.
class RecordingEntity : public Entity, public EventListener
{
public:
    explicit RecordingEntity(std::vector<std::string>* log = nullptr, std::string label = "")
        : mLog(log), mLabel(std::move(label))
    {}

    void SubscribePing(EventManager* manager)
    {
        manager->Subscribe(this, &RecordingEntity::OnPing);
    }
    void SubscribePong(EventManager* manager)
    {
        manager->Subscribe(this, &RecordingEntity::OnPong);
    }

    bool OnPing(PingEvent* event)
    {
        Record("Ping" + std::to_string(event->tag));
        return React(event->tag);
    }
    bool OnPong(PongEvent* event)
    {
        Record("Pong" + std::to_string(event->tag));
        return React(event->tag);
    }

    void PreRender(RenderQueue*) override { Record("pre"); }
    void Render(RenderQueue*) override { Record("render"); }
    void PostRender() override { Record("post"); }

    // Returned by the handlers when they see this tag.
    int failOnTag = -1;
    // Run when the handlers see this tag.
    int actOnTag = -1;
    std::function<void()> onTag;

private:
    void Record(const std::string& what)
    {
        if (mLog)
            mLog->push_back(mLabel + ":" + what);
    }
    // The action may delete this entity: nothing is read after it.
    bool React(int tag)
    {
        const bool result = tag != failOnTag;
        if (tag == actOnTag && onTag)
            onTag();
        return result;
    }

    std::vector<std::string>* mLog;
    std::string mLabel;
};

#endif
