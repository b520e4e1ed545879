#pragma once

#include "processor/PluginProcessor.h"

#include <optional>
#include <vector>

// The parameter set as the synthesizer defines it, taken from a processor of the shared code
// built into this program: what a host must find in the bundles. It is only ever asked
// questions; the plug-ins under test are the binaries in the bundles.
class ReferenceSynth
{
public:
    struct Parameter
    {
        int index = 0;
        juce::String id, name, label;
        float minimum = 0, maximum = 1, defaultValue = 0;
        bool wholeNumbers = false;
        juce::StringArray choices;
        const juce::RangedAudioParameter* parameter = nullptr;
    };

    ReferenceSynth();

    const std::vector<Parameter>& getParameters() const noexcept { return parameters; }

    // The 25 raw values a processor holds after loading this state block, or nothing if it
    // ignores the block.
    std::optional<std::vector<float>> valuesIn (const juce::MemoryBlock& stateBlock) const;

    // The state block of a processor with every parameter at its default.
    const juce::MemoryBlock& getDefaultStateBlock() const noexcept { return defaultStateBlock; }

    juce::Rectangle<int> getEditorBounds() const noexcept { return editorBounds; }

    double getTailSeconds() const;

private:
    LumivoxAudioProcessor processor;
    std::vector<Parameter> parameters;
    juce::MemoryBlock defaultStateBlock;
    juce::Rectangle<int> editorBounds;
};
