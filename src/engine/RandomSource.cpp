/*
 * Hands out the engine's random values, either from fresh clock-seeded generators or, after
 * useFixedSeed, from one generator per voice and purpose. Within a voice, streams 0 to maxSaws − 1
 * feed the drift targets of each saw, the next one feeds note start seeds and the last feeds
 * Sample & Hold. Each draw therefore depends only on its own stream's history.
 */
#include "engine/RandomSource.h"

namespace
{
// Spreads neighbouring stream numbers far apart, so the streams do not start alike.
juce::int64 mixSeed (juce::uint64 x) noexcept
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return (juce::int64) (x ^ (x >> 31));
}

constexpr int noteStream = RandomSource::maxSaws;
constexpr int sampleAndHoldStream = RandomSource::maxSaws + 1;
} // namespace

juce::Random& RandomSource::stream (int voice, int index) noexcept
{
    // voice is clamped to the voices that exist but index is not, so callers must keep it below
    // streamsPerVoice.
    const auto v = (size_t) juce::jlimit (0, maxVoices - 1, voice);
    return streams[v * streamsPerVoice + (size_t) index];
}

juce::int64 RandomSource::noteStartSeed (int voice, int noteNumber) noexcept
{
    const auto base = fixed ? stream (voice, noteStream).nextInt64() : juce::Time::currentTimeMillis();
    // Multiplying the note number by 997 keeps two notes that start from the same base apart.
    return base + (juce::int64) noteNumber * 997;
}

float RandomSource::nextDriftTarget (int voice, int saw) noexcept
{
    // A freshly constructed generator seeds itself from the system clocks.
    return fixed ? stream (voice, juce::jlimit (0, maxSaws - 1, saw)).nextFloat() : juce::Random().nextFloat();
}

float RandomSource::nextSampleAndHold (int voice) noexcept
{
    return fixed ? stream (voice, sampleAndHoldStream).nextFloat() : juce::Random().nextFloat();
}

void RandomSource::useFixedSeed (juce::int64 seed) noexcept
{
    // Each stream gets its own index i mixed into the seed, so the streams of one seed all start
    // differently.
    fixed = true;
    for (size_t i = 0; i < streams.size(); ++i)
        streams[i].setSeed (mixSeed ((juce::uint64) seed * 0x100000001b3ull + i));
}
