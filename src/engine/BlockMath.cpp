#include "engine/BlockMath.h"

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

void filterG (const float* cutoffHz, double sampleRate, float* out, int n) noexcept
{
    if (SawStack::vectorAvailable())
        return detail::filterGVector (cutoffHz, sampleRate, out, n);

    for (int i = 0; i < n; ++i)
        out[i] = (float) std::tan (3.141592653589793238 * cutoffHz[i] / sampleRate);
}
} // namespace blockmath
