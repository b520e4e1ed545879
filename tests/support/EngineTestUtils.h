/*
 * Helpers for engine tests: they build a seeded processor prepared at a given rate, run one block
 * at a time with single-event MIDI buffers, and count active voices. Stereo collects both channels
 * of each block end to end, so several blocks can be measured as one run.
 */
#pragma once

#include "support/ProcessorTestUtils.h"

#include <vector>

namespace testutils
{
struct Stereo
{
    std::vector<float> left, right;

    size_t size() const { return left.size(); }

    double energy() const
    {
        // Sums the squares over both channels in double, so long runs lose little to rounding.
        double sum = 0.0;
        for (size_t i = 0; i < left.size(); ++i)
            sum += (double) left[i] * left[i] + (double) right[i] * right[i];
        return sum;
    }

    void append (const juce::AudioBuffer<float>& buffer)
    {
        // Reads channels 0 and 1, so the buffer must have at least two.
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
        right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + buffer.getNumSamples());
    }
};

// A processor prepared for playback with repeatable randomness.
inline std::unique_ptr<LumivoxAudioProcessor> makePreparedProcessor (double rate = 48000.0, juce::int64 seed = 1)
{
    auto p = std::make_unique<LumivoxAudioProcessor>();
    // Seeded before prepareToPlay so any randomness used in playback repeats between runs.
    p->getRandomSource().useFixedSeed (seed);
    p->prepareToPlay (rate, 512);
    return p;
}

// Runs one block of n samples with the given MIDI; returns the stereo output.
inline Stereo runBlock (LumivoxAudioProcessor& p, int n, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, n);
    p.processBlock (buffer, midi);
    Stereo out;
    out.append (buffer);
    return out;
}

inline juce::MidiBuffer noteOn (int note, int velocity = 100, int position = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), position);
    return midi;
}

inline juce::MidiBuffer noteOff (int note, int position = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOff (1, note), position);
    return midi;
}

inline int activeVoiceCount (const LumivoxAudioProcessor& p)
{
    int count = 0;
    // Counts over all numVoices slots.
    for (int i = 0; i < LumivoxAudioProcessor::numVoices; ++i)
        count += p.getVoice (i).isActive() ? 1 : 0;
    return count;
}
} // namespace testutils
