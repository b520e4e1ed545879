/*
 * Runs the registered benchmarks through a reporter that adds a summary after the usual table.
 * Given --profile with a scene and a number of seconds, it instead renders just that scene for
 * instruction counting. The reporter collects each iteration run as it arrives and sorts it by
 * whether it carries an x_real_time counter. Once all runs are done, it prints the summary in
 * arrival order.
 */
#include "SceneDrivers.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace
{
// Prints the usual table, then one summary line per benchmark: "× real time" for the audio
// scenes (the worst case also as a multiple of the literal model's speed), milliseconds per
// call for everything else.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            // Error runs and aggregate rows such as means and medians from repetitions are left
            // out, so each summary comes from a plain iteration run.
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;

            const auto counter = run.counters.find ("x_real_time");
            if (counter != run.counters.end())
                realTime[run.benchmark_name()] = counter->second.value;
            else
                msPerCall[run.benchmark_name()] = run.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier (run.time_unit);
            order.push_back (run.benchmark_name());
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::cout << "\n" << std::fixed;
        for (const auto& name : order)
        {
            if (const auto rt = realTime.find (name); rt != realTime.end())
            {
                std::cout << name << ": " << std::setprecision (1) << rt->second << "x real time";
                // Only a name whose counterpart with the -literal-model suffix was also reported
                // gets the ratio: 400x against 50x prints 8.0x the literal model. The positive
                // check keeps a zero rate out of the division.
                if (const auto literal = realTime.find (name + "-literal-model"); literal != realTime.end() && literal->second > 0.0)
                    std::cout << " (" << rt->second / literal->second << "x the literal model)";
                std::cout << "\n";
            }
            else
            {
                std::cout << name << ": " << std::setprecision (3) << msPerCall[name] << " ms per call\n";
            }
        }
    }

private:
    std::vector<std::string> order;
    std::map<std::string, double> realTime, msPerCall;
};

// Renders a number of seconds of one scene and nothing else, for instruction counts under
// valgrind: `valgrind --tool=callgrind --toggle-collect='*renderForProfile*'` then counts only
// the rendering, not the set-up.
[[gnu::noinline]] void renderForProfile (benchscenes::SceneDriver& driver, double seconds)
{
    // Rendering truncates to whole blocks: 10 s at 48000 Hz in 512-sample blocks is 937.5, so 937
    // blocks are rendered.
    const auto blocks = (int) (seconds * benchscenes::sampleRate / benchscenes::blockSize);
    float sum = 0.0f;
    for (int i = 0; i < blocks; ++i)
    {
        driver.renderBlock();
        // Feeding the sum to DoNotOptimize keeps the renders from being dropped as unused work.
        sum += driver.firstSample();
    }
    benchmark::DoNotOptimize (sum);
}

int profile (const juce::String& sceneName, double seconds)
{
    const bool literal = sceneName.endsWith ("-literal-model");
    // dropLastCharacters (14) strips the 14-character -literal-model suffix so that the base scene
    // can be looked up.
    const auto* scene = benchscenes::findScene (literal ? sceneName.dropLastCharacters (14) : sceneName);
    // The negated range test also rejects NaN. A seconds argument that is not a number reads as 0
    // and lands here too.
    if (scene == nullptr || ! (seconds > 0.0 && seconds <= 3600.0))
    {
        std::cerr << "usage: lumivox-bench --profile <scene>[-literal-model] <seconds>\n";
        return 2;
    }

    auto driver = literal ? benchscenes::makeLiteralModelDriver (*scene) : benchscenes::makeEngineDriver (*scene);
    renderForProfile (*driver, seconds);
    std::cout << "rendered " << seconds << " s of " << sceneName << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc == 4 && juce::String (argv[1]) == "--profile")
        return profile (argv[2], juce::String (argv[3]).getDoubleValue());

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
