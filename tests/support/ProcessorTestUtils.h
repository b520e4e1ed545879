#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace testutils
{
inline juce::RangedAudioParameter& param (LumivoxAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.valueTreeState.getParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *parameter;
}

// Sets a parameter from a value in its own units, the way the editor and presets do.
inline void setRaw (LumivoxAudioProcessor& p, const juce::String& id, float raw)
{
    auto& parameter = param (p, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (raw));
}

inline float getRaw (LumivoxAudioProcessor& p, const juce::String& id)
{
    return p.valueTreeState.getRawParameterValue (id)->load();
}

inline juce::MemoryBlock saveState (LumivoxAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace testutils
