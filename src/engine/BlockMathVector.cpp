// Built with AVX2 and FMA.

#include "engine/BlockMath.h"

#include "engine/VectorMath.h"
#include "engine/VectorOscillator.h"

#include <cmath>

namespace blockmath::detail
{
void sineOfPhaseVector (const float* phase, float* out, int n) noexcept
{
    const __m256 twoPi = _mm256_set1_ps (2.0f * 3.14159265358979323846f);
    int i = 0;
    // Whole groups of eight go through the vector sine, which takes angles from 0 to 2π. The
    // remaining n mod 8 samples use std::sin.
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (out + i, vmath::sin0To2Pi (_mm256_mul_ps (twoPi, _mm256_loadu_ps (phase + i))));

    for (; i < n; ++i)
        out[i] = std::sin (2.0f * 3.14159265358979323846f * phase[i]);
}

void filterCoefficientsVector (const float* cutoffHz, double sampleRate, float R2, float* g, float* h, int n) noexcept
{
    const __m256 radiansPerHz = _mm256_set1_ps ((float) (3.141592653589793238 / sampleRate));
    const __m256 r2 = _mm256_set1_ps (R2);
    const __m256 one = _mm256_set1_ps (1.0f);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        // tanUpTo045Pi covers angles up to 0.45π, which matches the highest cutoff that
        // modulatedCutoff lets through.
        const __m256 gain = vmath::tanUpTo045Pi (_mm256_mul_ps (_mm256_loadu_ps (cutoffHz + i), radiansPerHz));
        const __m256 denominator = _mm256_add_ps (_mm256_add_ps (one, _mm256_mul_ps (r2, gain)), _mm256_mul_ps (gain, gain));
        _mm256_storeu_ps (g + i, gain);
        _mm256_storeu_ps (h + i, _mm256_div_ps (one, denominator));
    }

    for (; i < n; ++i)
    {
        g[i] = (float) std::tan (3.141592653589793238 * cutoffHz[i] / sampleRate);
        h[i] = (float) (1.0 / (1.0 + (double) (R2 * g[i]) + (double) (g[i] * g[i])));
    }
}

void pitchRatiosVector (const float* cents, float* ratio, int n) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (ratio + i, vmath::exp2Cents (_mm256_loadu_ps (cents + i)));

    // The last n mod 8 offsets are copied into a zeroed, 32-byte aligned block so that exp2Cents
    // still gets eight lanes. The padding lanes give ratio 1 and are never copied back, so nothing
    // past ratio[n - 1] is written.
    if (i < n)
    {
        alignas (32) float rest[8] {};
        for (int k = 0; i + k < n; ++k)
            rest[k] = cents[i + k];
        _mm256_store_ps (rest, vmath::exp2Cents (_mm256_load_ps (rest)));
        for (int k = 0; i + k < n; ++k)
            ratio[i + k] = rest[k];
    }
}

template <bool blend>
void addSub (double& phase, double dt, float shape, float level, float* left, float* right, int n) noexcept
{
    using namespace voscillator;
    // _mm256_set_pd lists the highest lane first, so lanes 0 to 7 get the offsets 0, dt, 2 dt, … 7
    // dt.
    const __m256d offsetsLo = _mm256_set_pd (3.0 * dt, 2.0 * dt, dt, 0.0);
    const __m256d offsetsHi = _mm256_set_pd (7.0 * dt, 6.0 * dt, 5.0 * dt, 4.0 * dt);
    const __m256 invDt = _mm256_set1_ps (1.0f / (float) dt);
    const __m256 shapes = _mm256_set1_ps (shape);
    const __m256 gain = _mm256_set1_ps (level);
    const __m256 subScale = _mm256_set1_ps (0.7f);

    // Eight samples at a time, each phase as start + i × dt: the same phases as eight steps of
    // dt up to the rounding of the last bit of a double.
    for (int j = 0; j < n; j += 8)
    {
        const __m256d start = _mm256_set1_pd (phase);
        __m256d lo = _mm256_add_pd (start, offsetsLo);
        __m256d hi = _mm256_add_pd (start, offsetsHi);
        // Subtracting the floor wraps each lane's phase into [0, 1), however many cycles its
        // offset crosses.
        lo = _mm256_sub_pd (lo, _mm256_floor_pd (lo));
        hi = _mm256_sub_pd (hi, _mm256_floor_pd (hi));

        const __m256 value = bandLimitedShape<blend> (toFloat (lo, hi), invDt, shapes);
        const __m256 sub = _mm256_mul_ps (_mm256_mul_ps (gain, value), subScale);

        const int count = std::min (8, n - j);
        if (count == 8)
        {
            _mm256_storeu_ps (left + j, _mm256_add_ps (_mm256_loadu_ps (left + j), sub));
            _mm256_storeu_ps (right + j, _mm256_add_ps (_mm256_loadu_ps (right + j), sub));
        }
        else
        {
            // Lanes whose index is below count get all bits set. With count 3, lanes 0 to 2 are
            // read and written, and memory in left and right past the n-th sample is left alone.
            const __m256i mask = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (count), _mm256_set_epi32 (7, 6, 5, 4, 3, 2, 1, 0));
            _mm256_maskstore_ps (left + j, mask, _mm256_add_ps (_mm256_maskload_ps (left + j, mask), sub));
            _mm256_maskstore_ps (right + j, mask, _mm256_add_ps (_mm256_maskload_ps (right + j, mask), sub));
        }

        // The phase moves on only by the samples actually written. For n = 20 the runs are 8, 8
        // and 4, and the phase ends 20 dt further on, wrapped.
        phase += (double) count * dt;
        phase -= std::floor (phase);
    }
}

void addSubOscillatorVector (double& phase, double dt, float shape, float level, float* left, float* right, int n) noexcept
{
    // Only an exactly zero shape takes the instantiation without the crossfade; at shape 0
    // blending would return the saw unchanged.
    if (shape != 0.0f)
        addSub<true> (phase, dt, shape, level, left, right, n);
    else
        addSub<false> (phase, dt, shape, level, left, right, n);
}
} // namespace blockmath::detail
