// Built with AVX2 and FMA.

#include "engine/VoiceFilterBank.h"

#include "engine/VectorOscillator.h"

#include <algorithm>

namespace filterbank::detail
{
namespace
{
// Rows: eight vectors of eight floats; afterwards element j of row i is the former element i
// of row j.
inline void transpose (__m256* r) noexcept
{
    // Unpack pairs rows within each 128-bit half, the shuffles group fours, and the 128-bit
    // permutes join low halves (0x20) and high halves (0x31).
    const __m256 t0 = _mm256_unpacklo_ps (r[0], r[1]), t1 = _mm256_unpackhi_ps (r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps (r[2], r[3]), t3 = _mm256_unpackhi_ps (r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps (r[4], r[5]), t5 = _mm256_unpackhi_ps (r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps (r[6], r[7]), t7 = _mm256_unpackhi_ps (r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps (t0, t2, 0x44), u1 = _mm256_shuffle_ps (t0, t2, 0xee);
    const __m256 u2 = _mm256_shuffle_ps (t1, t3, 0x44), u3 = _mm256_shuffle_ps (t1, t3, 0xee);
    const __m256 u4 = _mm256_shuffle_ps (t4, t6, 0x44), u5 = _mm256_shuffle_ps (t4, t6, 0xee);
    const __m256 u6 = _mm256_shuffle_ps (t5, t7, 0x44), u7 = _mm256_shuffle_ps (t5, t7, 0xee);
    r[0] = _mm256_permute2f128_ps (u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps (u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps (u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps (u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps (u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps (u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps (u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps (u3, u7, 0x31);
}

// The eight slots' samples j .. j + count - 1 (count up to 8) as one vector per sample.
inline void gatherSamples (const float* const* sources, int used, int j, int count, __m256* out) noexcept
{
    // Full group: each slot's eight contiguous samples load as a row, and the transpose turns row
    // k into sample j + k across slots. Source pointers at or past `used` are never read.
    if (count == 8)
    {
        for (int slot = 0; slot < slots; ++slot)
            out[slot] = slot < used ? _mm256_loadu_ps (sources[slot] + j) : _mm256_setzero_ps();
        transpose (out);
        return;
    }

    // Short group: the zero-initialised buffer leaves unused slots and the samples past count at
    // zero. It is aligned because _mm256_load_ps needs 32-byte alignment.
    alignas (32) float values[slots][slots] {};
    for (int slot = 0; slot < used; ++slot)
        for (int k = 0; k < count; ++k)
            values[k][slot] = sources[slot][j + k];
    for (int k = 0; k < slots; ++k)
        out[k] = _mm256_load_ps (values[k]);
}

// The two integrator states of eight filters, with lane i holding slot i.
struct State
{
    __m256 s1, s2;
};

// VoiceFilter::process on eight lanes, with the same operations in the same order.
template <FilterMode mode>
inline __m256 process (State& s, __m256 input, __m256 g, __m256 R2, __m256 h) noexcept
{
    // Separate multiplies and adds keep the scalar filter's order of operations, with no fused
    // steps.
    const __m256 yHP = _mm256_mul_ps (h, _mm256_sub_ps (_mm256_sub_ps (input, _mm256_mul_ps (s.s1, _mm256_add_ps (g, R2))), s.s2));
    const __m256 yBP = _mm256_add_ps (_mm256_mul_ps (yHP, g), s.s1);
    s.s1 = _mm256_add_ps (_mm256_mul_ps (yHP, g), yBP);
    const __m256 yLP = _mm256_add_ps (_mm256_mul_ps (yBP, g), s.s2);
    s.s2 = _mm256_add_ps (_mm256_mul_ps (yBP, g), yLP);

    if constexpr (mode == FilterMode::lowpass)
        return yLP;
    else if constexpr (mode == FilterMode::bandpass)
        return yBP;
    else
        return yHP;
}

// Lanes from `used` on start at zero, and their pointers are never read.
State load (VoiceFilter* const* filters, int used) noexcept
{
    alignas (32) float s1[slots] {}, s2[slots] {};
    for (int slot = 0; slot < used; ++slot)
    {
        s1[slot] = filters[slot]->s1;
        s2[slot] = filters[slot]->s2;
    }
    return { _mm256_load_ps (s1), _mm256_load_ps (s2) };
}

// Lanes from `used` on are discarded.
void store (const State& s, VoiceFilter* const* filters, int used) noexcept
{
    alignas (32) float s1[slots], s2[slots];
    _mm256_store_ps (s1, s.s1);
    _mm256_store_ps (s2, s.s2);
    for (int slot = 0; slot < used; ++slot)
    {
        filters[slot]->s1 = s1[slot];
        filters[slot]->s2 = s2[slot];
    }
}

template <FilterMode mode>
void runMode (const Run& r, float* left, float* right, int m) noexcept
{
    // State lives in registers for the whole run and is written back only at its end, so nothing
    // else may touch these filters in between.
    State stateL = load (r.filterL, r.used), stateR = load (r.filterR, r.used);
    const __m256 R2 = _mm256_set1_ps (r.R2);
    const __m256i slotIndex = _mm256_set_epi32 (7, 6, 5, 4, 3, 2, 1, 0);
    // Lane i is all ones when i < used. For used = 3, that is lanes 0, 1 and 2.
    const __m256 usedLanes = _mm256_castsi256_ps (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (r.used), slotIndex));

    // Groups of eight samples. For m = 13, a full group of 8 is followed by a short one of 5.
    for (int j = 0; j < m; j += slots)
    {
        const int count = std::min (slots, m - j);
        __m256 inL[slots], inR[slots];
        gatherSamples (r.sourceL, r.used, j, count, inL);
        gatherSamples (r.sourceR, r.used, j, count, inR);

        __m256 outL[slots], outR[slots];
        for (int k = 0; k < count; ++k)
        {
            // The index is a multiple of eight floats, so the aligned loads need g, h and
            // amplitude to start on 32-byte boundaries.
            const int i = (j + k) * slots;
            const __m256 g = _mm256_load_ps (r.g + i);
            const __m256 h = _mm256_load_ps (r.h + i);
            // Masking zeroes the amplitude of unused lanes. Their filters still run on zero input,
            // but they add nothing.
            const __m256 a = _mm256_and_ps (_mm256_load_ps (r.amplitude + i), usedLanes);
            outL[k] = _mm256_mul_ps (a, process<mode> (stateL, inL[k], g, R2, h));
            outR[k] = _mm256_mul_ps (a, process<mode> (stateR, inR[k], g, R2, h));
        }

        // For a full group, sumLanesOfEight gives every sample's voice sum at once. A short group
        // sums each sample's lanes separately.
        if (count == slots)
        {
            _mm256_storeu_ps (left + j, _mm256_add_ps (_mm256_loadu_ps (left + j), voscillator::sumLanesOfEight (outL)));
            _mm256_storeu_ps (right + j, _mm256_add_ps (_mm256_loadu_ps (right + j), voscillator::sumLanesOfEight (outR)));
        }
        else
        {
            for (int k = 0; k < count; ++k)
            {
                left[j + k] += voscillator::sumLanes (outL[k]);
                right[j + k] += voscillator::sumLanes (outR[k]);
            }
        }
    }

    // Writing back lets the next run continue from this run's last sample.
    store (stateL, r.filterL, r.used);
    store (stateR, r.filterR, r.used);
}
} // namespace

// The mode is chosen once per run, so the per-sample loop has no branch.
void runVector (const Run& r, float* left, float* right, int m) noexcept
{
    switch (r.mode)
    {
        case FilterMode::lowpass:  return runMode<FilterMode::lowpass> (r, left, right, m);
        case FilterMode::bandpass: return runMode<FilterMode::bandpass> (r, left, right, m);
        case FilterMode::highpass: return runMode<FilterMode::highpass> (r, left, right, m);
    }
}
} // namespace filterbank::detail
