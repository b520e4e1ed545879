/*
 * Renders the synth sample by sample in plain code. Up to eight voices each sum up to 24 PolyBLEP
 * oscillators with detune and pan spread, slow drift, an LFO and a sub oscillator, then pass
 * through a per-voice state-variable filter and ADSR. A shared tilt shelf pair and a smoothed
 * output gain act on the mix. processBlock clears the output, applies every MIDI event of the
 * block before the first sample, renders each active voice, then filters and scales the sum. Start
 * phases, drift targets and sample-and-hold values come from the random member keyed by voice and
 * note or oscillator index, so a fixed seed repeats the output.
 */
#include "ReferenceSynth.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;

// Smooths the jump at the phase wrap, with t the phase in 0..1 and dt the step per sample. Just
// after the wrap x = t/dt, so t = 0 gives -1. Just before it x = (t-1)/dt, so t = 1-dt gives 0 and
// t near 1 gives close to 1. A step of zero or less adds nothing.
float refPolyBlep (float t, float dt)
{
    if (dt <= 0) return 0;
    if (t < dt) { float x = t / dt; return 2 * x - x * x - 1; }
    if (t > 1 - dt) { float x = (t - 1) / dt; return x * x + 2 * x + 1; }
    return 0;
}

// Places n values evenly over -1..1 and bends them by |x|^exponent, keeping the sign: n = 5 with
// exponent 2 gives -1, -0.25, 0, 0.25, 1. A single value sits at 0, and n of zero or less writes
// nothing.
void refSpread (int n, float exponent, float* out)
{
    if (n > 1)
        for (int k = 0; k < n; ++k)
        {
            float x = 2.0f * (float) k / (float) (n - 1) - 1.0f;
            out[k] = powf (fabsf (x), exponent) * (x < 0 ? -1.0f : 1.0f);
        }
    else if (n == 1)
        out[0] = 0;
}

// Floors each time at 0.5 ms and keeps sustain within 0..1.
juce::ADSR::Parameters envelope (const ParamSnapshot& p)
{
    return { std::max (p.attackSeconds, 0.0005f), std::max (p.decaySeconds, 0.0005f),
             juce::jlimit (0.0f, 1.0f, p.sustain), std::max (p.releaseSeconds, 0.0005f) };
}
} // namespace

ReferenceSynth::ReferenceSynth (double rate, juce::int64 seed, const ParamSnapshot& p, float outputGainDb)
    : sampleRate (rate)
{
    random.useFixedSeed (seed);

    // Pass-through coefficients, which stay in place whenever updateTilt returns early.
    for (auto* f : { &lowL, &lowR, &highL, &highR })
        f->coefficients = new juce::dsp::IIR::Coefficients<float> (1, 0, 0, 1, 0, 0);

    for (auto& v : voices)
    {
        v.sampleRate = rate;
        for (int k = 0; k < 24; ++k)
        {
            // Each oscillator index gets its own fixed seed, so the drift rate (0.05 to 0.4 Hz),
            // start phase and wander match across voices and do not depend on the constructor's
            // seed.
            juce::Random r (k * 7919 + 104729);
            float r1 = r.nextFloat(), r2 = r.nextFloat(), r3 = r.nextFloat();
            v.drift[(size_t) k].rateHz = r1 * 0.35f + 0.05f;
            v.drift[(size_t) k].cyclePhase = r2;
            v.drift[(size_t) k].wander = v.drift[(size_t) k].wanderTarget = 2 * r3 - 1;
        }
        v.unisonCount.reset (rate, 0.03);
        // Snaps to the target so the count does not ramp at the start.
        v.unisonCount.setCurrentAndTargetValue (v.unisonCount.getTargetValue());
        v.ampEnv.setSampleRate (rate);
        v.ampEnv.setParameters (envelope (p));
        v.filterL.prepare ({ rate, 1, 1 });
        v.filterR.prepare ({ rate, 1, 1 });
        v.subPhase = 0;
    }

    for (auto* f : { &lowL, &lowR, &highL, &highR })
        f->reset();
    updateTilt (p.tilt);
    gain.reset (rate, 0.03);
    gain.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (outputGainDb));
}

