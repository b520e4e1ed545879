/*
 * Each function uses the AVX2 kernel when SawStack::vectorAvailable() allows it and otherwise runs
 * the per-sample formula in a loop, so both paths must give the same curve for the same input.
 */
#include "engine/BlockMath.h"

#include "engine/BandLimitedOscillator.h"
#include "engine/SawStack.h"

#include <cmath>

namespace blockmath
{
void sineOfPhase (const float* phase, float* out, int n) noexcept
{
    if (SawStack::vectorAvailable())
        return detail::sineOfPhaseVector (phase, out, n);

    for (int i = 0; i < n; ++i)
        out[i] = std::sin (2.0f * 3.14159265358979323846f * phase[i]);
}

void filterCoefficients (const float* cutoffHz, double sampleRate, float R2, float* g, float* h, int n) noexcept
{
    if (SawStack::vectorAvailable())
        return detail::filterCoefficientsVector (cutoffHz, sampleRate, R2, g, h, n);

    for (int i = 0; i < n; ++i)
    {
        // For example, a cutoff of 11025 Hz at 44100 Hz gives g = tan(π/4) = 1 and h = 1 / (2 +
        // R2).
        g[i] = (float) std::tan (3.141592653589793238 * cutoffHz[i] / sampleRate);
        h[i] = (float) (1.0 / (1.0 + (double) (R2 * g[i]) + (double) (g[i] * g[i])));
    }
}

void pitchRatios (const float* cents, float* ratio, int n) noexcept
{
    if (SawStack::vectorAvailable())
        return detail::pitchRatiosVector (cents, ratio, n);

    for (int i = 0; i < n; ++i)
        ratio[i] = std::pow (2.0f, cents[i] / 1200.0f);
}

void addSubOscillator (double& phase, double dt, float shape, float level, float* left, float* right, int n) noexcept
{
    // Only phase steps below 0.45 take the vector kernel; larger ones go through this loop, where
    // advancePhase keeps the phase in [0, 1) even for a pitch above the sample rate.
    if (SawStack::vectorAvailable() && dt < 0.45)
        return detail::addSubOscillatorVector (phase, dt, shape, level, left, right, n);

    for (int j = 0; j < n; ++j)
    {
        const float s = bandLimitedShape ((float) phase, (float) dt, shape);
        advancePhase (phase, dt);
        const float sub = level * s * 0.7f;
        left[j] += sub;
        right[j] += sub;
    }
}
} // namespace blockmath
