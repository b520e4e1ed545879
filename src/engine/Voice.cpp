/*
 * Builds a voice's block settings and note state. prepare must run before the first note: it gives
 * the envelope its sample rate and settings and resets drift, filters and sub phase. startNote
 * then sets the pitch, scatters the saw phases and triggers the envelope.
 */
#include "engine/Voice.h"

#include <cmath>

juce::ADSR::Parameters envelopeParameters (const ParamSnapshot& p) noexcept
{
    return { std::max (p.attackSeconds, 0.0005f),
             std::max (p.decaySeconds, 0.0005f),
             juce::jlimit (0.0f, 1.0f, p.sustain),
             std::max (p.releaseSeconds, 0.0005f) };
}

void initialiseDrift (std::array<DriftState, Voice::maxSaws>& drift)
{
    for (int k = 0; k < Voice::maxSaws; ++k)
    {
        // The seed depends only on k, so each saw index gets the same draws on every call. rateHz
        // falls in [0.05, 0.4) and wander in [-1, 1).
        juce::Random random (k * 7919 + 104729);
        const float r1 = random.nextFloat();
        const float r2 = random.nextFloat();
        const float r3 = random.nextFloat();

        auto& d = drift[(size_t) k];
        d.rateHz = r1 * 0.35f + 0.05f;
        d.cyclePhase = r2;
        d.wander = d.wanderTarget = 2.0f * r3 - 1.0f;
    }
}

void Voice::prepare (double newSampleRate, const ParamSnapshot& p)
{
    sampleRate = newSampleRate;
    initialiseDrift (drift);

    unisonCount.reset (newSampleRate, 0.03);
    // Jumping to the target stops the 30 ms ramp from gliding after a rate change.
    unisonCount.setCurrentAndTargetValue (unisonCount.getTargetValue());

    ampEnv.setSampleRate (newSampleRate);
    // An envelope that has never been given its settings has no attack slope, and its first
    // note would jump straight to full level with a click.
    ampEnv.setParameters (envelopeParameters (p));

    filterL.reset();
    filterR.reset();

    subPhase = 0.0;
}

void Voice::startNote (int note, float noteVelocity, double newSampleRate, float phaseLock, juce::int64 phaseSeed)
{
    sampleRate = newSampleRate;
    noteNumber = note;
    velocity = noteVelocity;
    // Equal temperament from note 69 at 440 Hz: note 81 gives 880 Hz and note 60 about 261.6 Hz.
    frequency = (float) (440.0 * std::pow (2.0, (note - 69) / 12.0));

    juce::Random random (phaseSeed);
    for (auto& phase : sawPhases)
        phase = random.nextDouble() * (1.0 - phaseLock);

    subPhase = 0.0;
    lfoPhase = 0.0f;
    lfoHeldValue = 0.0f;
    unisonCount.setCurrentAndTargetValue (unisonCount.getTargetValue());
    ampEnv.noteOn();
}
