#include "ReferenceSynth.h"
#include "engine/SawStack.h"
#include "support/EngineTestUtils.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Comparison
{
    double signalEnergy = 0.0, errorEnergy = 0.0;
    float maxAbsError = 0.0f;

    double errorDb() const { return 10.0 * std::log10 (std::max (errorEnergy, 1e-300) / signalEnergy); }
};

// Plays the same MIDI through the engine and the literal model, block by block.
Comparison compareWithReference (LumivoxAudioProcessor& processor, const std::vector<scenes::TimedMessage>& events,
                                 double rate, double seconds, int blockSize)
{
    const juce::int64 seed = 20261217;
    processor.getRandomSource().useFixedSeed (seed);
    processor.prepareToPlay (rate, blockSize);
    const auto p = processor.readParamSnapshot();
    const float gainDb = testutils::getRaw (processor, "output_gain");
    ReferenceSynth reference (rate, seed, p, gainDb);

    Comparison c;
    juce::AudioBuffer<float> engineOut (2, blockSize), referenceOut (2, blockSize);
    const auto total = (juce::int64) (seconds * rate);

    for (juce::int64 start = 0; start < total; start += blockSize)
    {
        const int n = (int) std::min<juce::int64> (blockSize, total - start);
        auto midi = scenes::eventsInBlock (events, start, n);
        juce::AudioBuffer<float> engineBlock (engineOut.getArrayOfWritePointers(), 2, n);
        processor.processBlock (engineBlock, midi);
        reference.processBlock (referenceOut.getWritePointer (0), referenceOut.getWritePointer (1), n, midi, p, gainDb);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float r = referenceOut.getSample (ch, i);
                const float d = engineOut.getSample (ch, i) - r;
                c.signalEnergy += (double) r * r;
                c.errorEnergy += (double) d * d;
                c.maxAbsError = std::max (c.maxAbsError, std::abs (d));
            }
    }
    return c;
}

Comparison compareWorstCase (double seconds)
{
    LumivoxAudioProcessor processor;
    scenes::applyWorstCase (processor);
    const double rate = 48000.0;
    return compareWithReference (processor, scenes::repeatedChord (rate, seconds), rate, seconds, 512);
}

TEST (ReferenceModel, WorstCaseSceneMatchesTheLiteralFormulas)
{
    const auto c = compareWorstCase (4.0);
    EXPECT_GT (c.signalEnergy, 1.0);
    EXPECT_LT (c.errorDb(), -90.0) << "max abs error " << c.maxAbsError;
    std::cout << "[ engine vs literal model: " << c.errorDb() << " dB, max abs error " << c.maxAbsError << " ]\n";
}

TEST (ReferenceModel, ScalarFallbackMatchesTheLiteralFormulasToo)
{
    struct ScalarOnly
    {
        ScalarOnly() { SawStack::allowVectorKernels (false); }
        ~ScalarOnly() { SawStack::allowVectorKernels (true); }
    } scalarOnly;

    const auto c = compareWorstCase (2.0);
    EXPECT_GT (c.signalEnergy, 1.0);
    EXPECT_LT (c.errorDb(), -90.0) << "max abs error " << c.maxAbsError;
}

TEST (ReferenceModel, OtherModesWaveformsAndFiltersMatchToo)
{
    struct Case { const char* name; std::initializer_list<std::pair<const char*, float>> values; };
    const Case cases[] = {
        { "classic defaults", {} },
        { "massive, pitch LFO, bandpass, sub", { { "mode", 1 }, { "lfo_depth", 80 }, { "lfo_waveform", 1 }, { "filter_type", 1 },
                                                 { "filter_cutoff", 2000 }, { "sub_level", 40 }, { "voices", 13 } } },
        { "swarm, sample and hold to filter", { { "mode", 2 }, { "lfo_depth", 100 }, { "lfo_waveform", 3 }, { "lfo_destination", 1 },
                                                { "lfo_rate", 9 }, { "filter_type", 0 }, { "filter_cutoff", 3000 }, { "drift", 60 } } },
        { "square LFO to amp, square wave, tilt down", { { "lfo_depth", 100 }, { "lfo_waveform", 2 }, { "lfo_destination", 3 },
                                                         { "osc_shape", 100 }, { "tilt", -80 }, { "phase", 0 }, { "mix", 0 } } },
    };

    for (const auto& c : cases)
    {
        LumivoxAudioProcessor processor;
        scenes::setAll (processor, c.values);
        const double rate = 44100.0;
        const auto result = compareWithReference (processor, scenes::repeatedChord (rate, 2.0, 5), rate, 2.0, 300);
        EXPECT_GT (result.signalEnergy, 1.0) << c.name;
        EXPECT_LT (result.errorDb(), -90.0) << c.name << ", max abs error " << result.maxAbsError;
    }
}
} // namespace
