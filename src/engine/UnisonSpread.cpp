/*
 * Spreads count saws evenly over [-1, 1], then raises each magnitude to exponent while keeping its
 * sign.
 */
#include "engine/UnisonSpread.h"

#include <cmath>

void computeSpread (int count, float exponent, float* out)
{
    // A single saw sits at the centre, which also avoids dividing by count - 1 = 0.
    if (count == 1)
    {
        out[0] = 0.0f;
        return;
    }

    for (int k = 0; k < count; ++k)
    {
        // Count 3 gives x = -1, 0, 1.
        const float x = 2.0f * (float) k / (float) (count - 1) - 1.0f;
        const float magnitude = std::pow (std::fabs (x), exponent);
        out[k] = x < 0.0f ? -magnitude : magnitude;
    }
}
