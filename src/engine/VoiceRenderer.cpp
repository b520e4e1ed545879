#include "engine/VoiceRenderer.h"

#include "engine/BandLimitedOscillator.h"
#include "engine/BlockMath.h"
#include "engine/FilterCutoff.h"
#include "engine/LfoShapes.h"
#include "engine/SawStack.h"
#include "engine/SynthModes.h"
#include "engine/UnisonSpread.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;
constexpr int chunk = SawStack::maxChunk;

FilterMode filterMode (int filterType) noexcept
{
    return filterType == 0 ? FilterMode::lowpass : (filterType == 1 ? FilterMode::bandpass : FilterMode::highpass);
}

// Everything about the saw stack that holds for the block, and the voice's drift and phase
// state in the stack's working form.
void loadSawStack (SawStack& stack, const Voice& v, const ParamSnapshot& p, float U, RandomSource& random, int voiceIndex)
{
    const int I = (int) U;
    const float f = U - (float) I;
    const int N = std::min (f > 0.0001f ? I + 1 : I, Voice::maxSaws);
    const auto& laws = modeLaws (p.mode);

    float detuneOffsets[Voice::maxSaws], panOffsets[Voice::maxSaws];
    computeSpread (N, p.detuneCurveExponent, detuneOffsets);
    computeSpread (N, laws.panCurveExponent, panOffsets);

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

// The LFO's waveform values for n samples, advancing its phase (and, for Sample & Hold,
// drawing the next held value each time the phase wraps).
void runLfo (Voice& v, const ParamSnapshot& p, float increment, float* values, int n, RandomSource& random, int voiceIndex)
{
    const bool sampleAndHold = p.lfoWaveform == (int) LfoWaveform::sampleAndHold;
    const bool sine = p.lfoWaveform == (int) LfoWaveform::sine;
    float phases[chunk];

    for (int j = 0; j < n; ++j)
    {
        phases[j] = v.lfoPhase;
        if (! sine)
            values[j] = lfoValue (p.lfoWaveform, v.lfoPhase, v.lfoHeldValue);
        v.lfoPhase += increment;
        if (v.lfoPhase >= 1.0f)
        {
            v.lfoPhase -= 1.0f;
            if (sampleAndHold)
                v.lfoHeldValue = 2.0f * random.nextSampleAndHold (voiceIndex) - 1.0f;
        }
    }

    if (sine) // all at once, vectorised
        blockmath::sineOfPhase (phases, values, n);
}
} // namespace

void renderVoice (Voice& v, const ParamSnapshot& p, float* left, float* right, int n,
                  RandomSource& random, int voiceIndex)
{
    v.ampEnv.setParameters (envelopeParameters (p));

    for (int i = 0; i < n; ++i)
        v.unisonCount.getNextValue();
    const float U = v.unisonCount.getCurrentValue();

    SawStack stack;
    loadSawStack (stack, v, p, U, random, voiceIndex);

    const auto mode = filterMode (p.filterType);
    const float R2 = (float) (1.0 / (double) (0.5f + 8.5f * p.resonance));
    const float baseCutoff = keyTrackedCutoff (p.cutoffHz, p.keyTrack, v.frequency);
    const float lfoIncrement = (float) (p.lfoRateHz / v.sampleRate);
    const double subIncrement = ((double) v.frequency * 0.5) / v.sampleRate;

    const auto destination = (LfoDestination) p.lfoDestination;
    const bool cutoffMoves = p.envAmount != 0.0f || destination == LfoDestination::filter;

    auto cutoffFor = [&] (float e, float lfoHz) { return modulatedCutoff (p.envAmount, e, baseCutoff, lfoHz, v.sampleRate); };

    FilterCoefficients fixedCoefficients;
    if (! cutoffMoves)
    {
        const float cutoff = cutoffFor (0.0f, 0.0f);
        fixedCoefficients.R2 = R2;
        blockmath::filterCoefficients (&cutoff, v.sampleRate, R2, &fixedCoefficients.g, &fixedCoefficients.h, 1);
    }

    for (int start = 0; start < n; start += chunk)
    {
        const int m = std::min (chunk, n - start);
        float lfo[chunk], envelope[chunk], pitch[chunk], pan[chunk], g[chunk], h[chunk], sL[chunk], sR[chunk];

        runLfo (v, p, lfoIncrement, lfo, m, random, voiceIndex);
        for (int j = 0; j < m; ++j)
            envelope[j] = v.ampEnv.getNextSample();

        // The LFO reaches exactly one destination; the others stay neutral.
        for (int j = 0; j < m; ++j)
        {
            const float depth = p.lfoDepth * lfo[j];
            pitch[j] = 50.0f * depth;
            pan[j] = depth;
        }

        if (cutoffMoves)
        {
            float cutoff[chunk];
            const bool lfoOnFilter = destination == LfoDestination::filter;
            for (int j = 0; j < m; ++j)
                cutoff[j] = cutoffFor (envelope[j], lfoOnFilter ? 3000.0f * (p.lfoDepth * lfo[j]) : 0.0f);
            blockmath::filterCoefficients (cutoff, v.sampleRate, R2, g, h, m);
        }

        // At depth 0 the LFO adds exactly zero: the stack can then skip its per-sample pitch
        // and pan work.
        const bool lfoActive = p.lfoDepth != 0.0f;
        stack.render (sL, sR, m,
                      lfoActive && destination == LfoDestination::pitch ? pitch : nullptr,
                      lfoActive && destination == LfoDestination::pan ? pan : nullptr);

        if (p.subLevel > 0.0001f)
        {
            for (int j = 0; j < m; ++j)
            {
                const float s = bandLimitedShape ((float) v.subPhase, (float) subIncrement, p.oscShape);
                advancePhase (v.subPhase, subIncrement);
                const float sub = p.subLevel * s * 0.7f;
                sL[j] += sub;
                sR[j] += sub;
            }
        }

        const bool lfoOnAmp = destination == LfoDestination::amp;
        for (int j = 0; j < m; ++j)
        {
            const auto coefficients = cutoffMoves ? FilterCoefficients { g[j], R2, h[j] } : fixedCoefficients;
            const float yL = v.filterL.process (sL[j], coefficients, mode);
            const float yR = v.filterR.process (sR[j], coefficients, mode);
            const float lfoAmp = lfoOnAmp ? 1.0f + 0.5f * (p.lfoDepth * lfo[j]) : 1.0f;
            const float a = envelope[j] * v.velocity * lfoAmp;
            left[start + j] += a * yL;
            right[start + j] += a * yR;
        }
    }

    storeSawStack (stack, v);
}
