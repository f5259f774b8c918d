/*
 * Tests EventManager delivery through RecordingEntity, a listener that logs "receiver:event" into
 * a shared vector and can run a closure on one tag or fail on another. Plain posts wait for an
 * Update to swap them in and are delivered by the Update after that. Delayed posts are released by
 * time, handlers run one after another in subscription order, a false result stops the tick, and a
 * destroyed listener takes its handlers and its targeted events with it. LiveEvents::count
 * confirms that no event is left alive.
 */
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "RecordingEntity.h"
#include "core/EventManager.h"

namespace {

// Tick n runs at kTimes[n - 1] seconds.
const float kTimes[] = {10.0f, 10.25f, 10.5f, 10.75f, 11.0f, 11.25f};
const int kTicks = 6;

// One row of the timing table: when and how a single Ping is posted, to whom, and the ticks at
// which each receiver logs it.
struct TimingCase
{
    const char* what;
    int tick;         // posted after this tick (0: before the first) ...
    bool fromHandler; // ... or by a handler while this tick delivers
    float delay;
    char target;                       // 'A', 'B', 'K' (takes no pings) or 0 for everyone
    std::vector<std::string> expected; // "receiver:event@tick"
};

// The rules the rows rely on: a post made between ticks n and n+1 is delivered in tick n+2, and a
// post made by a handler during tick n is delivered in tick n+1. A delayed post falls due at the
// time of the last tick plus the delay, and the first tick at or past that time delivers it, even
// when that is sooner than an undelayed post would arrive: 0.1 after 10.0 is due at 10.1 and lands
// in tick 2 at 10.25. A negative delay acts as none.
const TimingCase kTimingCases[] = {
    {"start-up post waits until tick 2", 0, false, 0.0f, 0, {"A:Ping1@2", "B:Ping1@2"}},
    {"post between ticks 2 and 3 arrives in tick 4", 2, false, 0.0f, 0, {"A:Ping1@4", "B:Ping1@4"}},
    {"post from a handler arrives in the next tick", 2, true, 0.0f, 0, {"A:Ping1@3", "B:Ping1@3"}},
    {"negative delay means no delay", 1, false, -1.0f, 0, {"A:Ping1@3", "B:Ping1@3"}},
    {"delay 0.5 at 10.0 arrives in the tick at 10.5",
     1,
     false,
     0.5f,
     0,
     {"A:Ping1@3", "B:Ping1@3"}},
    {"delay 0.75 at 10.0 arrives in the tick at 10.75",
     1,
     false,
     0.75f,
     0,
     {"A:Ping1@4", "B:Ping1@4"}},
    {"a due delayed event joins the very next tick", 1, false, 0.1f, 0, {"A:Ping1@2", "B:Ping1@2"}},
    {"delay from a handler counts from that tick", 2, true, 0.5f, 0, {"A:Ping1@4", "B:Ping1@4"}},
    {"target gets it alone", 0, false, 0.0f, 'A', {"A:Ping1@2"}},
    {"target from a handler", 2, true, 0.0f, 'B', {"B:Ping1@3"}},
    {"delayed with target", 1, false, 0.5f, 'B', {"B:Ping1@3"}},
    {"target without a handler for the type drops it unseen", 0, false, 0.0f, 'K', {}},
};

TEST(EventManagerTest, DeliveryTimingTable)
{
    for (const TimingCase& c : kTimingCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        EventManager manager;
        RecordingEntity a(&log, "A"), b(&log, "B"), kicker(&log, "K");
        a.SubscribePing(&manager);
        b.SubscribePing(&manager);
        kicker.SubscribePong(&manager);
        std::map<char, Entity*> targets = {{0, nullptr}, {'A', &a}, {'B', &b}, {'K', &kicker}};
        // Row target 0 maps to nullptr, which reaches every Ping handler.
        Entity* target = targets[c.target];

        // The kick is posted so that it is delivered in tick c.tick, where
        // the kicker's handler posts the ping.
        kicker.actOnTag = 99;
        kicker.onTag = [&] { kicker.PostTo(new PingEvent(1), target, c.delay); };

        std::vector<std::string> delivered;
        for (int tick = 0; tick <= kTicks; ++tick) {
            if (tick > 0) {
                log.clear();
                ASSERT_TRUE(manager.Update(kTimes[tick - 1]));
                // Only entries naming a Ping are kept, each stamped with the number of the tick
                // that delivered it.
                for (const std::string& entry : log)
                    if (entry.find("Ping") != std::string::npos)
                        delivered.push_back(entry + "@" + std::to_string(tick));
            }
            // Two ticks early, because a post made after tick n is delivered in tick n+2; for
            // c.tick 2 the kick goes in before the first Update.
            if (c.fromHandler && tick == c.tick - 2)
                manager.Post(new PongEvent(99));
            if (!c.fromHandler && tick == c.tick)
                a.PostTo(new PingEvent(1), target, c.delay);
        }
        EXPECT_EQ(c.expected, delivered);
        // Six ticks cover every row's latest delivery, so nothing stays queued or alive.
        EXPECT_EQ(0u, manager.GetQueuedCount());
        EXPECT_EQ(0, LiveEvents::count);
    }
}

// Within a tick, each handler gets all its matching events in posting order before the next
// handler runs: A's Ping handler takes 1 and 3, then A's Pong handler takes 2, then B's Ping
// handler takes 1 and 3.
TEST(EventManagerTest, DispatchIsHandlerMajorInPostingOrder)
{
    std::vector<std::string> log;
    EventManager manager;
    RecordingEntity a(&log, "A"), b(&log, "B");
    a.SubscribePing(&manager);
    a.SubscribePong(&manager);
    b.SubscribePing(&manager);
    // A handler posting its own type sees that event only in the next tick.
    a.actOnTag = 1;
    a.onTag = [&] { a.Post(new PingEvent(5)); };

    manager.Post(new PingEvent(1));
    manager.Post(new PongEvent(2));
    manager.Post(new PingEvent(3));
    ASSERT_TRUE(manager.Update(1.0f)); // swaps them in
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(manager.Update(2.0f));
    EXPECT_EQ((std::vector<std::string>{"A:Ping1", "A:Ping3", "A:Pong2", "B:Ping1", "B:Ping3"}),
              log);

    log.clear();
    ASSERT_TRUE(manager.Update(3.0f));
    // B gets Ping5 too, even though B's handler ran after the post.
    EXPECT_EQ((std::vector<std::string>{"A:Ping5", "B:Ping5"}), log);
}

TEST(EventManagerTest, DueDelayedEventsJoinTheEndOfTheTickInTheirOrder)
{
    std::vector<std::string> log;
    EventManager manager;
    RecordingEntity a(&log, "A");
    a.SubscribePing(&manager);
    // The first Update sets the clock to 1.0, so the delays count from there: Ping1 is due at 1.5,
    // Ping2 at 3.0 and Ping3 at 1.25.
    ASSERT_TRUE(manager.Update(1.0f));
    manager.Post(new PingEvent(1), 0.5f);
    manager.Post(new PingEvent(2), 2.0f);
    manager.Post(new PingEvent(3), 0.25f);
    // Ping4 has no delay, so it takes the usual two ticks and arrives at 3.0.
    manager.Post(new PingEvent(4));

    // Both events due by 2.0 arrive together, in the order they were posted.
    ASSERT_TRUE(manager.Update(2.0f));
    EXPECT_EQ((std::vector<std::string>{"A:Ping1", "A:Ping3"}), log);
    // Due exactly now: released behind the events swapped in by the last tick.
    log.clear();
    ASSERT_TRUE(manager.Update(3.0f));
    EXPECT_EQ((std::vector<std::string>{"A:Ping4", "A:Ping2"}), log);
    EXPECT_EQ(0, LiveEvents::count);
}

TEST(EventManagerTest, TargetReachesEveryHandlerOfThatEntityOnly)
{
    std::vector<std::string> log;
    EventManager manager;
    RecordingEntity a(&log, "A"), b(&log, "B");
    b.SubscribePing(&manager);
    a.SubscribePing(&manager);
    a.SubscribePing(&manager);
    manager.PostTo(new PingEvent(1), &a, 0.0f);
    manager.PostTo(new PingEvent(2), &b, 0.0f);
    ASSERT_TRUE(manager.Update(1.0f));
    ASSERT_TRUE(manager.Update(2.0f));
    // Handlers run in subscription order: B subscribed first, and each of A's two Ping
    // subscriptions gets Ping1 while neither sees Ping2.
    EXPECT_EQ((std::vector<std::string>{"B:Ping2", "A:Ping1", "A:Ping1"}), log);
    EXPECT_EQ(0, LiveEvents::count);
}

TEST(EventManagerTest, FalseResultStopsTheTick)
{
    std::vector<std::string> log;
    EventManager manager;
    RecordingEntity a(&log, "A"), b(&log, "B");
    a.SubscribePing(&manager);
    b.SubscribePing(&manager);
    // A handles Ping1 by posting Ping7 and returns false on Ping2.
    a.failOnTag = 2;
    a.actOnTag = 1;
    a.onTag = [&] { a.Post(new PingEvent(7)); };

    manager.Post(new PingEvent(1));
    manager.Post(new PingEvent(2));
    manager.Post(new PingEvent(3));
    ASSERT_TRUE(manager.Update(1.0f));
    EXPECT_FALSE(manager.Update(2.0f));
    // B never saw this tick, A stopped at the failing event; nothing was freed
    // and the event posted meanwhile was not swapped in.
    EXPECT_EQ((std::vector<std::string>{"A:Ping1", "A:Ping2"}), log);
    // Ping1 to Ping3 remain in the swapped-in list and Ping7 waits in the next one: 4 queued, 4
    // alive.
    EXPECT_EQ(4u, manager.GetQueuedCount());
    EXPECT_EQ(4, LiveEvents::count);
}

TEST(EventManagerTest, DestroyedListenerTakesItsHandlersAndTargetedEvents)
{
    std::vector<std::string> log;
    EventManager manager;
    RecordingEntity other(&log, "O");
    other.SubscribePing(&manager);

    // Raw storage with placement new lets the second entity sit at exactly the first one's
    // address.
    alignas(RecordingEntity) unsigned char storage[sizeof(RecordingEntity)];
    RecordingEntity* first = new (storage) RecordingEntity(&log, "first");
    first->SubscribePing(&manager);
    first->SubscribePong(&manager);
    ASSERT_EQ(3u, manager.GetHandlerCount());
    manager.PostTo(new PingEvent(1), first, 0.0f);
    manager.PostTo(new PingEvent(2), first, 0.5f);
    manager.Post(new PingEvent(3));
    // The destructor removes both of its handlers and both events addressed to it, the delayed one
    // too, so only the broadcast Ping3 stays queued.
    first->~RecordingEntity();
    EXPECT_EQ(1u, manager.GetHandlerCount());
    EXPECT_EQ(1u, manager.GetQueuedCount());

    // A new entity at the same address must not inherit the old one's mail.
    RecordingEntity* second = new (storage) RecordingEntity(&log, "second");
    second->SubscribePing(&manager);
    // Ticks at 1, 2 and 3 run past the time the old delayed Ping2 would have fallen due, and
    // second receives only the broadcast.
    for (float time = 1.0f; time < 4.0f; time += 1.0f)
        ASSERT_TRUE(manager.Update(time));
    EXPECT_EQ((std::vector<std::string>{"O:Ping3", "second:Ping3"}), log);
    second->~RecordingEntity();
    EXPECT_EQ(0, LiveEvents::count);
}

TEST(EventManagerTest, EntityDeletedDuringDispatchGetsNothingMore)
{
    std::vector<std::string> log;
    EventManager manager;
    RecordingEntity* killer = new RecordingEntity(&log, "K");
    RecordingEntity* victim = new RecordingEntity(&log, "V");
    killer->SubscribePing(&manager);
    victim->SubscribePing(&manager);
    victim->SubscribePong(&manager);
    // The killer first deletes the victim, then itself, while delivering.
    // The closure lives in the killer: it touches nothing after the delete.
    killer->actOnTag = 1;
    // On tag 1 the closure deletes the victim and rearms for tag 2; on tag 2 it nulls the captured
    // killer pointer and then deletes through a local copy.
    killer->onTag = [&victim, &killer] {
        if (victim) {
            delete victim;
            victim = nullptr;
            killer->actOnTag = 2;
            return;
        }
        RecordingEntity* self = killer;
        killer = nullptr;
        delete self;
    };
    manager.Post(new PingEvent(1));
    manager.Post(new PingEvent(2));
    manager.Post(new PingEvent(3));
    manager.PostTo(new PongEvent(4), victim, 0.0f);
    ASSERT_TRUE(manager.Update(1.0f));
    ASSERT_TRUE(manager.Update(2.0f));
    // The killer's handler takes Ping1 and Ping2 before the victim's handler would run. Once the
    // killer has deleted itself, Ping3 reaches no one, the Pong addressed to the victim is
    // dropped, and every event is still freed.
    EXPECT_EQ((std::vector<std::string>{"K:Ping1", "K:Ping2"}), log);
    EXPECT_EQ(0u, manager.GetHandlerCount());
    EXPECT_EQ(0, LiveEvents::count);
}

TEST(EventManagerTest, DiscardByTestReachesEveryQueueAndIsSafeWhileDelivering)
{
    std::vector<std::string> log;
    EventManager manager;
    RecordingEntity a(&log, "A");
    a.SubscribePing(&manager);
    // The cast to PingEvent holds because only Pings are posted in this test.
    auto odd = [](const BaseEvent* event) {
        return static_cast<const PingEvent*>(event)->tag % 2 == 1;
    };
    // During delivery of Ping2, the odd events of every list go: the current
    // Ping3, the next Ping5 and the delayed Ping7.
    a.actOnTag = 2;
    a.onTag = [&manager, &odd] { manager.DiscardEventsIf(odd); };
    manager.Post(new PingEvent(2));
    manager.Post(new PingEvent(3));
    ASSERT_TRUE(manager.Update(1.0f));
    manager.Post(new PingEvent(5));
    manager.Post(new PingEvent(6));
    manager.Post(new PingEvent(7), 0.5f);
    ASSERT_TRUE(manager.Update(2.0f));
    ASSERT_TRUE(manager.Update(3.0f));
    ASSERT_TRUE(manager.Update(4.0f));
    // Only Ping2 and Ping6 get through; the three later ticks deliver everything that survived the
    // discard.
    EXPECT_EQ((std::vector<std::string>{"A:Ping2", "A:Ping6"}), log);
    EXPECT_EQ(0u, manager.GetQueuedCount());
    EXPECT_EQ(0, LiveEvents::count);
    // A null test is accepted once the queues are empty.
    manager.DiscardEventsIf(nullptr);
    a.DetachListener();
}

TEST(EventManagerTest, ManagerFreesWhatIsStillQueued)
{
    RecordingEntity a;
    {
        EventManager manager;
        a.SubscribePing(&manager);
        manager.Post(new PingEvent(1));
        // When the manager is destroyed, Ping1 is in the swapped-in list, Ping2 is still delayed
        // and Ping3 has just been posted; the zero count shows the destructor frees all three.
        manager.Post(new PingEvent(2), 5.0f);
        ASSERT_TRUE(manager.Update(1.0f));
        manager.Post(new PingEvent(3));
        // The entity outlives the manager: it lets go of it first.
        a.DetachListener();
    }
    EXPECT_EQ(0, LiveEvents::count);
}

TEST(EventManagerTest, UnattachedListenerDropsWhatItPosts)
{
    RecordingEntity loner;
    EXPECT_EQ(nullptr, loner.GetEventManager());
    // With no manager attached, both posts free their events right away, so none stays alive.
    loner.Post(new PingEvent(1));
    loner.PostTo(new PingEvent(2), &loner);
    EXPECT_EQ(0, LiveEvents::count);
}

TEST(EventManagerTest, AttachAndCopy)
{
    EventManager manager;
    RecordingEntity a;
    // AttachListener returns the listener it attached, seen through its EventListener base.
    EXPECT_EQ(static_cast<EventListener*>(&a), manager.AttachListener(&a));
    EXPECT_EQ(&manager, a.GetEventManager());
    EXPECT_EQ(static_cast<Entity*>(&a), a.GetOwner());
    // A null listener gives back null.
    EXPECT_EQ(nullptr, manager.AttachListener<RecordingEntity>(nullptr));

    a.SubscribePing(&manager);
    {
        // A copy (a factory prototype) must not unsubscribe the original.
        RecordingEntity copy(a);
        EXPECT_EQ(nullptr, copy.GetEventManager());
    }
    // The copy started unattached, so destroying it leaves the original's one handler in place.
    EXPECT_EQ(1u, manager.GetHandlerCount());
}

TEST(EventHandlerTest, BaseAndMemberHandlers)
{
    EventHandler base;
    PingEvent ping(1);
    // The base handler accepts any event and returns true, and it has no type name and no owner.
    EXPECT_TRUE(base.Invoke(&ping));
    EXPECT_EQ("", base.GetEventTypeName());
    EXPECT_FALSE(base.IsOwnedBy(nullptr));

    RecordingEntity a, b;
    a.failOnTag = 1;
    MemberEventHandler<RecordingEntity, PingEvent> handler(&a, &RecordingEntity::OnPing);
    EXPECT_EQ("PingEvent", handler.GetEventTypeName());
    EXPECT_TRUE(handler.IsOwnedBy(&a));
    EXPECT_FALSE(handler.IsOwnedBy(&b));
    // The member handler passes on OnPing's result; a fails on tag 1, so Invoke returns false.
    EXPECT_FALSE(handler.Invoke(&ping));
}

} // namespace
