// Built with AVX2 and FMA, and without floating-point contraction (see SawStackVector.cpp).

#include "engine/BlockMath.h"

#include "engine/VectorMath.h"

#include <cmath>

namespace blockmath::detail
{
void sineOfPhaseVector (const float* phase, float* out, int n) noexcept
{
    const __m256 twoPi = _mm256_set1_ps (2.0f * 3.14159265358979323846f);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (out + i, vmath::viaDouble (_mm256_mul_ps (twoPi, _mm256_loadu_ps (phase + i)), vmath::sin0To2Pi));

    for (; i < n; ++i)
        out[i] = std::sin (2.0f * 3.14159265358979323846f * phase[i]);
}

void filterCoefficientsVector (const float* cutoffHz, double sampleRate, float R2, float* g, float* h, int n) noexcept
{
    const __m256d pi = _mm256_set1_pd (3.141592653589793238);
    const __m256d rate = _mm256_set1_pd (sampleRate);
    const __m128 r2 = _mm_set1_ps (R2);
    const __m256d one = _mm256_set1_pd (1.0);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m256d angle = _mm256_div_pd (_mm256_mul_pd (pi, _mm256_cvtps_pd (_mm_loadu_ps (cutoffHz + i))), rate);
        const __m128 gf = _mm256_cvtpd_ps (vmath::tanSmall (angle));
        const __m256d damping = _mm256_cvtps_pd (_mm_mul_ps (r2, gf));
        const __m256d square = _mm256_cvtps_pd (_mm_mul_ps (gf, gf));
        const __m256d denominator = _mm256_add_pd (_mm256_add_pd (one, damping), square);
        _mm_storeu_ps (g + i, gf);
        _mm_storeu_ps (h + i, _mm256_cvtpd_ps (_mm256_div_pd (one, denominator)));
    }

    for (; i < n; ++i)
    {
        g[i] = (float) std::tan (3.141592653589793238 * cutoffHz[i] / sampleRate);
        h[i] = (float) (1.0 / (1.0 + (double) (R2 * g[i]) + (double) (g[i] * g[i])));
    }
}
} // namespace blockmath::detail
