#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Every random draw of the engine goes through here. In normal use each draw is seeded from
// the clock, so no two notes or performances sound alike. A render that must be repeatable
// switches it to a fixed seed: every voice then draws from streams of its own, so the result
// depends only on the seed, the MIDI and the parameters, not on the order in which the engine
// happens to visit voices and saws.
class RandomSource
{
public:
    static constexpr int maxVoices = 8;
    static constexpr int maxSaws = 24;

    // Seed for a note's start phases: the wall clock in milliseconds plus a term for the note.
    juce::int64 noteStartSeed (int voice, int noteNumber) noexcept;

    // Uniform values in [0, 1) for a saw's new drift target and a voice's Sample & Hold step.
    float nextDriftTarget (int voice, int saw) noexcept;
    float nextSampleAndHold (int voice) noexcept;

    void useFixedSeed (juce::int64 seed) noexcept;
    void useClock() noexcept { fixed = false; }
    bool isFixed() const noexcept { return fixed; }

private:
    static constexpr int streamsPerVoice = maxSaws + 2;
    juce::Random& stream (int voice, int index) noexcept;

    bool fixed = false;
    std::array<juce::Random, maxVoices * streamsPerVoice> streams {};
};
