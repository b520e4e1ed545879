/*
 * Turns the preset bank's rows into (parameter id, value) lists and keeps the finished bank in one
 * static. It also answers which bank indices belong to a category and writes a chosen preset into
 * the processor's parameters.
 */
#include "presets/FactoryPresets.h"
#include "presets/FactoryPresetBank.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

FactoryPreset makeFactoryPreset (int category, const char* name, const PresetSettings& s)
{
    namespace id = ParamIDs;
    // Ids are listed in ParamIDs::all order, so every preset sets all 25 parameters. The four int
    // choice fields are cast to float; for example, highpass index 2 becomes 2.0f.
    return { category,
             name,
             {
                 { id::voices, s.voices },
                 { id::detune, s.detune },
                 { id::detuneCurve, s.detuneCurve },
                 { id::phase, s.phase },
                 { id::mix, s.mix },
                 { id::width, s.width },
                 { id::drift, s.drift },
                 { id::tilt, s.tilt },
                 { id::mode, (float) s.mode },
                 { id::oscShape, s.oscShape },
                 { id::subLevel, s.subLevel },
                 { id::filterType, (float) s.filterType },
                 { id::filterCutoff, s.filterCutoff },
                 { id::filterKeytrack, s.filterKeytrack },
                 { id::filterResonance, s.filterResonance },
                 { id::filterEnvAmount, s.filterEnvAmount },
                 { id::ampAttack, s.ampAttack },
                 { id::ampDecay, s.ampDecay },
                 { id::ampSustain, s.ampSustain },
                 { id::ampRelease, s.ampRelease },
                 { id::lfoRate, s.lfoRate },
                 { id::lfoDepth, s.lfoDepth },
                 { id::lfoWaveform, (float) s.lfoWaveform },
                 { id::lfoDestination, (float) s.lfoDestination },
                 { id::outputGain, s.outputGain },
             } };
}

const std::vector<FactoryPreset>& getFactoryPresets()
{
    // Initialised on the first call only, and C++ makes that initialisation thread-safe; every
    // later call returns the same vector.
    static const std::vector<FactoryPreset> bank = buildFactoryPresetBank();
    return bank;
}

std::vector<int> getPresetIndicesForCategory (int category)
{
    std::vector<int> indices;
    const auto& bank = getFactoryPresets();

    // A linear scan in bank order, so the results come out ascending: pad (1) gives indices 8
    // through 15.
    for (size_t i = 0; i < bank.size(); ++i)
        if (bank[i].category == category)
            indices.push_back ((int) i);

    return indices;
}

void applyFactoryPreset (LumivoxAudioProcessor& processor, int bankIndex)
{
    const auto& bank = getFactoryPresets();

    // Taken as unsigned, a negative index is out of range too.
    if ((size_t) (unsigned) bankIndex >= bank.size())
        return;

    // convertTo0to1 maps each value from its own units through the parameter's range into the 0..1
    // form that setValueNotifyingHost takes. An id the tree does not know gives null and is
    // skipped.
    for (const auto& [id, value] : bank[(size_t) bankIndex].values)
        if (auto* parameter = processor.valueTreeState.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
