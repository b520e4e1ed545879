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

namespace detail
{
template <size_t N>
inline __m256 horner (const std::array<float, N>& c, __m256 v) noexcept
{
    __m256 r = _mm256_set1_ps (c[N - 1]);
    for (size_t i = N - 1; i-- > 0;)
        r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (c[i]));
    return r;
}

template <size_t N>
constexpr std::array<float, N> toFloat (const std::array<double, N>& c)
{
    std::array<float, N> f {};
    for (size_t i = 0; i < N; ++i)
        f[i] = (float) c[i];
    return f;
}

// e^(k c) = sum of (k c)^i / i!, with the scale k folded into the coefficients.
template <size_t N>
constexpr std::array<float, N> scaledExpSeries (double k)
{
    std::array<float, N> c {};
    double term = 1.0;
    for (size_t i = 0; i < N; ++i)
    {
        c[i] = (float) term;
        term *= k / (double) (i + 1);
    }
    return c;
}

inline constexpr auto cosSeriesF = toFloat (taylorCoefficients<7> (0, 2, true));
inline constexpr auto sinSeriesF = toFloat (taylorCoefficients<7> (1, 2, true));
inline constexpr auto exp2CentsSeries = scaledExpSeries<7> (ln2 / 1200.0);

inline __m256 absolute (__m256 x) noexcept { return _mm256_andnot_ps (_mm256_set1_ps (-0.0f), x); }
} // namespace detail

// The float functions below are for values that may be approximated: gains, the drift's pull,
// and pitch that moves every sample. Each stays within a couple of units in the last place of
// the C library's float function, with errors of either sign, so nothing drifts one way.

// sin θ for |θ| <= 1.9 (a little beyond [0, π/2] either side), to about 1e-7.
inline __m256 sinQuarter (__m256 theta) noexcept
{
    return _mm256_mul_ps (detail::horner (detail::sinSeriesF, _mm256_mul_ps (theta, theta)), theta);
}

// cos v for |v| <= π/2, to about 1e-7.
inline __m256 cosQuarter (__m256 v) noexcept
{
    return detail::horner (detail::cosSeriesF, _mm256_mul_ps (v, v));
}

// cos x for x in [0, 2π], folded into [0, π/2] by steps that are exact in float.
inline __m256 cos0To2Pi (__m256 x) noexcept
{
    const __m256 pi = _mm256_set1_ps ((float) detail::pi);
    const __m256 piLow = _mm256_set1_ps ((float) (detail::pi - (double) (float) detail::pi));
    const __m256 twoPi = _mm256_set1_ps ((float) (2.0 * detail::pi));
    const __m256 twoPiLow = _mm256_set1_ps ((float) (2.0 * detail::pi - (double) (float) (2.0 * detail::pi)));
    const __m256 halfPi = _mm256_set1_ps ((float) (0.5 * detail::pi));

    // cos x = cos (2π - x), which brings x into [0, π] ...
    const __m256 upper = _mm256_cmp_ps (x, pi, _CMP_GT_OQ);
    x = _mm256_blendv_ps (x, _mm256_add_ps (_mm256_sub_ps (twoPi, x), twoPiLow), upper);
    // ... and cos x = -cos (π - x) into [0, π/2].
    const __m256 far = _mm256_cmp_ps (x, halfPi, _CMP_GT_OQ);
    x = _mm256_blendv_ps (x, _mm256_add_ps (_mm256_sub_ps (pi, x), piLow), far);
    return _mm256_xor_ps (cosQuarter (x), _mm256_and_ps (far, _mm256_set1_ps (-0.0f)));
}

// 2^(cents / 1200) for |cents| <= 300: the pitch ratio of an offset in cents.
inline __m256 exp2Cents (__m256 cents) noexcept
{
    return detail::horner (detail::exp2CentsSeries, cents);
}
} // namespace vmath
