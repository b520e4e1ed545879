#pragma once

// Per-sample curves of a block computed in one pass: vectorised where the processor has
// AVX2, the plain per-sample formulas otherwise.
namespace blockmath
{
// out[i] = sin(2π × phase[i]) for phases in [0, 1).
void sineOfPhase (const float* phase, float* out, int n) noexcept;

// The filter's g = tan(π × cutoff / sampleRate) and h = 1 / (1 + R2 g + g²) for each sample's
// cutoff (up to 0.45 × sampleRate).
void filterCoefficients (const float* cutoffHz, double sampleRate, float R2, float* g, float* h, int n) noexcept;

// ratio[i] = 2^(cents[i] / 1200) for |cents| <= 300: the pitch ratio of an offset in cents.
void pitchRatios (const float* cents, float* ratio, int n) noexcept;

// Adds n samples of the sub oscillator (phase step dt, saw-to-square `shape`) at `level` × 0.7
// to both channels, and moves its phase on.
void addSubOscillator (double& phase, double dt, float shape, float level, float* left, float* right, int n) noexcept;

namespace detail
{
void sineOfPhaseVector (const float* phase, float* out, int n) noexcept;
void filterCoefficientsVector (const float* cutoffHz, double sampleRate, float R2, float* g, float* h, int n) noexcept;
void pitchRatiosVector (const float* cents, float* ratio, int n) noexcept;
void addSubOscillatorVector (double& phase, double dt, float shape, float level, float* left, float* right, int n) noexcept;
} // namespace detail
} // namespace blockmath
