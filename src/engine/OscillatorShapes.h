#pragma once

// The raw saw and square of one oscillator at phase t in [0, 1), before any band-limiting,
// and the crossfade between them that `osc_shape` controls. The voice adds its PolyBLEP
// corrections on top; the waveform preview draws them as they are.
inline float rawSaw (float t) noexcept { return 2.0f * t - 1.0f; }

inline float rawSquare (float t) noexcept { return t < 0.5f ? 1.0f : -1.0f; }

inline float blendShape (float saw, float square, float shape) noexcept
{
    return saw + (square - saw) * shape;
}
