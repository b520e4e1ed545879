/*
 * Builds and reads state blocks for the state tests. blockWithXml writes the framework's binary
 * wrapper around any text with any length field, and loadState restores it. allRaw and setAll move
 * every parameter as an id-to-value map, so two processors compare with one map equality.
 * nonDefaults lists all 25 parameters.
 */
#pragma once

#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace testutils
{
// The text repeated count times (hostile inputs are made of repeats).
inline std::string repeated (const std::string& text, int count)
{
    std::string result;
    // A negative count is treated as zero, giving an empty string instead of a huge reserve.
    result.reserve (text.size() * (size_t) std::max (count, 0));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// The framework's binary wrapper around an XML text, built by hand so that tests can break it.
inline juce::MemoryBlock blockWithXml (const std::string& text, std::optional<int> lengthField = {})
{
    juce::MemoryBlock block;
    // swapIfBigEndian leaves both header words little-endian in memory on any host.
    const auto magic = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356);
    // Without lengthField the field holds the text size; a negative value wraps when cast, so -5
    // is written as 4294967291.
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) lengthField.value_or ((int) text.size()));
    block.append (&magic, 4);
    block.append (&length, 4);
    block.append (text.data(), text.size());
    // One zero byte closes the text and is not counted in the length field.
    block.append ("", 1);
    return block;
}

inline void loadState (LumivoxAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

inline std::map<juce::String, float> allRaw (LumivoxAudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* id : ParamIDs::all)
        values[id] = getRaw (p, id);
    return values;
}

inline void setAll (LumivoxAudioProcessor& p, const std::map<juce::String, float>& values)
{
    for (const auto& [id, v] : values)
        setRaw (p, id, v);
}

// A legal, non-default value for every parameter.
inline const std::map<juce::String, float> nonDefaults = {
    { "voices", 19 }, { "detune", 61.5f }, { "detune_curve", 12.25f }, { "phase", 33 }, { "mix", 44.44f },
    { "width", -35 }, { "drift", 80 }, { "tilt", -42.5f }, { "mode", 2 }, { "osc_shape", 27 },
    { "sub_level", 66 }, { "filter_type", 1 }, { "filter_cutoff", 1234.56f }, { "filter_keytrack", 5 },
    { "filter_resonance", 91 }, { "filter_env_amount", -77 }, { "amp_attack", 0.4321f },
    { "amp_decay", 2.5f }, { "amp_sustain", 12 }, { "amp_release", 7.25f }, { "lfo_rate", 13.5f },
    { "lfo_depth", 55 }, { "lfo_waveform", 3 }, { "lfo_destination", 2 }, { "output_gain", 9.5f },
};
} // namespace testutils