// Rebuilds both shelves only when tilt moves by 0.001 or more. The low shelf gets -6t dB and the
// high shelf +6t dB around 1 kHz, so t = 1 cuts the lows by 6 dB and lifts the highs by 6 dB.
// Assigning into the existing coefficient objects keeps the filters pointing at them.
void ReferenceSynth::updateTilt (float t)
{
    if (std::abs (t - lastTilt) < 0.001f)
        return;
    lastTilt = t;
    auto low = juce::dsp::IIR::Coefficients<float>::makeLowShelf (sampleRate, 1000.0f, 0.707f, juce::Decibels::decibelsToGain (-6.0f * t));
    auto high = juce::dsp::IIR::Coefficients<float>::makeHighShelf (sampleRate, 1000.0f, 0.707f, juce::Decibels::decibelsToGain (6.0f * t));
    *lowL.coefficients = *low;
    *lowR.coefficients = *low;
    *highL.coefficients = *high;
    *highR.coefficients = *high;
}

void ReferenceSynth::handleMidi (const juce::MidiMessage& m, const ParamSnapshot& p)
{
    if (m.isNoteOn())
    {
        // A new note takes the first voice whose envelope is idle.
        int v = -1;
        for (int i = 0; i < 8 && v < 0; ++i)
            if (! voices[(size_t) i].ampEnv.isActive())
                v = i;
        // With all eight busy, the voice with the smallest stamp, the one started earliest, is
        // taken.
        if (v < 0)
        {
            v = 0;
            for (int i = 1; i < 8; ++i)
                if (stamps[(size_t) i] < stamps[(size_t) v])
                    v = i;
        }

        auto& voice = voices[(size_t) v];
        voice.sampleRate = sampleRate;
        voice.noteNumber = m.getNoteNumber();
        voice.velocity = m.getFloatVelocity();
        // Equal temperament from A 440 at note 69, so note 81 gives 880 Hz.
        voice.frequency = (float) (440.0 * std::pow (2.0, (voice.noteNumber - 69) / 12.0));
        // Start phases come from a seed tied to voice and note and are scaled by 1 - phaseLock, so
        // a phaseLock of 1 starts every oscillator at 0.
        juce::Random r (random.noteStartSeed (v, voice.noteNumber));
        for (auto& phase : voice.sawPhases)
            phase = r.nextDouble() * (1.0 - p.phaseLock);
        voice.subPhase = 0;
        voice.lfoPhase = 0;
        voice.lfoHeldValue = 0;
        voice.unisonCount.setCurrentAndTargetValue (voice.unisonCount.getTargetValue());
        voice.ampEnv.noteOn();
        // The counter grows on each note-on, so stamps order voices by start time.
        stamps[(size_t) v] = ++noteCounter;
    }
    else if (m.isNoteOff())
    {
        // Releases every active voice holding that note, not just one.
        for (auto& voice : voices)
            if (voice.ampEnv.isActive() && voice.noteNumber == m.getNoteNumber())
                voice.ampEnv.noteOff();
    }
    else if (m.isControllerOfType (120) || m.isControllerOfType (123))
    {
        // Controllers 120 and 123 (all sound off and all notes off) reset envelopes at once,
        // cutting voices without a release.
        for (auto& voice : voices)
            voice.ampEnv.reset();
    }
}

void ReferenceSynth::processBlock (float* left, float* right, int n, const juce::MidiBuffer& midi,
                                   const ParamSnapshot& p, float outputGainDb)
{
    juce::ScopedNoDenormals noDenormals;
    std::fill (left, left + n, 0.0f);
    std::fill (right, right + n, 0.0f);

    // The unison target is held to 7..24 oscillators.
    for (auto& v : voices)
        v.unisonCount.setTargetValue (juce::jlimit (7.0f, 24.0f, (float) p.voices));
    updateTilt (p.tilt);
    gain.setTargetValue (juce::Decibels::decibelsToGain (outputGainDb));

    // Every event of the block is applied before rendering, so each takes effect at the block
    // start whatever its position.
    for (const auto event : midi)
        handleMidi (event.getMessage(), p);

    for (int i = 0; i < 8; ++i)
        if (voices[(size_t) i].ampEnv.isActive())
            renderVoice (voices[(size_t) i], i, p, left, right, n);

    // Tilt and gain act on the voice sum per sample, the gain gliding over 30 ms toward its
    // target.
    for (int j = 0; j < n; ++j)
    {
        float l = highL.processSample (lowL.processSample (left[j]));
        float r = highR.processSample (lowR.processSample (right[j]));
        float g = gain.getNextValue();
        left[j] = g * l;
        right[j] = g * r;
    }
}

