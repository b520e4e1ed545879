/*
 * Checks the synth engine against a separate reference model that works sample by sample, running
 * both on the same MIDI, parameter snapshot and random seed. SideBySide builds the pair from one
 * set-up function and plays them block by block. It adds up the reference's energy as the signal
 * and the energy of engine minus reference as the error. Scenes without randomness must keep that
 * error 90 dB below the signal. Scenes with drifting or modulated pitch are judged instead by the
 * saws' phases after each block. The last test forces the scalar kernels and restores the vector
 * ones when its scope ends.
 */
#include "ReferenceSynth.h"
#include "engine/SawStack.h"
#include "support/EngineTestUtils.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// The engine and its literal model, played side by side with the same MIDI and the same
// random seed, block by block.
class SideBySide
{
public:
    // The set-up runs before preparation, so the parameters it writes are in force when the
    // processor is prepared and snapshotted. The seed is fixed before prepareToPlay, and the same
    // seed goes to the reference.
    SideBySide (const std::function<void (LumivoxAudioProcessor&)>& setUp, double sampleRate, int samplesPerBlock)
        : rate (sampleRate), blockSize (samplesPerBlock)
    {
        setUp (processor);
        processor.getRandomSource().useFixedSeed (seed);
        processor.prepareToPlay (rate, blockSize);
        // The snapshot is taken once and handed to the reference on every block, so parameters
        // changed during play would reach only the engine.
        params = processor.readParamSnapshot();
        gainDb = testutils::getRaw (processor, "output_gain");
        reference = std::make_unique<ReferenceSynth> (rate, seed, params, gainDb);
    }

    // Plays the events for `seconds`; after each block, `afterBlock` (whether the block held
    // MIDI) can look at both.
    void play (const std::vector<scenes::TimedMessage>& events, double seconds,
               const std::function<void (bool)>& afterBlock = {})
    {
        // Both buffers are allocated once at the full block size and reused; only the first n
        // samples of each are written and compared.
        juce::AudioBuffer<float> engineOut (2, blockSize), referenceOut (2, blockSize);
        // The sample count is truncated: 8 s at 48000 Hz gives 384000 samples, exactly 750 blocks
        // of 512.
        const auto total = (juce::int64) (seconds * rate);

        for (juce::int64 start = 0; start < total; start += blockSize)
        {
            // The last block may be short: 1.5 s at 96000 Hz is 144000 samples, so 140 blocks of
            // 1024 leave a final block of 640.
            const int n = (int) std::min<juce::int64> (blockSize, total - start);
            auto midi = scenes::eventsInBlock (events, start, n);
            // Wraps engineOut's channel pointers with length n, so the processor sees a block of
            // exactly n samples without a new allocation.
            juce::AudioBuffer<float> engineBlock (engineOut.getArrayOfWritePointers(), 2, n);
            processor.processBlock (engineBlock, midi);
            reference->processBlock (referenceOut.getWritePointer (0), referenceOut.getWritePointer (1), n, midi, params, gainDb);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float r = referenceOut.getSample (ch, i);
                    const float d = engineOut.getSample (ch, i) - r;
                    // Sums run in double over both channels and every block. The reference output
                    // counts as the signal, and the engine's deviation from it counts as the
                    // error.
                    signalEnergy += (double) r * r;
                    errorEnergy += (double) d * d;
                }

            // The flag lets callers skip blocks in which notes started or stopped.
            if (afterBlock)
                afterBlock (! midi.isEmpty());
        }
    }

    // The error is floored at 1e-300, so identical output gives a very low finite figure rather
    // than the log of zero. For example, signal 2.0 and error 2e-10 give -100 dB. Callers check
    // that signalEnergy exceeds 1 first, so the ratio never divides by zero.
    double errorDb() const { return 10.0 * std::log10 (std::max (errorEnergy, 1e-300) / signalEnergy); }

    static constexpr juce::int64 seed = 20261217;
    // Public, along with reference and the energies, so tests can read voices, saw phases and
    // totals directly.
    LumivoxAudioProcessor processor;
    std::unique_ptr<ReferenceSynth> reference;
    double signalEnergy = 0.0, errorEnergy = 0.0;

private:
    double rate;
    int blockSize;
    ParamSnapshot params;
    float gainDb = 0.0f;
};

// Returns a set-up closure that holds its own copy of the values. The worst-case scene is applied
// first, so the listed values override it.
std::function<void (LumivoxAudioProcessor&)> settings (Settings values, bool worstCase = false)
{
    return [values, worstCase] (LumivoxAudioProcessor& p)
    {
        if (worstCase)
            scenes::applyWorstCase (p);
        for (const auto& [id, value] : values)
            testutils::setRaw (p, id, value);
    };
}

