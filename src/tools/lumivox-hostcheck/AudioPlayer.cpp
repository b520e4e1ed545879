/*
 * Plays the instance on from where the last call stopped, in blocks no longer than the block size.
 * Before each block it clears the audio and MIDI and lets the caller's hook add events, then
 * tallies the first two output channels into Levels. Levels merge by keeping the larger peak and
 * adding the counts.
 */
#include "AudioPlayer.h"

#include <cmath>

void AudioPlayer::Levels::add (const Levels& other)
{
    peak = juce::jmax (peak, other.peak);
    nonFinite += other.nonFinite;
    subnormal += other.subnormal;
}

AudioPlayer::AudioPlayer (juce::AudioPluginInstance& instanceIn, double sampleRateIn, int blockSizeIn)
    : instance (instanceIn), sampleRate (sampleRateIn), blockSize (blockSizeIn),
      buffer (juce::jmax (2, instanceIn.getTotalNumOutputChannels()), blockSizeIn)
{
    // Reserves room for MIDI events up front, so a block's events usually fit without the buffer
    // growing during play.
    midi.ensureSize (4096);
}

AudioPlayer::Levels AudioPlayer::playUntil (double seconds, const BeforeBlock& beforeBlock)
{
    Levels levels;
    // The end is rounded to a whole sample. If it is at or before the current position, nothing is
    // played and the Levels stay empty.
    const auto end = sampleAt (seconds);

    while (position < end)
    {
        // The last block is cut short: with a block size of 512 and 1000 samples left, the blocks
        // are 512 and then 488.
        const auto numSamples = (int) juce::jmin ((int64_t) blockSize, end - position);
        // Only the length changes: the buffer was sized for a full block in the constructor, and
        // this call keeps that allocation.
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        buffer.clear();
        midi.clear();

        if (beforeBlock)
            beforeBlock (position, numSamples, midi);

        instance.processBlock (buffer, midi);

        for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = samples[i];

                // Non-finite samples are counted first. Subnormals are counted but left out of the
                // peak, and zero goes into the peak as 0.
                if (! std::isfinite (x))
                    ++levels.nonFinite;
                else if (std::fpclassify (x) == FP_SUBNORMAL)
                    ++levels.subnormal;
                else
                    levels.peak = juce::jmax (levels.peak, std::abs (x));
            }
        }

        position += numSamples;
    }

    return levels;
}
