#pragma once

// Every sound parameter as the engine uses it, read once per block: percentages as fractions,
// choices as indices. The waveform preview reads the same record on the message thread.
struct ParamSnapshot
{
    int voices = 7;
    float detune = 0.25f;
    float detuneCurveExponent = 1.0f;
    float phaseLock = 0.0f;
    float mix = 1.0f;
    float width = 0.7f;
    float drift = 0.15f;
    float tilt = 0.0f;
    int mode = 0;
    float oscShape = 0.0f;
    float subLevel = 0.0f;
    int filterType = 2;
    float cutoffHz = 80.0f;
    float keyTrack = 0.6f;
    float resonance = 0.2f;
    float envAmount = 0.0f;
    float attackSeconds = 0.006f;
    float decaySeconds = 0.12f;
    float sustain = 0.85f;
    float releaseSeconds = 0.25f;
    float lfoRateHz = 2.0f;
    float lfoDepth = 0.0f;
    int lfoWaveform = 0;
    int lfoDestination = 0;
};
