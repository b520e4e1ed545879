#pragma once

#include <cmath>

enum class LfoWaveform { sine = 0, triangle = 1, square = 2, sampleAndHold = 3 };
enum class LfoDestination { pitch = 0, filter = 1, pan = 2, amp = 3 };

// The LFO's value in [-1, 1] at phase in [0, 1); Sample & Hold shows the value it holds.
inline float lfoValue (int waveform, float phase, float heldValue) noexcept
{
    switch (waveform)
    {
        case 0:  return std::sin (2.0f * 3.14159265358979323846f * phase);
        case 1:  return 4.0f * std::fabs (phase - 0.5f) - 1.0f;
        case 2:  return phase < 0.5f ? 1.0f : -1.0f;
        default: return heldValue;
    }
}
