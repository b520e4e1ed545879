/*
 * Chooses, once per block, between the vector and the scalar saw-stack renderer, and holds the
 * scalar one. begin() sets vectorRun, and render() and end() follow it, so the choice made at
 * begin() must stand until end(). The scalar path needs no setup or write-back because it works
 * directly on the stack's own arrays. The CPU check is made once and cached, while the atomic flag
 * lets tests turn the vector kernels off at any time.
 */
#include "engine/SawStack.h"

#include "engine/BandLimitedOscillator.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;
std::atomic<bool> vectorKernelsAllowed { true };
} // namespace

bool SawStack::vectorAvailable() noexcept
{
   #if defined(__x86_64__) || defined(__i386__)
    static const bool available = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    return available && vectorKernelsAllowed.load (std::memory_order_relaxed);
   #else
    return false;
   #endif
}

void SawStack::allowVectorKernels (bool allowed) noexcept
{
    vectorKernelsAllowed.store (allowed, std::memory_order_relaxed);
}

void SawStack::begin (int n, bool pitchLfo, bool panLfo)
{
    vectorRun = vectorAvailable() && fitsVectors (pitchLfo);
    if (vectorRun)
        beginVector (n, pitchLfo, panLfo);
}

void SawStack::render (float* outL, float* outR, int m, const float* lfoCents, const float* lfoPan, Workspace& workspace)
{
    if (vectorRun)
        renderVector (outL, outR, m, lfoCents, lfoPan, workspace);
    else
        renderScalar (outL, outR, m, lfoCents, lfoPan);
}

void SawStack::end()
{
    if (vectorRun)
        endVector();
}

void SawStack::renderScalar (float* outL, float* outR, int n, const float* lfoCents, const float* lfoPan)
{
    for (int j = 0; j < n; ++j)
    {
        const float pitchLfo = lfoCents != nullptr ? lfoCents[j] : 0.0f;
        const float panLfo = lfoPan != nullptr ? lfoPan[j] : 0.0f;
        float sL = 0.0f, sR = 0.0f;

        for (int k = 0; k < count; ++k)
        {
            cyclePhase[(size_t) k] += driftIncrement[(size_t) k];
            if (cyclePhase[(size_t) k] >= 1.0f)
            {
                cyclePhase[(size_t) k] -= 1.0f;
                wanderTarget[(size_t) k] = nextWanderTarget (k);
            }
            auto& w = wander[(size_t) k];
            // The step toward the target is eased by 0.5 − 0.5 cos(2π cyclePhase): 0 as a cycle
            // starts, 0.5 at a quarter cycle and 1 at half cycle.
            w += (wanderTarget[(size_t) k] - w) * (0.5f - 0.5f * std::cos (2.0f * pi * cyclePhase[(size_t) k]));

            const float cents = w * driftCents + detuneCents[(size_t) k] + pitchLfo;
            const float ratio = std::pow (2.0f, cents / 1200.0f);
            const double dt = (double) (ratio * frequency) / sampleRate;

            // The sample is taken at the current phase, before the phase moves on.
            const float s = bandLimitedShape ((float) phase[(size_t) k], (float) dt, oscShape);
            advancePhase (phase[(size_t) k], dt);

            const float pos = std::clamp (w * driftPan + panPosition[(size_t) k] + panLfo, -1.0f, 1.0f);
            // pos from −1 to 1 maps to θ from 0 to π/2 for equal-power panning. pos 0 gives θ =
            // π/4, where cos and sin are both about 0.707.
            const float theta = (0.5f * pos + 0.5f) * (pi * 0.5f);
            sL += s * std::cos (theta) * weight[(size_t) k];
            sR += s * std::sin (theta) * weight[(size_t) k];
        }

        outL[j] = sL * norm;
        outR[j] = sR * norm;
    }
}
