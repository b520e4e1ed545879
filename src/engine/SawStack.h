#pragma once

#include "engine/DriftState.h"
#include "engine/RandomSource.h"

#include <array>

// The unison saws of one voice for one block, with everything that holds for the block
// worked out once. The per-saw state lives here in struct-of-arrays form while the block
// renders and goes back into the voice afterwards.
//
// A block is rendered as begin (n), then render() for consecutive runs of up to maxRun
// samples that add up to n, then end().
struct SawStack
{
    static constexpr int maxSaws = 24;
    static constexpr int maxRun = 64;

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

    // The pitch ratios of this voice's held saws in earlier blocks, each with the offset in
    // cents it was computed from (the ratio depends on nothing else); both maxSaws long.
    float* heldCents = nullptr;
    float* heldRatio = nullptr;

    // Working memory of the vector kernels for one run, shared by all stacks: per sample of
    // the run, eight lanes of each value.
    struct Workspace
    {
        alignas (32) float wander[maxRun * 8];
        alignas (32) float pull[maxRun * 8];
        alignas (32) double dt[maxRun * 8];
        alignas (32) float invDt[maxRun * 8];
        alignas (32) float baseL[maxRun * 8];
        alignas (32) float baseR[maxRun * 8];
        alignas (32) float sumL[maxRun * 8];
        alignas (32) float sumR[maxRun * 8];
        alignas (32) double lfoRatio[maxRun];
        alignas (32) float lfoInverseRatio[maxRun];
        alignas (32) float turnCos[maxRun];
        alignas (32) float turnSin[maxRun];
    };

    // Readies the block: n samples in all; `pitchLfo` and `panLfo` say whether render() will
    // get per-sample LFO values for pitch and pan.
    void begin (int n, bool pitchLfo, bool panLfo);

    // Writes the stack's stereo output for the next m samples (m <= maxRun) into outL and
    // outR. lfoCents and lfoPan hold one value per sample, or are null where the LFO does not
    // reach pitch or pan.
    void render (float* outL, float* outR, int m, const float* lfoCents, const float* lfoPan, Workspace& workspace);

    // Puts the saws' state back in their own order.
    void end();

    // The literal per-sample computation; also used where the processor lacks AVX2.
    void renderScalar (float* outL, float* outR, int n, const float* lfoCents, const float* lfoPan);

    // True where the processor has AVX2 and FMA and the vector kernels are allowed.
    static bool vectorAvailable() noexcept;

    // Lets tests run the scalar fallback on machines that have AVX2.
    static void allowVectorKernels (bool allowed) noexcept;

    // Draws a new wander target for saw k after its drift cycle wrapped.
    float nextWanderTarget (int k) noexcept { return 2.0f * random->nextDriftTarget (voiceIndex, k) - 1.0f; }

    // The saws of a block for the vector kernels, reordered so that each vector of eight
    // holds saws that need the same work, with what holds for the block worked out.
    struct Lanes
    {
        alignas (32) float cyclePhase[maxSaws];
        alignas (32) float wander[maxSaws];
        alignas (32) float wanderTarget[maxSaws];
        alignas (32) float increment[maxSaws];
        alignas (32) float detuneCents[maxSaws];
        alignas (32) float panPosition[maxSaws];
        alignas (32) float panBase[maxSaws];     // spread and wander, while the wander holds
        alignas (32) float weight[maxSaws];
        alignas (32) float gainL[maxSaws];       // held pan: weight × cos θ; turning pan: weight × cos α
        alignas (32) float gainR[maxSaws];       // held pan: weight × sin θ; turning pan: weight × sin α
        alignas (32) double dt[maxSaws];         // held pitch: the phase step, as the formula gives it
        alignas (32) float invDt[maxSaws];
        alignas (32) int pitchMoves[maxSaws];    // all bits set where a moving wander moves the pitch
        alignas (32) double phase[maxSaws];
        int saw[maxSaws];                        // index in the stack, -1 for padding
        int vectors = 0;
        int kind[maxSaws / 8] {};                // which kernel each vector runs
        bool drifting[maxSaws / 8] {};           // the vector holds a saw whose wander moves
    };

private:
    bool vectorRun = false;
    Lanes vectorLanes;

    bool fitsVectors (bool pitchLfo) const noexcept;
    void beginVector (int n, bool pitchLfo, bool panLfo);
    void renderVector (float* outL, float* outR, int m, const float* lfoCents, const float* lfoPan, Workspace& workspace);
    void endVector();
};
