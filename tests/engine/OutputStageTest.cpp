/*
 * Renders a three-note chord twice from identically seeded processors, altering one run before or
 * during playback. The gain tests compare per-sample ratios, the tilt threshold test compares
 * exact samples, and the tilt effect test compares total energy. Stereo appends each run's blocks
 * end to end, so sample indices line up between runs.
 */
#include "support/EngineTestUtils.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace testutils;

// Two processors with the same seed play the same chord; `change` alters the second one
// before the block with the given index. Returns both outputs.
std::pair<Stereo, Stereo> playTwin (double rate, int blocks, int blockSize, int changeAt,
                                    const std::function<void (LumivoxAudioProcessor&)>& before,
                                    const std::function<void (LumivoxAudioProcessor&)>& change)
{
    Stereo outputs[2];
    for (int which = 0; which < 2; ++which)
    {
        LumivoxAudioProcessor p;
        setRaw (p, "amp_attack", 0.001f);
        setRaw (p, "amp_sustain", 100.0f);
        // Both runs use the same fixed attack, sustain, drift and random seed, so any difference
        // comes from the change.
        setRaw (p, "drift", 0.0f);
        if (before)
            before (p);
        // A negative changeAt applies the change before prepareToPlay rather than at a block.
        if (which == 1 && changeAt < 0)
            change (p);
        p.getRandomSource().useFixedSeed (7);
        p.prepareToPlay (rate, blockSize);

        for (int b = 0; b < blocks; ++b)
        {
            if (which == 1 && b == changeAt)
                change (p);
            juce::MidiBuffer midi;
            // The chord starts at sample 0 of the first block only, and later blocks get an empty
            // MIDI buffer.
            if (b == 0)
                for (int note : { 48, 55, 64 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            juce::AudioBuffer<float> buffer (2, blockSize);
            p.processBlock (buffer, midi);
            outputs[which].append (buffer);
        }
    }
    return { outputs[0], outputs[1] };
}

TEST (OutputStage, GainStepRampsLinearlyOver30Milliseconds)
{
    const int blockSize = 441;
    const auto [plain, stepped] = playTwin (44100.0, 12, blockSize, 4, {}, [] (auto& p) { setRaw (p, "output_gain", -12.0f); });

    // Going from -6 dB to -12 dB, the ratio between the two runs heads to about 0.501.
    const float target = juce::Decibels::decibelsToGain (-12.0f) / juce::Decibels::decibelsToGain (-6.0f);
    const size_t start = 4 * blockSize;
    int checked = 0;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        // Samples near zero are skipped because their ratio would magnify rounding.
        if (std::abs (plain.left[i]) < 1e-3f)
            continue;
        // 1323 samples is 30 ms at 44100 Hz. The first sample of block 4 has progress 1/1323, and
        // the ratio reaches the target 1323 samples later.
        const double progress = i < start ? 0.0 : std::min (1.0, (double) (i - start + 1) / 1323.0);
        const double expected = 1.0 + (target - 1.0) * progress;
        ASSERT_NEAR (stepped.left[i] / plain.left[i], expected, 1e-3) << "sample " << i;
        ++checked;
    }
    // The count guards against a run so quiet that almost nothing is compared.
    EXPECT_GT (checked, 2000);
}

TEST (OutputStage, PreparationStartsAtTheCurrentGainWithoutARamp)
{
    const auto [plain, quieter] = playTwin (48000.0, 3, 512, -1, {}, [] (auto& p) { setRaw (p, "output_gain", -18.0f); });
    // -18 dB against the -6 dB the gain test starts from is a ratio of -12 dB, about 0.251,
    // expected from the first sample on.
    const float expected = juce::Decibels::decibelsToGain (-12.0f);
    for (size_t i = 0; i < plain.size(); ++i)
    {
        if (std::abs (plain.left[i]) > 1e-3f)
        {
            ASSERT_NEAR (quieter.left[i] / plain.left[i], expected, 1e-4) << i;
        }
    }
}

TEST (OutputStage, TiltUpdatesOnlyAfterMovingAThousandthFromTheLastUpdate)
{
    // 0.06 % and then 0.12 %: each block moves less than 0.001 as a fraction, but the
    // second value is 0.0012 away from the last update (0), so it takes effect.
    auto steps = [] (LumivoxAudioProcessor& p, int block)
    {
        if (block == 2) setRaw (p, "tilt", 0.06f);
        if (block == 4) setRaw (p, "tilt", 0.12f);
    };
    Stereo outputs[2];
    for (int which = 0; which < 2; ++which)
    {
        auto p = makePreparedProcessor (48000.0, 3);
        for (int b = 0; b < 6; ++b)
        {
            if (which == 1)
                steps (*p, b);
            outputs[which].append ([&] {
                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;
                if (b == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                p->processBlock (buffer, midi);
                return buffer;
            }());
        }
    }

    // The first four blocks, including block 2's 0.06 step, must match bit for bit.
    for (size_t i = 0; i < 4 * 512; ++i)
        ASSERT_EQ (outputs[0].left[i], outputs[1].left[i]) << i;

    bool differs = false;
    // From block 4 on, the 0.12 value must change at least one sample.
    for (size_t i = 4 * 512; i < outputs[0].size(); ++i)
        differs = differs || outputs[0].left[i] != outputs[1].left[i];
    EXPECT_TRUE (differs);
}

TEST (OutputStage, TiltTurnsTheSpectrumAroundOneKilohertz)
{
    // A low, filtered note has nearly all its energy below the 1 kHz corner: tilting up cuts
    // it by 6 dB and tilting down raises it by 6 dB.
    auto energyWithTilt = [] (float tilt)
    {
        auto p = makePreparedProcessor (48000.0, 5);
        setRaw (*p, "tilt", tilt);
        // Filter type 0 at 300 Hz with no key tracking keeps the note's energy below the 1 kHz
        // corner.
        setRaw (*p, "filter_type", 0.0f);
        setRaw (*p, "filter_cutoff", 300.0f);
        setRaw (*p, "filter_keytrack", 0.0f);
        // prepareToPlay runs again after the settings are written.
        p->prepareToPlay (48000.0, 512);
        Stereo out;
        for (int b = 0; b < 40; ++b)
            out.append ([&] {
                juce::AudioBuffer<float> buffer (2, 512);
                auto midi = b == 0 ? noteOn (36) : juce::MidiBuffer();
                p->processBlock (buffer, midi);
                return buffer;
            }());
        return out.energy();
    };

    const double flat = energyWithTilt (0.0f), up = energyWithTilt (100.0f), down = energyWithTilt (-100.0f);
    const double lowShelfCut = juce::Decibels::decibelsToGain (-6.0);
    // Energy goes with the square of gain: -6 dB is 0.501 in gain and about 0.251 in energy. The
    // raised case expects about 3.98, with a looser tolerance.
    EXPECT_NEAR (up / flat, lowShelfCut * lowShelfCut, 0.05);
    EXPECT_NEAR (down / flat, 1.0 / (lowShelfCut * lowShelfCut), 0.3);
}
} // namespace
