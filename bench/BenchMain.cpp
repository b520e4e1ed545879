#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <iomanip>
#include <iostream>
#include <sstream>
#include <vector>

namespace
{
// Prints the usual table, then one summary line per benchmark: "× real time" for the audio
// scenes, milliseconds per call for everything else.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;

            std::ostringstream line;
            const auto counter = run.counters.find ("x_real_time");
            if (counter != run.counters.end())
                line << run.benchmark_name() << ": " << std::fixed << std::setprecision (1) << counter->second.value << "x real time";
            else
                line << run.benchmark_name() << ": " << std::fixed << std::setprecision (3)
                     << run.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier (run.time_unit) << " ms per call";
            summary.push_back (line.str());
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::cout << "\n";
        for (const auto& line : summary)
            std::cout << line << "\n";
    }

private:
    std::vector<std::string> summary;
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
