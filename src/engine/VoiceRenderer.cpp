/*
 * Renders the active voices a run at a time. Each voice's drift and phases move into a SawStack at
 * block start and go back into the voice at block end. Within each run, the LFO and envelope
 * advance sample by sample per voice; then amplitude and filter coefficients are computed for all
 * eight slots. After that, each voice's saws and sub fill its source buffers, and the filter bank
 * filters them and adds them into the output. SpreadCache lets voices share spread positions while
 * the saw count and curve hold.
 */
#include "engine/VoiceRenderer.h"

#include "engine/BlockMath.h"
#include "engine/FilterCutoff.h"
#include "engine/LfoShapes.h"
#include "engine/SawStack.h"
#include "engine/SynthModes.h"
#include "engine/UnisonSpread.h"
#include "engine/VoiceFilterBank.h"

#include <cmath>
#include <limits>

using SpreadCache = VoiceRenderer::SpreadCache;

namespace
{
FilterMode filterMode (int filterType) noexcept
{
    // Any filterType other than 0 or 1 gives highpass.
    return filterType == 0 ? FilterMode::lowpass : (filterType == 1 ? FilterMode::bandpass : FilterMode::highpass);
}

// Everything about the saw stack that holds for the block, and the voice's drift and phase
// state in the stack's working form.
void loadSawStack (SawStack& stack, const Voice& v, const ParamSnapshot& p, float U, RandomSource& random, int voiceIndex,
                   SpreadCache& detuneSpread, SpreadCache& panSpread)
{
    // U is the smoothed unison count. For U = 6.4: I = 6, f = 0.4 and N = 7, so saw 6 plays at 0.4
    // × mix. For U = 24.5, N is capped at 24 and no saw is partial.
    const int I = (int) U;
    const float f = U - (float) I;
    const int N = std::min (f > 0.0001f ? I + 1 : I, Voice::maxSaws);
    const auto& laws = modeLaws (p.mode);

    const float* detuneOffsets = detuneSpread.positions (N, p.detuneCurveExponent);
    const float* panOffsets = panSpread.positions (N, laws.panCurveExponent);

    // The centre saw always plays at full weight; the others follow mix.
    const int centre = N / 2;
    const bool partialLastSaw = f > 0.0001f && N - 1 == I;
    const double driftTimeStep = 1.0 / v.sampleRate;

    stack.count = N;
    for (int k = 0; k < N; ++k)
    {
        const auto i = (size_t) k;
        stack.detuneCents[i] = p.detune * laws.maxDetuneCents * detuneOffsets[k];
        stack.panPosition[i] = p.width * panOffsets[k];
        stack.weight[i] = (k == centre ? 1.0f : p.mix) * ((partialLastSaw && k == N - 1) ? f : 1.0f);
        // Drift rate in cycles per sample.
        stack.driftIncrement[i] = (float) (v.drift[i].rateHz * driftTimeStep);
        stack.cyclePhase[i] = v.drift[i].cyclePhase;
        stack.wander[i] = v.drift[i].wander;
        stack.wanderTarget[i] = v.drift[i].wanderTarget;
        stack.phase[i] = v.sawPhases[i];
    }

    stack.frequency = v.frequency;
    stack.sampleRate = v.sampleRate;
    stack.driftCents = p.drift * laws.driftPitchCents;
    stack.driftPan = p.drift * laws.driftPan;
    stack.oscShape = p.oscShape;
    // For U = 4, norm is 0.5; counts below 1 get no boost.
    stack.norm = 1.0f / std::sqrt (std::max (U, 1.0f));
    stack.random = &random;
    stack.voiceIndex = voiceIndex;
}

void storeSawStack (const SawStack& stack, Voice& v)
{
    for (int k = 0; k < stack.count; ++k)
    {
        const auto i = (size_t) k;
        v.drift[i].cyclePhase = stack.cyclePhase[i];
        v.drift[i].wander = stack.wander[i];
        v.drift[i].wanderTarget = stack.wanderTarget[i];
        v.sawPhases[i] = stack.phase[i];
    }
}

} // namespace

const float* VoiceRenderer::SpreadCache::positions (int newCount, float newExponent)
{
    // A count of -1 forces the first call to compute. The returned array is overwritten by the
    // next call with other arguments, so callers copy it first.
    if (newCount != count || ! (newExponent == exponent))
    {
        computeSpread (newCount, newExponent, values.data());
        count = newCount;
        exponent = newExponent;
    }
    return values.data();
}

