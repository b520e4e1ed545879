#include "engine/VoiceRenderer.h"

#include "engine/LfoShapes.h"
#include "engine/OscillatorShapes.h"
#include "engine/PolyBlep.h"
#include "engine/SynthModes.h"
#include "engine/UnisonSpread.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;

void setFilterType (Voice& v, int filterType)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    const auto type = filterType == 0 ? Type::lowpass : (filterType == 1 ? Type::bandpass : Type::highpass);
    v.filterL.setType (type);
    v.filterR.setType (type);
}

float shapedOscillator (float t, float dt, float shape) noexcept
{
    const float blep = polyBlep (t, dt);
    const float saw = rawSaw (t) - blep;
    float t2 = t + 0.5f;
    if (t2 >= 1.0f)
        t2 -= 1.0f;
    const float square = rawSquare (t) + blep - polyBlep (t2, dt);
    return blendShape (saw, square, shape);
}

void advancePhase (double& phase, double dt) noexcept
{
    phase += dt;
    if (phase >= 1.0)
        phase -= 1.0;
    // Only a pitch above the sample rate can get here; keep the phase in range regardless.
    if (phase >= 1.0)
        phase -= std::floor (phase);
}
} // namespace

void renderVoice (Voice& v, const ParamSnapshot& p, float* left, float* right, int n,
                  RandomSource& random, int voiceIndex)
{
    v.ampEnv.setParameters (envelopeParameters (p));

    for (int i = 0; i < n; ++i)
        v.unisonCount.getNextValue();
    const float U = v.unisonCount.getCurrentValue();

    // Oscillator values that hold for the whole block.
    const int I = (int) U;
    const float f = U - (float) I;
    const int N = std::min (f > 0.0001f ? I + 1 : I, Voice::maxSaws);
    const auto& laws = modeLaws (p.mode);

    float detuneOffsets[Voice::maxSaws], panOffsets[Voice::maxSaws];
    computeSpread (N, p.detuneCurveExponent, detuneOffsets);
    computeSpread (N, laws.panCurveExponent, panOffsets);

    float detuneCents[Voice::maxSaws], panPos[Voice::maxSaws], gain[Voice::maxSaws];
    const int centre = N / 2;
    for (int k = 0; k < N; ++k)
    {
        detuneCents[k] = p.detune * laws.maxDetuneCents * detuneOffsets[k];
        panPos[k] = p.width * panOffsets[k];
        gain[k] = k == centre ? 1.0f : p.mix;
    }

    const float norm = 1.0f / std::sqrt (std::max (U, 1.0f));
    const float driftCents = p.drift * laws.driftPitchCents;
    const float driftPan = p.drift * laws.driftPan;
    const bool partialLastSaw = f > 0.0001f && N - 1 == I;

    // Filter values that hold for the whole block.
    setFilterType (v, p.filterType);
    const float q = 0.5f + 8.5f * p.resonance;
    v.filterL.setResonance (q);
    v.filterR.setResonance (q);
    const float baseCutoff = p.cutoffHz * std::pow (2.0f, p.keyTrack * std::log2 (std::max (v.frequency, 20.0f) / 261.63f));
    const float maxCutoff = (float) (0.45 * v.sampleRate);
    const float lfoIncrement = (float) (p.lfoRateHz / v.sampleRate);
    const double driftTimeStep = 1.0 / v.sampleRate;
    const double subIncrement = ((double) v.frequency * 0.5) / v.sampleRate;

    for (int j = 0; j < n; ++j)
    {
        const float lfo = lfoValue (p.lfoWaveform, v.lfoPhase, v.lfoHeldValue);
        v.lfoPhase += lfoIncrement;
        if (v.lfoPhase >= 1.0f)
        {
            v.lfoPhase -= 1.0f;
            if (p.lfoWaveform == (int) LfoWaveform::sampleAndHold)
                v.lfoHeldValue = 2.0f * random.nextSampleAndHold (voiceIndex) - 1.0f;
        }

        const float m = p.lfoDepth * lfo;
        const float lfoCents = p.lfoDestination == (int) LfoDestination::pitch ? 50.0f * m : 0.0f;
        const float lfoHz = p.lfoDestination == (int) LfoDestination::filter ? 3000.0f * m : 0.0f;
        const float lfoPan = p.lfoDestination == (int) LfoDestination::pan ? m : 0.0f;
        const float lfoAmp = p.lfoDestination == (int) LfoDestination::amp ? 1.0f + 0.5f * m : 1.0f;

        const float e = v.ampEnv.getNextSample();

        const float x = p.envAmount * e * 6000.0f + baseCutoff + lfoHz;
        const float cutoff = x < 20.0f ? 20.0f : std::min (x, maxCutoff);
        v.filterL.setCutoffFrequency (cutoff);
        v.filterR.setCutoffFrequency (cutoff);

        float sL = 0.0f, sR = 0.0f;
        for (int k = 0; k < N; ++k)
        {
            auto& d = v.drift[(size_t) k];
            d.cyclePhase += (float) (d.rateHz * driftTimeStep);
            if (d.cyclePhase >= 1.0f)
            {
                d.cyclePhase -= 1.0f;
                d.wanderTarget = 2.0f * random.nextDriftTarget (voiceIndex, k) - 1.0f;
            }
            d.wander += (d.wanderTarget - d.wander) * (0.5f - 0.5f * std::cos (2.0f * pi * d.cyclePhase));

            const float cents = d.wander * driftCents + detuneCents[k] + lfoCents;
            const float ratio = std::pow (2.0f, cents / 1200.0f);
            const double dt = (double) (ratio * v.frequency) / v.sampleRate;

            const float t = (float) v.sawPhases[(size_t) k];
            const float s = shapedOscillator (t, (float) dt, p.oscShape);
            advancePhase (v.sawPhases[(size_t) k], dt);

            const float pos = juce::jlimit (-1.0f, 1.0f, d.wander * driftPan + panPos[k] + lfoPan);
            const float theta = (0.5f * pos + 0.5f) * (pi * 0.5f);
            const float w = (partialLastSaw && k == N - 1) ? f : 1.0f;

            sL += s * gain[k] * std::cos (theta) * w;
            sR += s * gain[k] * std::sin (theta) * w;
        }
        sL *= norm;
        sR *= norm;

        if (p.subLevel > 0.0001f)
        {
            const float s = shapedOscillator ((float) v.subPhase, (float) subIncrement, p.oscShape);
            advancePhase (v.subPhase, subIncrement);
            const float sub = p.subLevel * s * 0.7f;
            sL += sub;
            sR += sub;
        }

        const float yL = v.filterL.processSample (0, sL);
        const float yR = v.filterR.processSample (0, sR);

        const float a = e * v.velocity * lfoAmp;
        left[j] += a * yL;
        right[j] += a * yR;
    }
}
