#include "engine/SawStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// The vector kernels of the saw stack against its per-sample formulas, from the same state:
// a held pitch must advance the phases bit for bit alike; moving pitch and pan may differ
// within 0.01 cent and 1e-5 of gain.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 512;
constexpr double centsPerRelativeError = 1200.0 / 0.69314718055994530942;

struct Situation
{
    const char* name;
    float driftCents, driftPan, oscShape;
    bool moving;   // wanders far from their targets, where they move fastest
    bool wrapping; // drift cycles that wrap during the block
    std::function<float (int)> lfoCents, lfoPan; // per sample, or empty
    float detuneCents = 50.0f; // of the outermost saws
    // Saw 1, at rest, reaches the end of its drift cycle near the block's end, where its phase
    // summed in float has run ahead of the exact sum.
    bool restingSawWrapsLate = false;
};

struct Result
{
    std::vector<float> left, right;
    std::unique_ptr<SawStack> stack;
};

Result render (const Situation& s, bool vector)
{
    auto random = std::make_unique<RandomSource>();
    random->useFixedSeed (77);

    Result r;
    r.stack = std::make_unique<SawStack>();
    auto& stack = *r.stack;
    stack.count = 24;
    for (int k = 0; k < stack.count; ++k)
    {
        const auto i = (size_t) k;
        const float x = 2.0f * (float) k / 23.0f - 1.0f;
        stack.detuneCents[i] = s.detuneCents * x;
        stack.panPosition[i] = 0.9f * x;
        stack.weight[i] = k == 12 ? 1.0f : 0.8f;
        stack.driftIncrement[i] = (0.05f + 0.35f * (float) k / 23.0f) / (float) rate;
        stack.cyclePhase[i] = s.wrapping && k % 3 == 0 ? 1.0f - 0.4f * (float) k / 23.0f * 0.001f : 0.004f + 0.001f * (float) k;
        stack.wander[i] = s.moving && k % 2 == 0 ? -0.9f : 0.3f;
        stack.wanderTarget[i] = s.moving && k % 2 == 0 ? 0.95f : 0.3f;
        stack.phase[i] = 0.037 * k;
    }
    if (s.restingSawWrapsLate)
    {
        stack.driftIncrement[1] = (float) (0.0596 / rate);
        stack.cyclePhase[1] = 0.999359548f;
    }
    stack.frequency = 261.63f;
    stack.sampleRate = rate;
    stack.driftCents = s.driftCents;
    stack.driftPan = s.driftPan;
    stack.oscShape = s.oscShape;
    stack.norm = 1.0f / std::sqrt (24.0f);
    stack.random = random.get();
    stack.voiceIndex = 3;

    std::vector<float> cents (blockLength), pan (blockLength);
    for (int j = 0; j < blockLength; ++j)
    {
        cents[(size_t) j] = s.lfoCents ? s.lfoCents (j) : 0.0f;
        pan[(size_t) j] = s.lfoPan ? s.lfoPan (j) : 0.0f;
    }

    SawStack::allowVectorKernels (vector);
    auto workspace = std::make_unique<SawStack::Workspace>();
    r.left.resize (blockLength);
    r.right.resize (blockLength);
    stack.begin (blockLength, (bool) s.lfoCents, (bool) s.lfoPan);
    for (int start = 0; start < blockLength; start += SawStack::maxRun)
        stack.render (r.left.data() + start, r.right.data() + start, SawStack::maxRun,
                      s.lfoCents ? cents.data() + start : nullptr, s.lfoPan ? pan.data() + start : nullptr, *workspace);
    stack.end();
    SawStack::allowVectorKernels (true);
    stack.random = nullptr;
    return r;
}

