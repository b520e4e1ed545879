#pragma once

// The band-limited oscillator and the lane sums on AVX2 vectors, for the translation units
// built with AVX2 and FMA. The values are those of the per-sample functions in
// BandLimitedOscillator.h, up to the rounding of the last bit.

#include <immintrin.h>

namespace voscillator
{
inline __m256 select (__m256 mask, __m256 ifTrue, __m256 ifFalse) noexcept { return _mm256_blendv_ps (ifFalse, ifTrue, mask); }

// Eight doubles (two halves) rounded to eight floats.
inline __m256 toFloat (__m256d lo, __m256d hi) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm256_cvtpd_ps (lo)), _mm256_cvtpd_ps (hi), 1);
}

// phase + dt, less one where that reaches 1 (dt below 1).
inline __m256d advance (__m256d phase, __m256d dt) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    phase = _mm256_add_pd (phase, dt);
    return _mm256_sub_pd (phase, _mm256_and_pd (_mm256_cmp_pd (phase, one, _CMP_GE_OQ), one));
}

// The size of the two-sample correction of a jump at phase 0, for phase steps below one half:
// (1 - d/dt)² at the distance d = min (t, 1 - t) from the jump, 0 from dt on. The correction
// itself is -size just after the jump (t below one half) and +size just before it.
inline __m256 polyBlepSize (__m256 t, __m256 invDt) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 distance = _mm256_min_ps (t, _mm256_sub_ps (one, t));
    const __m256 m = _mm256_max_ps (_mm256_fnmadd_ps (distance, invDt, one), _mm256_setzero_ps());
    return _mm256_mul_ps (m, m);
}

// The band-limited saw, square (second jump at t = 0.5) and their crossfade by `shape` at
// phases t; `blend` false means shape is 0, the saw alone. With s = +1 below one half and -1
// above, the first correction is -s × size, so saw = 2t - 1 + s × size and the square
// s - s × size - (second correction).
template <bool blend>
inline __m256 bandLimitedShape (__m256 t, __m256 invDt, __m256 shape) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 minusOne = _mm256_set1_ps (-1.0f);
    const __m256 half = _mm256_set1_ps (0.5f);
    const __m256 sign = select (_mm256_cmp_ps (t, half, _CMP_LT_OQ), one, minusOne);
    const __m256 size = polyBlepSize (t, invDt);
    const __m256 saw = _mm256_fmadd_ps (sign, size, _mm256_fmsub_ps (t, _mm256_set1_ps (2.0f), one));
    if constexpr (! blend)
        return saw;

    // The second jump, at the phase t + 0.5 wrapped as the per-sample formula wraps it.
    __m256 t2 = _mm256_add_ps (t, half);
    t2 = _mm256_sub_ps (t2, _mm256_and_ps (_mm256_cmp_ps (t2, one, _CMP_GE_OQ), one));
    const __m256 sign2 = select (_mm256_cmp_ps (t2, half, _CMP_LT_OQ), one, minusOne);
    const __m256 square = _mm256_fmadd_ps (sign2, polyBlepSize (t2, invDt), _mm256_fnmadd_ps (sign, size, sign));
    return _mm256_fmadd_ps (_mm256_sub_ps (square, saw), shape, saw);
}

// The sums of the eight lanes of eight consecutive vectors: element i is the sum of v[i].
inline __m256 sumLanesOfEight (const __m256* v) noexcept
{
    const __m256 a = _mm256_hadd_ps (v[0], v[1]);
    const __m256 b = _mm256_hadd_ps (v[2], v[3]);
    const __m256 c = _mm256_hadd_ps (v[4], v[5]);
    const __m256 d = _mm256_hadd_ps (v[6], v[7]);
    const __m256 ab = _mm256_hadd_ps (a, b); // v0..v3 from the low halves | v0..v3 from the high halves
    const __m256 cd = _mm256_hadd_ps (c, d);
    return _mm256_add_ps (_mm256_permute2f128_ps (ab, cd, 0x20), _mm256_permute2f128_ps (ab, cd, 0x31));
}

inline float sumLanes (__m256 v) noexcept
{
    const __m128 q = _mm_add_ps (_mm256_castps256_ps128 (v), _mm256_extractf128_ps (v, 1));
    const __m128 h = _mm_add_ps (q, _mm_movehl_ps (q, q));
    return _mm_cvtss_f32 (_mm_add_ss (h, _mm_movehdup_ps (h)));
}
} // namespace voscillator
