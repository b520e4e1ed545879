#pragma once

#include "engine/VoiceFilter.h"

// The filters of up to eight voices run side by side, one vector lane per voice: each filter
// waits on its own previous sample, and side by side that wait is paid once for all voices.
// Each voice's arithmetic stays exactly that of VoiceFilter::process.
namespace filterbank
{
constexpr int slots = 8;

// One run of m samples. Per-sample values are interleaved by slot: sample j of slot i at
// [j * slots + i], for all eight slots; the sources are m contiguous samples per used slot.
struct Run
{
    int used = 0; // slots 0 .. used - 1 hold voices
    VoiceFilter* filterL[slots] {};
    VoiceFilter* filterR[slots] {};
    const float* sourceL[slots] {};
    const float* sourceR[slots] {};
    const float* g = nullptr;
    const float* h = nullptr;
    const float* amplitude = nullptr;
    float R2 = 1.0f;
    FilterMode mode = FilterMode::lowpass;
};

// Filters each used slot's sources and adds amplitude × output into left and right.
void run (const Run& r, float* left, float* right, int m) noexcept;

namespace detail
{
void runVector (const Run& r, float* left, float* right, int m) noexcept;
} // namespace detail
} // namespace filterbank
