#pragma once

// The voice's resonant state-variable filter (topology-preserving transform). The arithmetic
// is that of the framework's StateVariableTPTFilter, but the coefficients are computed once
// per sample for both channels instead of once per channel, a block's worth at a time.
enum class FilterMode { lowpass, bandpass, highpass };

// g = tan(π × cutoff / sampleRate), R2 = 1 / Q, h = 1 / (1 + R2 g + g²).
struct FilterCoefficients
{
    float g = 0.0f, R2 = 1.0f, h = 1.0f;
};

struct VoiceFilter
{
    float s1 = 0.0f, s2 = 0.0f;

    void reset() noexcept { s1 = s2 = 0.0f; }

    float process (float input, const FilterCoefficients& c, FilterMode mode) noexcept
    {
        const float yHP = c.h * (input - s1 * (c.g + c.R2) - s2);
        const float yBP = yHP * c.g + s1;
        s1 = yHP * c.g + yBP;
        const float yLP = yBP * c.g + s2;
        s2 = yBP * c.g + yLP;

        switch (mode)
        {
            case FilterMode::lowpass:  return yLP;
            case FilterMode::bandpass: return yBP;
            case FilterMode::highpass: return yHP;
        }
        return yLP;
    }
};
