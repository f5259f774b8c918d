// One simulation step of the rain: 10,000 particles (the default
// "r_particle_rain_size"), and 1,000 and 100,000 for the trend. The goal is
// at most 0.5 ms for 10,000 in a release build (tools/bench).

#include <benchmark/benchmark.h>

#include "core/CfoNode.h"
#include "core/EngineSettings.h"
#include "game/ParticleRain.h"

namespace {

void BM_RainStep(benchmark::State& state)
{
    r_particle_rain_size = static_cast<int>(state.range(0));
    CfoNode node("Scene", "", nullptr);
    ParticleRain rain;
    rain.Load(&node, nullptr);
    float now = 0.0f;
    rain.Update(now); // the first call after a load only notes the time
    for (auto _ : state) {
        // Each call is a whole step: 1/25 s is past the 1/30 s gate.
        now += 0.04f;
        rain.Update(now);
        benchmark::DoNotOptimize(rain.GetParticles().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}

BENCHMARK(BM_RainStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