// A single note-on at sample 0 on channel 1 with no note-off, so the note holds for the whole run.
std::vector<scenes::TimedMessage> heldNote (int note, int velocity)
{
    return { { 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity) } };
}

// Scenes whose sound owes nothing to chance (no drift, no Sample & Hold, no pitch LFO) must
// match the literal formulas sample by sample: a held pitch takes its ratio from powf as the
// formula does, so the phases cannot wander off over seconds.
TEST (ReferenceModel, DeterministicScenesMatchTheLiteralFormulas)
{
    struct Case
    {
        const char* name;
        std::function<void (LumivoxAudioProcessor&)> setUp;
        std::vector<scenes::TimedMessage> events;
        double rate, seconds;
        int blockSize;
    };
    // Every case sets drift to 0 and avoids Sample & Hold and pitch LFO, so nothing random reaches
    // the pitch.
    const Case cases[] = {
        { "one held note 73, 14 saws, full detune, 8 s",
          settings ({ { "voices", 14 }, { "detune", 100 }, { "detune_curve", 76.36f }, { "drift", 0 }, { "phase", 0 } }),
          heldNote (73, 86), 48000.0, 8.0, 512 },
        { "worst case without drift: pan LFO, sub, half square, filter sweeps",
          settings ({ { "drift", 0 } }, true), scenes::repeatedChord (48000.0, 3.0), 48000.0, 3.0, 512 },
        { "classic defaults without drift", settings ({ { "drift", 0 }, { "phase", 0 } }),
          scenes::repeatedChord (44100.0, 2.0, 5), 44100.0, 2.0, 300 },
        { "massive, bandpass, sub, triangle LFO to filter",
          settings ({ { "mode", 1 }, { "drift", 0 }, { "lfo_depth", 80 }, { "lfo_waveform", 1 }, { "lfo_destination", 1 },
                      { "filter_type", 1 }, { "filter_cutoff", 2000 }, { "sub_level", 40 }, { "voices", 13 } }),
          scenes::repeatedChord (44100.0, 2.0, 5), 44100.0, 2.0, 300 },
        { "square LFO to amp, square wave, tilt down, centre saw only",
          settings ({ { "drift", 0 }, { "lfo_depth", 100 }, { "lfo_waveform", 2 }, { "lfo_destination", 3 },
                      { "osc_shape", 100 }, { "tilt", -80 }, { "phase", 0 }, { "mix", 0 } }),
          scenes::repeatedChord (44100.0, 2.0, 5), 44100.0, 2.0, 300 },
        { "swarm, highpass, fast square LFO to pan, 96 kHz",
          settings ({ { "mode", 2 }, { "drift", 0 }, { "lfo_depth", 100 }, { "lfo_waveform", 2 }, { "lfo_destination", 2 },
                      { "lfo_rate", 20 }, { "filter_type", 2 }, { "filter_cutoff", 300 }, { "voices", 19 }, { "width", -100 } }),
          scenes::repeatedChord (96000.0, 1.5, 8), 96000.0, 1.5, 1024 },
    };

    for (const auto& c : cases)
    {
        // A fresh pair per case, so energies and voice state never carry over between cases.
        SideBySide run (c.setUp, c.rate, c.blockSize);
        run.play (c.events, c.seconds);
        // Requires real signal, so a pair of silent outputs cannot pass the -90 dB bound.
        EXPECT_GT (run.signalEnergy, 1.0) << c.name;
        EXPECT_LT (run.errorDb(), -90.0) << c.name;
        std::cout << "[ " << c.name << ": " << run.errorDb() << " dB ]\n";
    }
}