TEST (SawStackKernel, VectorsMatchThePerSampleFormulas)
{
    if (! SawStack::vectorAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";

    auto sweepingPan = [] (int j) { return 1.6f * std::sin (0.02f * (float) j) + (j % 100 < 50 ? 0.3f : -0.3f); };
    auto sweepingCents = [] (int j) { return 50.0f * std::sin (0.013f * (float) j) * (j % 128 < 64 ? 1.0f : -1.0f); };

    const Situation situations[] = {
        { "held pitch and pan, moving wander without drift", 0.0f, 0.0f, 0.5f, true, true, {}, {} },
        { "held pitch, the LFO turns the pan past both ends", 0.0f, 0.0f, 0.0f, false, false, {}, sweepingPan },
        { "held pitch, the wander moves the pan", 0.0f, 0.35f, 0.5f, true, false, {}, {} },
        { "held pitch, wander and LFO move the pan", 0.0f, 0.35f, 1.0f, true, true, {}, sweepingPan },
        { "the wander moves the pitch", 18.0f, 0.0f, 0.0f, true, true, {}, {} },
        { "the LFO moves the pitch with jumps", 3.0f, 0.0f, 0.5f, false, false, sweepingCents, {} },
        { "everything moves", 18.0f, 0.35f, 0.5f, true, true, sweepingCents, sweepingPan },
        { "a saw at rest wraps its drift cycle late in the block", 18.0f, 0.35f, 0.5f, false, false, {}, {}, 50.0f, true },
    };

    for (const auto& s : situations)
    {
        const auto literal = render (s, false);
        const auto fast = render (s, true);
        const bool pitchHolds = (s.driftCents == 0.0f || ! s.moving) && ! s.lfoCents;

        // Gains within 1e-5 of the formula's, over the 24 weighted saws of at most unit size.
        float weights = 0.0f;
        for (int k = 0; k < 24; ++k)
            weights += literal.stack->weight[(size_t) k];
        const float outputTolerance = pitchHolds ? 1.0e-5f * weights * literal.stack->norm : 0.0f;

        for (int j = 0; pitchHolds && j < blockLength; ++j)
        {
            ASSERT_NEAR (fast.left[(size_t) j], literal.left[(size_t) j], outputTolerance) << s.name << ", sample " << j;
            ASSERT_NEAR (fast.right[(size_t) j], literal.right[(size_t) j], outputTolerance) << s.name << ", sample " << j;
        }

        for (int k = 0; k < 24; ++k)
        {
            const auto i = (size_t) k;
            const auto& a = *literal.stack;
            const auto& b = *fast.stack;
            EXPECT_EQ (b.wanderTarget[i], a.wanderTarget[i]) << s.name << ", saw " << k;
            EXPECT_EQ (b.cyclePhase[i], a.cyclePhase[i]) << s.name << ", saw " << k;
            EXPECT_NEAR (b.wander[i], a.wander[i], 1.0e-5f) << s.name << ", saw " << k;

            // A saw at rest holds its pitch even beside saws whose pitch drifts.
            const bool atRest = ! (s.moving && k % 2 == 0) && ! (s.wrapping && k % 3 == 0) && ! (s.restingSawWrapsLate && k == 1);
            if (pitchHolds || (atRest && ! s.lfoCents))
            {
                EXPECT_EQ (b.phase[i], a.phase[i]) << s.name << ", saw " << k;
            }
            else
            {
                // The phases started alike and advanced by about 2.8 cycles: a pitch within
                // 0.01 cent keeps them within 0.01 / 1731 of that.
                double difference = b.phase[i] - a.phase[i];
                difference -= std::floor (difference + 0.5);
                EXPECT_LT (std::abs (difference) / 3.0 * centsPerRelativeError, 0.01) << s.name << ", saw " << k;
            }
        }
    }
}
} // namespace

// The pitch ratio of a saw at rest comes from powf even where its vector computes the moving
// pitch of other saws with a polynomial that differs from powf in the last bit of one ratio
// in twenty: hundreds of ratios must all advance their phases exactly.
TEST (SawStackKernel, SawsAtRestBesideDriftingOnesKeepTheExactPitch)
{
    if (! SawStack::vectorAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";

    for (int trial = 0; trial < 40; ++trial)
    {
        Situation s { "drifting and resting saws", 18.0f, 0.35f, 0.5f, true, false, {}, {} };
        s.detuneCents = 7.0f + 1.61f * (float) trial;
        const auto literal = render (s, false);
        const auto fast = render (s, true);
        for (int k = 1; k < 24; k += 2) // the odd saws are at rest
            ASSERT_EQ (fast.stack->phase[(size_t) k], literal.stack->phase[(size_t) k]) << "detune " << s.detuneCents << ", saw " << k;
    }
}
