#include "processor/PluginProcessor.h"

#include "processor/ParameterIds.h"
#include "processor/StateBlockReader.h"
#include "processor/StateBlockWriter.h"

// The state block is read and written by our own strict code: the framework's XML parser is
// never handed outside data, and a save always writes the 25 current values, whatever a
// restored block held besides them.

void LumivoxAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::array<float, ParamIDs::count> rawValues {};

    {
        const juce::ScopedLock lock (stateLock);

        for (size_t i = 0; i < rawValues.size(); ++i)
            rawValues[i] = valueTreeState.getRawParameterValue (ParamIDs::all[i])->load();
    }

    const auto block = writeStateBlock (rawValues);
    destData.replaceAll (block.data(), block.size());
}

void LumivoxAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto stored = readStateBlock (data, (size_t) sizeInBytes);

    if (! stored.has_value())
        return;

    const juce::ScopedLock lock (stateLock);

    // Each parameter takes its stored value, or its default where the block has none, through
    // the same steps the parameter tree takes for a restored tree: untouched when the value is
    // already there, otherwise clamped and snapped by the parameter's own range.
    for (size_t i = 0; i < stored->size(); ++i)
    {
        auto* parameter = valueTreeState.getParameter (ParamIDs::all[i]);
        const auto target = (*stored)[i].value_or (parameter->convertFrom0to1 (parameter->getDefaultValue()));

        if (target != valueTreeState.getRawParameterValue (ParamIDs::all[i])->load())
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (target));
    }
}
