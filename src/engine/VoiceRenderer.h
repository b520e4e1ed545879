#pragma once

#include "engine/ParamSnapshot.h"
#include "engine/RandomSource.h"
#include "engine/SawStack.h"
#include "engine/VoiceFilterBank.h"
#include "engine/Voice.h"

#include <array>

// Renders the active voices of a block and adds them into the output: for each voice its LFO,
// envelope, saw stack and sub oscillator, its two filters, then the envelope and velocity
// gain. The voices' per-sample control values and their filters run side by side, a short
// run of samples at a time; this object holds the working memory for that, so that a block
// allocates nothing and keeps large arrays off the audio thread's stack.
class VoiceRenderer
{
public:
    static constexpr int maxVoices = 8;

    // Adds the next n samples of every active voice of voices[0 .. count - 1] into left and
    // right. `random` gives each voice (by its index) its random draws. Returns true if any
    // voice was active.
    bool render (Voice* voices, int count, const ParamSnapshot& p, float* left, float* right, int n,
                 RandomSource& random);

    // The spread positions of the last saw count and curve asked for: the same for every voice
    // and every block until the parameters move.
    struct SpreadCache
    {
        const float* positions (int count, float exponent);

    private:
        int count = -1;
        float exponent = 0.0f;
        std::array<float, SawStack::maxSaws> values {};
    };

private:
    static constexpr int run = SawStack::maxRun;
    static constexpr int slots = filterbank::slots;
    static_assert (maxVoices <= slots);

    struct Active
    {
        Voice* voice = nullptr;
        int index = 0;
        float lfoIncrement = 0.0f;
        double subIncrement = 0.0;
    };

    std::array<SawStack, maxVoices> stacks;
    std::array<Active, maxVoices> active;
    SawStack::Workspace stackWorkspace;
    SpreadCache detuneSpread, panSpread;

    // Per voice (by index), the pitch ratios of its held saws and the offsets they belong to.
    std::array<std::array<float, SawStack::maxSaws>, maxVoices> heldCents = unsetCents();
    std::array<std::array<float, SawStack::maxSaws>, maxVoices> heldRatio {};

    static std::array<std::array<float, SawStack::maxSaws>, maxVoices> unsetCents() noexcept;

    // Per-sample values of a run, interleaved by slot: sample j of slot i at [j * slots + i].
    alignas (32) float lfoPhase[run * slots] {};
    alignas (32) float lfo[run * slots] {};
    alignas (32) float envelope[run * slots] {};
    alignas (32) float cutoff[run * slots] {};
    alignas (32) float g[run * slots] {};
    alignas (32) float h[run * slots] {};
    alignas (32) float amplitude[run * slots] {};

    // Per slot, for the block: key-tracked cutoff, velocity, and the filter's coefficients
    // where the cutoff holds.
    float slotCutoff[slots] {}, slotVelocity[slots] {}, slotG[slots] {}, slotH[slots] {};

    // Per voice, the run's samples in order.
    alignas (32) float lfoCents[run] {};
    alignas (32) float lfoPan[run] {};
    alignas (32) float sourceL[maxVoices][run] {};
    alignas (32) float sourceR[maxVoices][run] {};
};
