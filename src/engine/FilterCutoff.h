#pragma once

#include <algorithm>
#include <cmath>

// The note's cutoff before modulation: key tracking around middle C (261.63 Hz), one octave
// per octave at full tracking; notes below 20 Hz track as 20 Hz.
inline float keyTrackedCutoff (float cutoffHz, float keyTrack, float noteFrequency) noexcept
{
    return cutoffHz * std::pow (2.0f, keyTrack * std::log2 (std::max (noteFrequency, 20.0f) / 261.63f));
}

// The cutoff of one sample: envelope and LFO added, then kept between 20 Hz and 0.45 of the
// sample rate, where the filter stays well behaved.
inline float modulatedCutoff (float envAmount, float envelope, float baseCutoff, float lfoHz, double sampleRate) noexcept
{
    const float x = envAmount * envelope * 6000.0f + baseCutoff + lfoHz;
    return std::max (20.0f, std::min (x, (float) (0.45 * sampleRate)));
}
