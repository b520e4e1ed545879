#include "SceneDrivers.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace benchscenes;

// Seconds of audio rendered per second of CPU.
void runScene (benchmark::State& state, SceneDriver& driver)
{
    for (auto _ : state)
    {
        driver.renderBlock();
        benchmark::DoNotOptimize (driver.firstSample());
    }

    state.counters["x_real_time"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                        benchmark::Counter::kIsRate);
}

void registerSceneBenchmarks()
{
    for (const auto& scene : allScenes())
    {
        benchmark::RegisterBenchmark (scene.name, [&scene] (benchmark::State& state)
        {
            runScene (state, *makeEngineDriver (scene));
        })->Unit (benchmark::kMicrosecond);
    }

    // The literal per-sample model on the heaviest scene, right after the engine on it, so
    // that the two are measured on the same machine in the same run.
    const auto& worst = *findScene ("worst-case");
    benchmark::RegisterBenchmark ("worst-case-literal-model", [&worst] (benchmark::State& state)
    {
        runScene (state, *makeLiteralModelDriver (worst));
    })->Unit (benchmark::kMicrosecond);
}

[[maybe_unused]] const bool registered = (registerSceneBenchmarks(), true);
} // namespace
