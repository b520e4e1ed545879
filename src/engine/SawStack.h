#pragma once

#include "engine/DriftState.h"
#include "engine/RandomSource.h"

#include <array>

// The unison saws of one voice for a run of samples, with everything that holds for the
// block worked out once. The per-saw state lives here in struct-of-arrays form while the
// block renders and goes back into the voice afterwards.
struct SawStack
{
    static constexpr int maxSaws = 24;
    static constexpr int maxChunk = 256;

    // Per saw, for the block.
    int count = 0;
    alignas (32) std::array<float, maxSaws> detuneCents {};
    alignas (32) std::array<float, maxSaws> panPosition {};
    alignas (32) std::array<float, maxSaws> weight {};          // gain of the saw times its fade-in
    alignas (32) std::array<float, maxSaws> driftIncrement {};  // cycle phase step per sample

    // Per saw state, copied in from the voice before and out after the block.
    alignas (32) std::array<float, maxSaws> cyclePhase {};
    alignas (32) std::array<float, maxSaws> wander {};
    alignas (32) std::array<float, maxSaws> wanderTarget {};
    alignas (32) std::array<double, maxSaws> phase {};

    // For the whole stack.
    float frequency = 440.0f;
    double sampleRate = 44100.0;
    float driftCents = 0.0f;
    float driftPan = 0.0f;
    float oscShape = 0.0f;
    float norm = 1.0f;

    // Where new drift targets come from.
    RandomSource* random = nullptr;
    int voiceIndex = 0;

    // Writes the stack's stereo output for n samples (n <= maxChunk) into outL and outR.
    // lfoCents and lfoPan hold one value per sample, or are null where the LFO does not
    // reach pitch or pan.
    void render (float* outL, float* outR, int n, const float* lfoCents, const float* lfoPan);

    // The literal per-sample computation; also used where the processor lacks AVX2.
    void renderScalar (float* outL, float* outR, int n, const float* lfoCents, const float* lfoPan);

    // The same results from 8-saw vectors (AVX2 and FMA).
    void renderVector (float* outL, float* outR, int n, const float* lfoCents, const float* lfoPan);

    // True where the processor has AVX2 and FMA and the vector kernels are allowed.
    static bool vectorAvailable() noexcept;

    // Lets tests run the scalar fallback on machines that have AVX2.
    static void allowVectorKernels (bool allowed) noexcept;

    // Draws a new wander target for saw k after its drift cycle wrapped.
    float nextWanderTarget (int k) noexcept { return 2.0f * random->nextDriftTarget (voiceIndex, k) - 1.0f; }
};
