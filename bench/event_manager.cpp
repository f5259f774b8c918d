// One EventManager::Update per frame: a few hundred handlers over a handful of
// event types, and a few thousand events, some aimed at one entity.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/BaseEvent.h"
#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "core/TypeId.h"

namespace {

constexpr int kTypes = 6;
constexpr const char* kNames[kTypes] = {"BenchEvent0", "BenchEvent1", "BenchEvent2",
                                        "BenchEvent3", "BenchEvent4", "BenchEvent5"};

template <int N>
class BenchEvent : public BaseEvent
{
public:
    TARNHAL_TYPE_NAMED(kNames[N])
    int payload = N;
};

class BenchEntity : public Entity, public EventListener
{
public:
    template <int N>
    bool On(BenchEvent<N>* event)
    {
        sum += event->payload;
        return true;
    }

    void Subscribe(EventManager* manager, int type)
    {
        switch (type) {
        case 0: manager->Subscribe(this, &BenchEntity::On<0>); break;
        case 1: manager->Subscribe(this, &BenchEntity::On<1>); break;
        case 2: manager->Subscribe(this, &BenchEntity::On<2>); break;
        case 3: manager->Subscribe(this, &BenchEntity::On<3>); break;
        case 4: manager->Subscribe(this, &BenchEntity::On<4>); break;
        default: manager->Subscribe(this, &BenchEntity::On<5>); break;
        }
    }

    long sum = 0;
};

BaseEvent* MakeEvent(int type)
{
    switch (type) {
    case 0: return new BenchEvent<0>();
    case 1: return new BenchEvent<1>();
    case 2: return new BenchEvent<2>();
    case 3: return new BenchEvent<3>();
    case 4: return new BenchEvent<4>();
    default: return new BenchEvent<5>();
    }
}

// Arguments: handler count, events per frame. Every tenth event is aimed at
// one entity; the rest go to every handler of their type.
void BM_EventManagerUpdate(benchmark::State& state)
{
    const int handlerCount = static_cast<int>(state.range(0));
    const int eventCount = static_cast<int>(state.range(1));
    EventManager manager;
    std::vector<std::unique_ptr<BenchEntity>> entities;
    for (int i = 0; i < handlerCount; ++i) {
        entities.emplace_back(new BenchEntity());
        entities.back()->Subscribe(&manager, i % kTypes);
    }

    float now = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < eventCount; ++i) {
            if (i % 10 == 0)
                manager.PostTo(MakeEvent(i % kTypes), entities[i % handlerCount].get(), 0.0f);
            else
                manager.Post(MakeEvent(i % kTypes));
        }
        // Delivers the previous frame's events and swaps this frame's in.
        now += 0.016f;
        benchmark::DoNotOptimize(manager.Update(now));
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(eventCount),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EventManagerUpdate)
    ->Args({300, 3000})
    ->Args({100, 1000})
    ->Unit(benchmark::kMicrosecond);

} // namespace
