#include "processor/PluginProcessor.h"
#include "support/Scenes.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Drives the real processor block by block through a looping timeline of MIDI events, the
// way a host does, and reports seconds of audio rendered per second of CPU.
void runScene (benchmark::State& state, const std::function<void (LumivoxAudioProcessor&)>& setUp,
               const std::vector<scenes::TimedMessage>& events, double loopSeconds)
{
    LumivoxAudioProcessor processor;
    setUp (processor);
    processor.getRandomSource().useFixedSeed (1);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto loopLength = (juce::int64) (loopSeconds * sampleRate);
    juce::int64 position = 0;

    auto renderBlock = [&]
    {
        auto midi = scenes::eventsInBlock (events, position % loopLength, blockSize);
        processor.processBlock (buffer, midi);
        position += blockSize;
    };

    for (int i = 0; i < 20; ++i) // past the first attacks, so that every voice sounds
        renderBlock();

    for (auto _ : state)
    {
        renderBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }

    state.counters["x_real_time"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                        benchmark::Counter::kIsRate);
}

void idle (benchmark::State& state)
{
    runScene (state, [] (auto&) {}, {}, 1.0);
}

void oneNote (benchmark::State& state)
{
    runScene (state, [] (auto&) {}, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } }, 1000.0);
}

void classic8x24 (benchmark::State& state)
{
    runScene (state, scenes::applyClassic24, scenes::repeatedChord (sampleRate, 3.0), 3.0);
}

void worstCase (benchmark::State& state)
{
    runScene (state, scenes::applyWorstCase, scenes::repeatedChord (sampleRate, 3.0), 3.0);
}
} // namespace

BENCHMARK (idle)->Name ("idle")->Unit (benchmark::kMicrosecond);
BENCHMARK (oneNote)->Name ("one-note")->Unit (benchmark::kMicrosecond);
BENCHMARK (classic8x24)->Name ("classic-8x24")->Unit (benchmark::kMicrosecond);
BENCHMARK (worstCase)->Name ("worst-case")->Unit (benchmark::kMicrosecond);
