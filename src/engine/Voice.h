#pragma once

#include "engine/DriftState.h"
#include "engine/ParamSnapshot.h"
#include "engine/VoiceFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// One of the eight polyphonic voices: a note's saw stack, its envelope, LFO and filters.
// A voice is in use exactly while its envelope is active.
struct Voice
{
    static constexpr int maxSaws = 24;

    double sampleRate = 44100.0;
    int noteNumber = -1;
    float velocity = 0.0f;
    float frequency = 440.0f;
    std::array<double, maxSaws> sawPhases {};
    std::array<DriftState, maxSaws> drift {};
    double subPhase = 0.0;
    float lfoPhase = 0.0f;
    float lfoHeldValue = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> unisonCount { 7.0f };
    juce::ADSR ampEnv;
    VoiceFilter filterL, filterR;

    bool isActive() const noexcept { return ampEnv.isActive(); }

    // Readies the voice for a (new) sample rate; a sounding note keeps its envelope stage.
    void prepare (double newSampleRate, const ParamSnapshot& p);

    // Starts a note; a voice that still sounds (a steal or a re-strike) attacks from its
    // present level. `phaseSeed` seeds the saws' start phases.
    void startNote (int note, float noteVelocity, double newSampleRate, float phaseLock, juce::int64 phaseSeed);
};

// The envelope settings of a block: every time has a floor of 0.5 ms.
juce::ADSR::Parameters envelopeParameters (const ParamSnapshot& p) noexcept;

// The drift states every voice starts from: fixed, so all voices begin alike.
void initialiseDrift (std::array<DriftState, Voice::maxSaws>& drift);
