#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Watches the rendered samples: the highest absolute level, and how many samples lie beyond
// full scale (an integer file cannot hold them and clips them).
struct LevelMeter
{
    float peak = 0.0f;
    juce::int64 samplesBeyondFullScale = 0;

    void measure (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const float* samples = buffer.getReadPointer (channel);
            for (int i = 0; i < numSamples; ++i)
            {
                const float level = std::abs (samples[i]);
                peak = juce::jmax (peak, level);
                if (level > 1.0f)
                    ++samplesBeyondFullScale;
            }
        }
    }

    float peakDecibels() const { return juce::Decibels::gainToDecibels (peak, -200.0f); }
};