// NaN compares unequal to every value, itself included, so no held offset matches an unset entry.
std::array<std::array<float, SawStack::maxSaws>, VoiceRenderer::maxVoices> VoiceRenderer::unsetCents() noexcept
{
    std::array<std::array<float, SawStack::maxSaws>, maxVoices> cents {};
    for (auto& voice : cents)
        voice.fill (std::numeric_limits<float>::quiet_NaN());
    return cents;
}

bool VoiceRenderer::render (Voice* voices, int count, const ParamSnapshot& p, float* left, float* right, int n,
                            RandomSource& random)
{
    // Slots follow voice order, and voices past maxVoices are ignored. index stays the voice's
    // own, for its random draws and held arrays.
    int used = 0;
    for (int i = 0; i < std::min (count, maxVoices); ++i)
        if (voices[i].isActive())
            active[(size_t) used++] = { &voices[i], i };

    if (used == 0)
        return false;

    // Unused slots get zeros, because the all-slot loops below read them.
    for (int slot = used; slot < slots; ++slot)
        slotCutoff[slot] = slotVelocity[slot] = slotG[slot] = slotH[slot] = 0.0f;

    const auto destination = (LfoDestination) p.lfoDestination;
    // Only pitch and pan are gated here; filter and amp multiply the LFO by 0 or 1 instead.
    const bool lfoActive = p.lfoDepth != 0.0f; // at depth 0 the LFO adds exactly zero
    const bool pitchLfo = lfoActive && destination == LfoDestination::pitch;
    const bool panLfo = lfoActive && destination == LfoDestination::pan;
    const bool lfoOnFilter = destination == LfoDestination::filter;
    const bool lfoOnAmp = destination == LfoDestination::amp;
    const bool sine = p.lfoWaveform == (int) LfoWaveform::sine;
    const bool sampleAndHold = p.lfoWaveform == (int) LfoWaveform::sampleAndHold;
    // With no envelope amount and the LFO elsewhere, the cutoff holds for the block, and its
    // coefficients are computed once per voice.
    const bool cutoffMoves = p.envAmount != 0.0f || lfoOnFilter;

    filterbank::Run filters;
    filters.used = used;
    filters.mode = filterMode (p.filterType);
    // Q = 0.5 + 8.5 × resonance: resonance 0 gives R2 = 2, and resonance 1 gives Q = 9, R2 ≈
    // 0.111.
    filters.R2 = (float) (1.0 / (double) (0.5f + 8.5f * p.resonance));
    filters.g = g;
    filters.h = h;
    filters.amplitude = amplitude;

    // Every voice of a block plays at the processor's sample rate.
    const double sampleRate = active[0].voice->sampleRate;

    for (int slot = 0; slot < used; ++slot)
    {
        auto& a = active[(size_t) slot];
        auto& v = *a.voice;

        v.ampEnv.setParameters (envelopeParameters (p));
        // The count for the whole block is the smoother's value at block end, so a change moves in
        // block-sized steps over the 30 ms ramp.
        for (int i = 0; i < n; ++i)
            v.unisonCount.getNextValue();

        auto& stack = stacks[(size_t) slot];
        loadSawStack (stack, v, p, v.unisonCount.getCurrentValue(), random, a.index, detuneSpread, panSpread);
        // Held arrays are indexed by voice, not slot, so they stay with the voice when slots
        // shift.
        stack.heldCents = heldCents[(size_t) a.index].data();
        stack.heldRatio = heldRatio[(size_t) a.index].data();
        stack.begin (n, pitchLfo, panLfo);

        a.lfoIncrement = (float) (p.lfoRateHz / v.sampleRate);
        // The sub plays an octave down: a 220 Hz note at 44100 Hz steps 110 / 44100 ≈ 0.00249 per
        // sample.
        a.subIncrement = ((double) v.frequency * 0.5) / v.sampleRate;
        slotCutoff[slot] = keyTrackedCutoff (p.cutoffHz, p.keyTrack, v.frequency);
        slotVelocity[slot] = v.velocity;
        if (! cutoffMoves)
        {
            const float fixedCutoff = modulatedCutoff (p.envAmount, 0.0f, slotCutoff[slot], 0.0f, sampleRate);
            blockmath::filterCoefficients (&fixedCutoff, sampleRate, filters.R2, &slotG[slot], &slotH[slot], 1);
        }

        filters.filterL[slot] = &v.filterL;
        filters.filterR[slot] = &v.filterR;
        filters.sourceL[slot] = sourceL[slot];
        filters.sourceR[slot] = sourceR[slot];
    }

    // Runs are at most SawStack::maxRun samples, the size of the per-run arrays.
    for (int start = 0; start < n; start += run)
    {
        const int m = std::min (run, n - start);

        // The LFO and the envelope of every voice, sample by sample (the LFO's phase and the
        // envelope each wait on their previous sample; side by side the voices do not wait
        // on each other).
        for (int j = 0; j < m; ++j)
        {
            for (int slot = 0; slot < used; ++slot)
            {
                auto& a = active[(size_t) slot];
                auto& v = *a.voice;
                const int i = j * slots + slot;
                // The phase is saved before it advances, so sample j uses its start phase. The
                // sine is then computed in one pass over all slots.
                lfoPhase[i] = v.lfoPhase;
                if (! sine)
                    lfo[i] = lfoValue (p.lfoWaveform, v.lfoPhase, v.lfoHeldValue);
                v.lfoPhase += a.lfoIncrement;
                if (v.lfoPhase >= 1.0f)
                {
                    v.lfoPhase -= 1.0f;
                    // Each wrap draws a new held value from this voice's own stream.
                    if (sampleAndHold)
                        v.lfoHeldValue = 2.0f * random.nextSampleAndHold (a.index) - 1.0f;
                }
                envelope[i] = v.ampEnv.getNextSample();
            }
        }
        if (sine)
            blockmath::sineOfPhase (lfoPhase, lfo, m * slots);

        // Cutoff and gain of every sample, for all eight slots (the unused ones compute from
        // zeros): a fixed count that the compiler turns into vector operations. The LFO reaches
        // exactly one destination; elsewhere it is multiplied by zero, which adds nothing.
        const float onFilter = lfoOnFilter ? 1.0f : 0.0f, onAmp = lfoOnAmp ? 1.0f : 0.0f;
        for (int j = 0; j < m; ++j)
            for (int slot = 0; slot < slots; ++slot)
            {
                const int i = j * slots + slot;
                // Amp LFO at depth 1: an LFO of +1 scales by 1.5, and -1 scales by 0.5.
                amplitude[i] = envelope[i] * slotVelocity[slot] * (1.0f + 0.5f * (p.lfoDepth * lfo[i] * onAmp));
            }

        if (cutoffMoves)
        {
            for (int j = 0; j < m; ++j)
                for (int slot = 0; slot < slots; ++slot)
                {
                    const int i = j * slots + slot;
                    // The filter LFO shifts the cutoff by up to 3000 × depth × lfo.
                    cutoff[i] = modulatedCutoff (p.envAmount, envelope[i], slotCutoff[slot], 3000.0f * (p.lfoDepth * lfo[i]) * onFilter, sampleRate);
                }
        }
        else
        {
            for (int j = 0; j < m; ++j)
                for (int slot = 0; slot < slots; ++slot)
                {
                    // The fixed coefficients are copied to every sample, so the filter bank reads
                    // one layout either way.
                    g[j * slots + slot] = slotG[slot];
                    h[j * slots + slot] = slotH[slot];
                }
        }
        if (cutoffMoves)
            blockmath::filterCoefficients (cutoff, sampleRate, filters.R2, g, h, m * slots);

        // Each voice's saws and sub.
        for (int slot = 0; slot < used; ++slot)
        {
            auto& v = *active[(size_t) slot].voice;
            // This slot's LFO column is copied to contiguous arrays; at depth × lfo = 1, pitch
            // moves 50 cents.
            if (pitchLfo || panLfo)
            {
                for (int j = 0; j < m; ++j)
                {
                    const float depth = p.lfoDepth * lfo[j * slots + slot];
                    lfoCents[j] = 50.0f * depth;
                    lfoPan[j] = depth;
                }
            }

            // nullptr tells the stack that this LFO destination is off.
            stacks[(size_t) slot].render (sourceL[slot], sourceR[slot], m, pitchLfo ? lfoCents : nullptr, panLfo ? lfoPan : nullptr,
                                         stackWorkspace);

            // The sub is skipped at levels of 0.0001 or less.
            if (p.subLevel > 0.0001f)
                blockmath::addSubOscillator (v.subPhase, active[(size_t) slot].subIncrement, p.oscShape, p.subLevel,
                                             sourceL[slot], sourceR[slot], m);
        }

        // Adds the filtered, amplitude-scaled voices into the output at this run's offset.
        filterbank::run (filters, left + start, right + start, m);
    }

    for (int slot = 0; slot < used; ++slot)
    {
        stacks[(size_t) slot].end();
        // Drift and phases go back into the voice, so the next block continues from here.
        storeSawStack (stacks[(size_t) slot], *active[(size_t) slot].voice);
    }

    return true;
}
