#pragma once

#include "engine/DriftState.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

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
    juce::dsp::StateVariableTPTFilter<float> filterL, filterR;

    bool isActive() const noexcept { return ampEnv.isActive(); }
};
