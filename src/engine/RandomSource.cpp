#include "engine/RandomSource.h"

juce::int64 RandomSource::noteStartSeed (int noteNumber) noexcept
{
    const auto base = fixed ? sequence.nextInt64() : juce::Time::currentTimeMillis();
    return base + (juce::int64) noteNumber * 997;
}

float RandomSource::nextFloat() noexcept
{
    if (fixed)
        return sequence.nextFloat();

    // A freshly constructed generator seeds itself from the system clocks.
    return juce::Random().nextFloat();
}

void RandomSource::useFixedSeed (juce::int64 seed) noexcept
{
    fixed = true;
    sequence.setSeed (seed);
}

void RandomSource::useClock() noexcept
{
    fixed = false;
}
