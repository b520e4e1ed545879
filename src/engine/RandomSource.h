#pragma once

#include <juce_core/juce_core.h>

// Every random draw of the engine goes through here. In normal use each draw is seeded from
// the clock, so no two notes or performances sound alike. A render that must be repeatable
// switches it to a fixed seed; from then on the same MIDI and parameters give the same audio.
class RandomSource
{
public:
    // Seed for a note's start phases: the wall clock in milliseconds plus a term for the note.
    juce::int64 noteStartSeed (int noteNumber) noexcept;

    // A uniform value in [0, 1) for a new drift target or Sample & Hold value.
    float nextFloat() noexcept;

    void useFixedSeed (juce::int64 seed) noexcept;
    void useClock() noexcept;
    bool isFixed() const noexcept { return fixed; }

private:
    bool fixed = false;
    juce::Random sequence { 0 };
};
