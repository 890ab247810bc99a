// Cost of one particle update step (ageing and moving every particle, plus the parameter reads
// of a running emitter) for growing particle counts.
#include <benchmark/benchmark.h>

#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "params/params.h"
#include "scenes/particles/snow.h"

namespace {

using namespace democore;

void setUpSnow(int count) {
    Params& params = Params::instance();
    params.reset();
    params.setCurrentNamespace("velmora");
    params.addFloat("velmora", "snowparticleaddtime", 0.0f);
    params.addInt("velmora", "snowparticlemaxcount", count);
    params.addRange("velmora", "snowparticlesize", {0.1f, 0.2f});
    params.addRange("velmora", "snowparticleradius", {0.0f, 5.0f});
    params.addRange("velmora", "snowparticlealpha", {0.3f, 0.8f});
    params.addRange("velmora", "snowparticledrift", {-0.01f, 0.01f});
    params.addRange("velmora", "snowparticlefallspeed", {0.01f, 0.03f});
    // Long-lived, so the count stays at the cap while the benchmark runs.
    params.addRange("velmora", "snowparticleenergy", {1.0e6f, 1.0e6f});
    params.addRange("velmora", "snowparticlerotspeed", {-1.0f, 1.0f});
    params.addVector3("velmora", "snowparticlecenter", {0.0f, 6.0f, 0.0f});
    params.addColor3("velmora", "snowparticlecolor", {1.0f, 1.0f, 1.0f});
    SyncRegistry::instance().clearAll();
    SyncRegistry::instance().registerEvent("snow", Event{0, 1000000, "snow"});
    DemoSystem::instance().clock().setTime(10);
}

void SnowUpdateAtCap(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    setUpSnow(count);
    Snow snow;
    snow.update();  // fills to the cap
    for (auto _ : state) {
        snow.update();
        benchmark::DoNotOptimize(snow.particles().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(SnowUpdateAtCap)->Arg(1000)->Arg(10000)->Arg(100000);

// Filling an empty system up to the cap in one step: allocation and the random draws.
void SnowEmitToCap(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    setUpSnow(count);
    for (auto _ : state) {
        Snow snow;
        snow.update();
        benchmark::DoNotOptimize(snow.particles().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(SnowEmitToCap)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
