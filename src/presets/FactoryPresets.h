#pragma once

#include <utility>
#include <vector>

class LumivoxAudioProcessor;

// One entry of the built-in bank: a category index (0 BASS, 1 PAD, 2 LEAD, 3 PLUCK, 4 FX), a
// display name and all 25 parameter values as (parameter id, value in the parameter's own
// units), in parameter order. Choice parameters hold their choice index as a float.
struct FactoryPreset
{
    int category;
    const char* name;
    std::vector<std::pair<const char*, float>> values;
};

// The sound of one preset as it is written down in the bank, one field per parameter in
// parameter order. The four choice parameters are choice indices.
struct PresetSettings
{
    float voices;
    float detune;
    float detuneCurve;
    float phase;
    float mix;
    float width;
    float drift;
    float tilt;
    int mode;
    float oscShape;
    float subLevel;
    int filterType;
    float filterCutoff;
    float filterKeytrack;
    float filterResonance;
    float filterEnvAmount;
    float ampAttack;
    float ampDecay;
    float ampSustain;
    float ampRelease;
    float lfoRate;
    float lfoDepth;
    int lfoWaveform;
    int lfoDestination;
    float outputGain;
};

FactoryPreset makeFactoryPreset (int category, const char* name, const PresetSettings&);

// The 40 presets, eight per category in category order. Built on first use, never changed.
const std::vector<FactoryPreset>& getFactoryPresets();

// Bank indices of the presets in one category, ascending; empty for an unknown category.
std::vector<int> getPresetIndicesForCategory (int category);

// Writes the preset's 25 values into the processor's parameters, one at a time, as if each
// control had been set by hand. An index outside the bank changes nothing.
void applyFactoryPreset (LumivoxAudioProcessor& processor, int bankIndex);
