#pragma once

// Elementary functions on eight floats, for the translation units built with AVX2 and FMA.
// They serve values that may be approximated: gains, the drift's pull, LFO and filter curves,
// and pitch that moves every sample. Each stays within a few units in the last place of the
// C library's float function (about 1e-7), with errors of either sign, so nothing drifts one
// way. A pitch that holds, whose error would add up in the phase, never comes here.

#include <immintrin.h>

#include <array>
#include <cstddef>

namespace vmath
{
namespace detail
{
constexpr double pi = 3.141592653589793238462643383279502884;
constexpr double ln2 = 0.693147180559945309417232121458176568;

// Taylor coefficients of powers firstPower, firstPower + step, ..., optionally alternating.
template <size_t N>
constexpr std::array<float, N> taylorCoefficients (int firstPower, int step, bool alternate)
{
    std::array<float, N> c {};
    for (size_t i = 0; i < N; ++i)
    {
        const int power = firstPower + (int) i * step;
        double factorial = 1.0;
        for (int f = 2; f <= power; ++f)
            factorial *= f;
        c[i] = (float) (((alternate && (i % 2 == 1)) ? -1.0 : 1.0) / factorial);
    }
    return c;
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

// Remainders after the last term, at the ends of the ranges below: below 1e-8.
inline constexpr auto cosSeries = taylorCoefficients<7> (0, 2, true);       // |v| <= π/2
inline constexpr auto sinSeries = taylorCoefficients<7> (1, 2, true);       // |θ| <= 1.9
inline constexpr auto exp2CentsSeries = scaledExpSeries<7> (ln2 / 1200.0);  // |cents| <= 300

template <size_t N>
inline __m256 horner (const std::array<float, N>& c, __m256 v) noexcept
{
    __m256 r = _mm256_set1_ps (c[N - 1]);
    for (size_t i = N - 1; i-- > 0;)
        r = _mm256_fmadd_ps (r, v, _mm256_set1_ps (c[i]));
    return r;
}

// A constant as the float nearest to it plus the float nearest to the rest.
struct Split
{
    float high, low;
};

constexpr Split split (double x) { return { (float) x, (float) (x - (double) (float) x) }; }

// c - x + the rest of c, exact up to the last rounding for x within a factor two of c.
inline __m256 reflect (Split c, __m256 x) noexcept
{
    return _mm256_add_ps (_mm256_sub_ps (_mm256_set1_ps (c.high), x), _mm256_set1_ps (c.low));
}
} // namespace detail

// sin θ for |θ| <= 1.9 (a little beyond [0, π/2] on either side).
inline __m256 sinQuarter (__m256 theta) noexcept
{
    return _mm256_mul_ps (detail::horner (detail::sinSeries, _mm256_mul_ps (theta, theta)), theta);
}

// cos v for |v| <= π/2.
inline __m256 cosQuarter (__m256 v) noexcept
{
    return detail::horner (detail::cosSeries, _mm256_mul_ps (v, v));
}

namespace detail
{
// x in [0, 2π] folded into [0, π/2] by steps that are exact in float: cos x = cos (2π - x) and
// sin x = -sin (2π - x) bring x into [0, π] (`upper`: x was above π); then cos x = -cos (π - x)
// and sin x = sin (π - x) bring it into [0, π/2] (`far`: it was above π/2).
struct Folded
{
    __m256 x, upper, far;
};

inline Folded foldToQuarter (__m256 x) noexcept
{
    const auto halfTurn = split (pi), turn = split (2.0 * pi);
    const __m256 upper = _mm256_cmp_ps (x, _mm256_set1_ps (halfTurn.high), _CMP_GT_OQ);
    x = _mm256_blendv_ps (x, reflect (turn, x), upper);
    const __m256 far = _mm256_cmp_ps (x, _mm256_set1_ps ((float) (0.5 * pi)), _CMP_GT_OQ);
    return { _mm256_blendv_ps (x, reflect (halfTurn, x), far), upper, far };
}

inline __m256 negateWhere (__m256 mask, __m256 v) noexcept { return _mm256_xor_ps (v, _mm256_and_ps (mask, _mm256_set1_ps (-0.0f))); }
} // namespace detail

// cos x and sin x for x in [0, 2π].
inline __m256 cos0To2Pi (__m256 x) noexcept
{
    const auto f = detail::foldToQuarter (x);
    return detail::negateWhere (f.far, cosQuarter (f.x));
}

inline __m256 sin0To2Pi (__m256 x) noexcept
{
    const auto f = detail::foldToQuarter (x);
    return detail::negateWhere (f.upper, sinQuarter (f.x));
}

// tan a for a in [0, 1.42] (up to a cutoff of 0.45 of the sample rate): about 1e-6 relative
// at the top, where the cosine is small.
inline __m256 tanUpTo045Pi (__m256 a) noexcept
{
    return _mm256_div_ps (sinQuarter (a), cosQuarter (a));
}

// 2^(cents / 1200) for |cents| <= 300: the pitch ratio of an offset in cents.
inline __m256 exp2Cents (__m256 cents) noexcept
{
    return detail::horner (detail::exp2CentsSeries, cents);
}
} // namespace vmath
