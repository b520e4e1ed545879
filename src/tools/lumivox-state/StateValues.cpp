#include "StateValues.h"

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <charconv>

namespace
{
StateValues readValues (LumivoxAudioProcessor& processor)
{
    StateValues values;

    for (auto* id : ParamIDs::all)
        values.emplace_back (id, processor.valueTreeState.getRawParameterValue (id)->load());

    return values;
}

void setAllNormalised (LumivoxAudioProcessor& processor, float normalised)
{
    for (auto* id : ParamIDs::all)
        processor.valueTreeState.getParameter (id)->setValueNotifyingHost (normalised);
}
} // namespace

std::optional<StateValues> valuesAfterLoading (const juce::MemoryBlock& block)
{
    // A block that the processor accepts replaces every parameter (from the block, or with its
    // default where the block has no value for it). So two processors that start from opposite
    // ends of every range agree afterwards exactly when the block was accepted.
    LumivoxAudioProcessor atBottom, atTop;
    setAllNormalised (atBottom, 0.0f);
    setAllNormalised (atTop, 1.0f);

    atBottom.setStateInformation (block.getData(), (int) block.getSize());
    atTop.setStateInformation (block.getData(), (int) block.getSize());

    auto values = readValues (atBottom);

    if (values != readValues (atTop))
        return std::nullopt;

    return values;
}

EncodedState blockWithValues (const StateValues& values)
{
    EncodedState result;
    LumivoxAudioProcessor processor;

    for (const auto& [id, value] : values)
    {
        auto* parameter = processor.valueTreeState.getParameter (id);

        if (parameter == nullptr)
        {
            result.error = "no parameter is called \"" + id + "\"";
            return result;
        }

        // Refused rather than clamped: a value the caller did not mean would end up in the block.
        const auto& range = parameter->getNormalisableRange();

        if (value < range.start || value > range.end)
        {
            result.error = formatValue (value) + " is outside the range of " + id + " ("
                         + formatValue (range.start) + " to " + formatValue (range.end) + ")";
            return result;
        }

        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    processor.getStateInformation (result.block);
    return result;
}

juce::String formatValue (float value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return juce::String (text, (size_t) (result.ptr - text));
}