// Where drift or the LFO moves the pitch every sample, the engine may compute it differently,
// within 0.01 cent of the formula's pitch at every sample and without a bias that would add
// up. The saws' phases, compared after every short block with those of the literal model,
// show each saw's mean pitch over the block.
TEST (ReferenceModel, DriftingAndPitchModulatedSawsKeepTheFormulasPitch)
{
    struct Case
    {
        const char* name;
        std::function<void (LumivoxAudioProcessor&)> setUp;
    };
    const Case cases[] = {
        { "worst case: swarm, full drift, random phases, pan LFO", settings ({}, true) },
        { "massive, triangle LFO to pitch, drift", settings ({ { "mode", 1 }, { "lfo_depth", 80 }, { "lfo_waveform", 1 }, { "drift", 70 } }) },
        { "swarm, square LFO to pitch at 20 Hz, full drift",
          settings ({ { "mode", 2 }, { "lfo_depth", 100 }, { "lfo_waveform", 2 }, { "lfo_rate", 20 }, { "drift", 100 }, { "voices", 24 } }) },
        { "classic, sample and hold to pitch, drift",
          settings ({ { "lfo_depth", 100 }, { "lfo_waveform", 3 }, { "lfo_rate", 9 }, { "drift", 40 }, { "voices", 17 } }) },
    };

    const double rate = 48000.0;
    // Converts a small relative frequency error to cents: about 1731.23 cents per unit, so a
    // relative error of 1e-6 is about 0.0017 cent.
    const double centsPerRelativeError = 1200.0 / std::log (2.0);

    for (const auto& c : cases)
    {
        // Blocks of 64 samples at 48 kHz keep a saw below 750 Hz under one cycle per block, which
        // the fractional-advance reading below relies on.
        SideBySide run (c.setUp, rate, 64);
        // Hold each voice's and saw's offset and reference phase from the previous block; both
        // start at zero.
        std::array<std::array<double, Voice::maxSaws>, 8> lastOffset {}, lastReference {};
        double worstCents = 0.0, sumDifference = 0.0, sumAdvance = 0.0;

        // Maps a phase difference into [-0.5, 0.5), so a phase wrap is not read as an error: 0.97
        // becomes -0.03.
        auto wrapHalf = [] (double x) { return x - std::floor (x + 0.5); };

        run.play (scenes::repeatedChord (rate, 3.0), 3.0, [&] (bool blockHadMidi)
        {
            for (int v = 0; v < LumivoxAudioProcessor::numVoices; ++v)
            {
                const auto& voice = run.processor.getVoice (v);
                // A failing ASSERT here returns only from this lambda, so play goes on with later
                // blocks.
                ASSERT_EQ (voice.isActive(), run.reference->isVoiceActive (v)) << c.name;
                for (int k = 0; k < Voice::maxSaws; ++k)
                {
                    const double reference = run.reference->sawPhase (v, k);
                    // The engine's phase minus the reference's. Its change over one block is how
                    // much farther the engine's saw moved in that block.
                    const double offset = voice.sawPhases[(size_t) k] - reference;
                    const double advance = reference - lastReference[(size_t) v][(size_t) k];
                    const double difference = wrapHalf (offset - lastOffset[(size_t) v][(size_t) k]);
                    // The fractional part of the reference's advance counts the block's cycles;
                    // this holds only because a saw makes less than one cycle per block.
                    const double cycles = advance - std::floor (advance); // under one cycle per block here

                    // Skips blocks with MIDI, where notes start or are stolen, as well as idle
                    // voices and saws that did not advance.
                    if (! blockHadMidi && voice.isActive() && cycles > 0.0)
                    {
                        // The relative pitch error of this block. For example, 1e-7 cycles of
                        // extra advance over 0.5 cycles is 2e-7, about 0.00035 cent.
                        worstCents = std::max (worstCents, std::abs (difference / cycles) * centsPerRelativeError);
                        sumDifference += difference;
                        sumAdvance += cycles;
                    }
                    // Updated on every block, skipped ones included, so each difference spans
                    // exactly one block.
                    lastOffset[(size_t) v][(size_t) k] = offset;
                    lastReference[(size_t) v][(size_t) k] = reference;
                }
            }
        });

        // Total phase drift over total cycles gives the mean pitch bias, so small per-block errors
        // that cancel out do not count.
        const double biasCents = sumDifference / sumAdvance * centsPerRelativeError;
        // Requires over 500 measured cycles, so the worst and mean figures rest on enough data.
        EXPECT_GT (sumAdvance, 500.0) << c.name;
        EXPECT_LT (worstCents, 0.01) << c.name;
        EXPECT_LT (std::abs (biasCents), 0.0005) << c.name;
        std::cout << "[ " << c.name << ": worst " << worstCents << " cent, mean " << biasCents << " cent ]\n";
    }
}

// The per-sample fallback is the literal formulas themselves, drift and all.
TEST (ReferenceModel, ScalarFallbackMatchesTheLiteralFormulasEvenWhileDrifting)
{
    // Turns the vector kernels off for this test. The destructor turns them back on at scope exit,
    // even when an assertion returns early.
    struct ScalarOnly
    {
        ScalarOnly() { SawStack::allowVectorKernels (false); }
        ~ScalarOnly() { SawStack::allowVectorKernels (true); }
    } scalarOnly;

    // The worst-case scene keeps its drift, unlike the first test, yet must still meet the same
    // -90 dB bound.
    SideBySide run (settings ({}, true), 48000.0, 512);
    run.play (scenes::repeatedChord (48000.0, 2.0), 2.0);
    EXPECT_GT (run.signalEnergy, 1.0);
    EXPECT_LT (run.errorDb(), -90.0);
}
} // namespace
