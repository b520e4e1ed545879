#pragma once

#include "engine/OscillatorShapes.h"
#include "engine/PolyBlep.h"

#include <cmath>

// One sample of a band-limited oscillator at phase t with phase step dt: the saw, the square
// (its second jump at t = 0.5) and the crossfade between them.
inline float bandLimitedShape (float t, float dt, float shape) noexcept
{
    const float blep = polyBlep (t, dt);
    float t2 = t + 0.5f;
    if (t2 >= 1.0f)
        t2 -= 1.0f;
    const float saw = rawSaw (t) - blep;
    const float square = rawSquare (t) + blep - polyBlep (t2, dt);
    return blendShape (saw, square, shape);
}

// Moves a phase on by dt and wraps it into [0, 1).
inline void advancePhase (double& phase, double dt) noexcept
{
    phase += dt;
    if (phase >= 1.0)
        phase -= 1.0;
    if (phase >= 1.0) // only a pitch above the sample rate gets here
        phase -= std::floor (phase);
}