void ReferenceSynth::renderVoice (RefVoice& v, int index, const ParamSnapshot& p, float* left, float* right, int n)
{
    v.ampEnv.setParameters (envelope (p));
    // The unison smoother is stepped n times up front, so the whole block uses the count reached
    // at its end.
    for (int i = 0; i < n; ++i)
        v.unisonCount.getNextValue();

    // A fractional count adds one faded oscillator: U = 7.4 gives I = 7, f = 0.4 and N = 8, and
    // the eighth oscillator (index 7) is weighted by 0.4 below.
    const float U = v.unisonCount.getCurrentValue();
    const int I = (int) U;
    const float f = U - (float) I;
    int N = f > 0.0001f ? I + 1 : I;
    N = std::min (N, 24);

    // Per-mode tables are indexed by mode 0..2, and any other mode falls back to 0.
    const float maxCents[] = { 50, 70, 40 }, panExp[] = { 1.0f, 0.6f, 1.0f };
    const float driftDepth[] = { 3, 6, 18 }, driftPanDepth[] = { 0, 0, 0.35f };
    const int mode = p.mode >= 0 && p.mode <= 2 ? p.mode : 0;

    float detuneOffsets[24], panOffsets[24], detuneCents[24], panPos[24], gains[24];
    refSpread (N, p.detuneCurveExponent, detuneOffsets);
    refSpread (N, panExp[mode], panOffsets);
    for (int k = 0; k < N; ++k)
    {
        detuneCents[k] = p.detune * maxCents[mode] * detuneOffsets[k];
        panPos[k] = p.width * panOffsets[k];
    }
    // Level scales by 1/sqrt(U), so with 16 oscillators each plays at 0.25; counts below 1 are
    // treated as 1.
    const float norm = 1.0f / sqrtf (std::max (U, 1.0f));
    // The oscillator at N/2 plays at full level and the others at mix; for N = 8 that is index 4.
    const int centre = N / 2;
    const float driftCents = p.drift * driftDepth[mode];
    const float driftPan = p.drift * driftPanDepth[mode];
    for (int k = 0; k < N; ++k)
        gains[k] = k == centre ? 1.0f : p.mix;

    using Type = juce::dsp::StateVariableTPTFilterType;
    // 0 selects lowpass, 1 bandpass and any other value highpass.
    const auto type = p.filterType == 0 ? Type::lowpass : p.filterType == 1 ? Type::bandpass : Type::highpass;
    v.filterL.setType (type);
    v.filterR.setType (type);
    // Resonance 0..1 maps to 0.5..9.
    v.filterL.setResonance (0.5f + 8.5f * p.resonance);
    v.filterR.setResonance (0.5f + 8.5f * p.resonance);
    // Key tracking scales cutoff by (frequency / 261.63)^keyTrack, so with keyTrack 1 a note at
    // 523.26 Hz doubles it. Frequencies under 20 Hz count as 20.
    const float base = p.cutoffHz * powf (2.0f, p.keyTrack * log2f (std::max (v.frequency, 20.0f) / 261.63f));
    const double inc = p.lfoRateHz / v.sampleRate;

    for (int j = 0; j < n; ++j)
    {
        float w;
        switch (p.lfoWaveform)
        {
            case 0: w = sinf (2 * pi * v.lfoPhase); break;
            case 1: w = 4 * std::abs (v.lfoPhase - 0.5f) - 1; break;
            case 2: w = v.lfoPhase < 0.5f ? 1.0f : -1.0f; break;
            // Any waveform past 2 uses the held value, which is refreshed at each wrap only for
            // waveform 3.
            default: w = v.lfoHeldValue; break;
        }
        v.lfoPhase += (float) inc;
        if (v.lfoPhase >= 1)
        {
            v.lfoPhase -= 1;
            if (p.lfoWaveform == 3)
                v.lfoHeldValue = 2 * random.nextSampleAndHold (index) - 1;
        }
        // Destinations: 0 moves pitch by up to 50 cents, 1 moves cutoff by up to 3000 Hz, 2 moves
        // pan, and 3 scales amplitude between 0.5 and 1.5 when the depth is 1.
        const float m = p.lfoDepth * w;
        const float lfoCents = p.lfoDestination == 0 ? 50 * m : 0;
        const float lfoHz = p.lfoDestination == 1 ? 3000 * m : 0;
        const float lfoPan = p.lfoDestination == 2 ? m : 0;
        const float lfoAmp = p.lfoDestination == 3 ? 1 + 0.5f * m : 1;

        const float e = v.ampEnv.getNextSample();

        const float x = p.envAmount * e * 6000 + base + lfoHz;
        // Cutoff is held between 20 Hz and 0.45 of the sample rate, which is 21600 Hz at 48 kHz.
        const float cutoff = x < 20 ? 20.0f : (float) std::min ((double) x, 0.45 * v.sampleRate);
        v.filterL.setCutoffFrequency (cutoff);
        v.filterR.setCutoffFrequency (cutoff);

        float sL = 0, sR = 0;
        for (int k = 0; k < N; ++k)
        {
            auto& d = v.drift[(size_t) k];
            d.cyclePhase += (float) (d.rateHz * (1 / v.sampleRate));
            // On each wrap of its slow cycle the oscillator draws a new wander target in -1..1.
            if (d.cyclePhase >= 1)
            {
                d.cyclePhase -= 1;
                d.wanderTarget = 2 * random.nextDriftTarget (index, k) - 1;
            }
            // The easing factor is 0 at phase 0 and 1 at phase 0.5, so wander moves toward the
            // target fastest mid-cycle.
            d.wander += (d.wanderTarget - d.wander) * (0.5f - 0.5f * cosf (2 * pi * d.cyclePhase));

            const float cents = d.wander * driftCents + detuneCents[k] + lfoCents;
            const float ratio = powf (2.0f, cents / 1200);
            const double dt = (double) (ratio * v.frequency) / v.sampleRate;
            const float t = (float) v.sawPhases[(size_t) k];
            const float dtf = (float) dt;
            const float saw = 2 * t - 1 - refPolyBlep (t, dtf);
            float t2 = t + 0.5f;
            if (t2 >= 1) t2 -= 1;
            // The square is built from t and a copy shifted by half a cycle, t2, with a correction
            // at each of its two edges.
            const float square = (t < 0.5f ? 1.0f : -1.0f) + refPolyBlep (t, dtf) - refPolyBlep (t2, dtf);
            v.sawPhases[(size_t) k] += dt;
            if (v.sawPhases[(size_t) k] >= 1) v.sawPhases[(size_t) k] -= 1;
            // oscShape 0 gives a pure saw and 1 a pure square.
            const float s = saw + (square - saw) * p.oscShape;

            const float pos = juce::jlimit (-1.0f, 1.0f, d.wander * driftPan + panPos[k] + lfoPan);
            // Equal-power pan: pos in -1..1 maps theta to 0..pi/2, so pos 0 gives about 0.707 on
            // each side.
            const float theta = (0.5f * pos + 0.5f) * pi / 2;
            const float weight = (k == N - 1 && k == I && f > 0.0001f) ? f : 1.0f;
            sL += s * gains[k] * cosf (theta) * weight;
            sR += s * gains[k] * sinf (theta) * weight;
        }
        sL *= norm;
        sR *= norm;

        // Below 0.0001 the sub is skipped and its phase does not advance.
        if (p.subLevel > 0.0001f)
        {
            // The sub runs an octave down at half the note frequency, with the same shape mix and
            // 0.7 times subLevel, and is added equally to both sides after normalising.
            const double dt = ((double) v.frequency * 0.5) / v.sampleRate;
            const float t = (float) v.subPhase;
            const float dtf = (float) dt;
            const float saw = 2 * t - 1 - refPolyBlep (t, dtf);
            float t2 = t + 0.5f;
            if (t2 >= 1) t2 -= 1;
            const float square = (t < 0.5f ? 1.0f : -1.0f) + refPolyBlep (t, dtf) - refPolyBlep (t2, dtf);
            v.subPhase += dt;
            if (v.subPhase >= 1) v.subPhase -= 1;
            const float s = saw + (square - saw) * p.oscShape;
            const float sub = p.subLevel * s * 0.7f;
            sL += sub;
            sR += sub;
        }

        const float yL = v.filterL.processSample (0, sL);
        const float yR = v.filterR.processSample (0, sR);
        // Envelope, velocity and LFO amplitude scale the filtered signal before it is added to the
        // buffers.
        const float a = e * v.velocity * lfoAmp;
        left[j] += a * yL;
        right[j] += a * yR;
    }
}
