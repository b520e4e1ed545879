#pragma once

#include "engine/ParamSnapshot.h"
#include "engine/RandomSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>

// The engine's formulas transcribed literally, one sample and one saw at a time, with the
// framework's own filter, envelope and smoother classes. It is slow on purpose: the real
// engine is allowed to compute differently (tables, vector loops) but must sound the same.
class ReferenceSynth
{
public:
    ReferenceSynth (double sampleRate, juce::int64 seed, const ParamSnapshot& p, float outputGainDb);

    void processBlock (float* left, float* right, int n, const juce::MidiBuffer& midi,
                       const ParamSnapshot& p, float outputGainDb);

    // The phase of saw k of a voice, and whether the voice sounds: for comparing pitch.
    double sawPhase (int voice, int k) const { return voices[(size_t) voice].sawPhases[(size_t) k]; }
    bool isVoiceActive (int voice) const { return voices[(size_t) voice].ampEnv.isActive(); }

private:
    struct Drift { float rateHz = 0.1f, cyclePhase = 0, wander = 0, wanderTarget = 0; };

    struct RefVoice
    {
        double sampleRate = 44100.0;
        int noteNumber = -1;
        float velocity = 0, frequency = 440;
        std::array<double, 24> sawPhases {};
        std::array<Drift, 24> drift {};
        double subPhase = 0;
        float lfoPhase = 0, lfoHeldValue = 0;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> unisonCount { 7.0f };
        juce::ADSR ampEnv;
        juce::dsp::StateVariableTPTFilter<float> filterL, filterR;
    };

    void handleMidi (const juce::MidiMessage& m, const ParamSnapshot& p);
    void renderVoice (RefVoice& v, int index, const ParamSnapshot& p, float* left, float* right, int n);
    void updateTilt (float t);

    double sampleRate;
    RandomSource random;
    std::array<RefVoice, 8> voices;
    std::uint32_t noteCounter = 0;
    std::array<std::uint32_t, 8> stamps {};
    juce::dsp::IIR::Filter<float> lowL, lowR, highL, highR;
    float lastTilt = std::numeric_limits<float>::quiet_NaN();
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain { 1.0f };
};
