#pragma once

// Elementary functions on AVX2 vectors, for the translation units built with AVX2 and FMA.
// The double-precision ones are accurate to a few units in the last place of a double, so
// that rounding their result to float gives the correctly rounded float: the same value as
// the C library's float functions in all but the rarest cases. That matters where a value
// feeds a phase accumulator, whose errors would otherwise add up over seconds.

#include <immintrin.h>

#include <array>
#include <cstddef>

namespace vmath
{
namespace detail
{
template <size_t N>
constexpr std::array<double, N> taylorCoefficients (int firstPower, int step, bool alternate)
{
    std::array<double, N> c {};
    for (size_t i = 0; i < N; ++i)
    {
        const int power = firstPower + (int) i * step;
        double factorial = 1.0;
        for (int f = 2; f <= power; ++f)
            factorial *= f;
        c[i] = ((alternate && (i % 2 == 1)) ? -1.0 : 1.0) / factorial;
    }
    return c;
}

inline constexpr auto cosSeries = taylorCoefficients<16> (0, 2, true);   // 1 - u²/2! + ...
inline constexpr auto sinSeries = taylorCoefficients<16> (1, 2, true);   // u - u³/3! + ...
inline constexpr auto expSeries = taylorCoefficients<11> (0, 1, false);  // 1 + z + z²/2! + ...

template <size_t N>
inline __m256d horner (const std::array<double, N>& c, __m256d v) noexcept
{
    __m256d r = _mm256_set1_pd (c[N - 1]);
    for (size_t i = N - 1; i-- > 0;)
        r = _mm256_fmadd_pd (r, v, _mm256_set1_pd (c[i]));
    return r;
}

constexpr double pi = 3.141592653589793238462643383279502884;
constexpr double ln2 = 0.693147180559945309417232121458176568;
} // namespace detail

inline __m256d negate (__m256d x) noexcept { return _mm256_xor_pd (x, _mm256_set1_pd (-0.0)); }

// cos x for x in [0, 2π]: -cos(x - π), whose series converges fast on [-π, π].
inline __m256d cos0To2Pi (__m256d x) noexcept
{
    const __m256d u = _mm256_sub_pd (x, _mm256_set1_pd (detail::pi));
    return negate (detail::horner (detail::cosSeries, _mm256_mul_pd (u, u)));
}

// sin x for x in [0, 2π]: -sin(x - π).
inline __m256d sin0To2Pi (__m256d x) noexcept
{
    const __m256d u = _mm256_sub_pd (x, _mm256_set1_pd (detail::pi));
    return negate (_mm256_mul_pd (u, detail::horner (detail::sinSeries, _mm256_mul_pd (u, u))));
}

// tan a for a in [0, 1.5]: sin / cos from their series around 0.
inline __m256d tanSmall (__m256d a) noexcept
{
    const __m256d v = _mm256_mul_pd (a, a);
    return _mm256_div_pd (_mm256_mul_pd (a, detail::horner (detail::sinSeries, v)), detail::horner (detail::cosSeries, v));
}

// 2^y for |y| <= 0.2 (a pitch offset of up to 240 cents).
inline __m256d exp2Small (__m256d y) noexcept
{
    return detail::horner (detail::expSeries, _mm256_mul_pd (y, _mm256_set1_pd (detail::ln2)));
}

// Applies a double-precision function to the eight lanes of a float vector and rounds back.
template <typename Function>
inline __m256 viaDouble (__m256 x, Function&& f) noexcept
{
    const __m128 lo = _mm256_cvtpd_ps (f (_mm256_cvtps_pd (_mm256_castps256_ps128 (x))));
    const __m128 hi = _mm256_cvtpd_ps (f (_mm256_cvtps_pd (_mm256_extractf128_ps (x, 1))));
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (lo), hi, 1);
}

// sin θ in single precision for θ in [0, π/2], good to about 1e-7: for gains, not phases.
inline __m256 sinQuarter (__m256 theta) noexcept
{
    const __m256 v = _mm256_mul_ps (theta, theta);
    __m256 r = _mm256_set1_ps (1.0f / 6227020800.0f);
    r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (-1.0f / 39916800.0f));
    r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (1.0f / 362880.0f));
    r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (-1.0f / 5040.0f));
    r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (1.0f / 120.0f));
    r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (-1.0f / 6.0f));
    r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (1.0f));
    return _mm256_mul_ps (r, theta);
}
} // namespace vmath
