#pragma once

// Per-sample curves of a block computed in one pass: vectorised where the processor has
// AVX2, the plain library functions otherwise; both round alike to float.
namespace blockmath
{
// out[i] = sin(2π × phase[i]) for phases in [0, 1).
void sineOfPhase (const float* phase, float* out, int n) noexcept;

// out[i] = (float) tan(π × cutoffHz[i] / sampleRate) for cutoffs up to 0.45 × sampleRate.
void filterG (const float* cutoffHz, double sampleRate, float* out, int n) noexcept;

namespace detail
{
void sineOfPhaseVector (const float* phase, float* out, int n) noexcept;
void filterGVector (const float* cutoffHz, double sampleRate, float* out, int n) noexcept;
} // namespace detail
} // namespace blockmath
