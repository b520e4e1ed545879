/*
 * Answers questions about the synthesizer from a LumivoxAudioProcessor built into this program.
 * The constructor records each ranged parameter with its raw range and default, the default state
 * block and the editor size. valuesIn loads a state block into fresh processors and reads back raw
 * values in the same order as the recorded parameters.
 */
#include "ReferenceSynth.h"
#include "MessageThread.h"
#include "editor/PluginEditor.h"

ReferenceSynth::ReferenceSynth()
{
    for (auto* p : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (p);

        // Parameters without a range are left out, so the list can be shorter than the
        // processor's.
        if (ranged == nullptr)
            continue;

        Parameter parameter;
        parameter.index = p->getParameterIndex();
        parameter.id = ranged->getParameterID();
        parameter.name = ranged->getName (1024);
        parameter.label = ranged->getLabel();
        parameter.minimum = ranged->getNormalisableRange().start;
        parameter.maximum = ranged->getNormalisableRange().end;
        // getDefaultValue is normalised, so it is converted to the raw range to match minimum and
        // maximum.
        parameter.defaultValue = ranged->convertFrom0to1 (ranged->getDefaultValue());
        parameter.parameter = ranged;

        if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (ranged))
            parameter.choices = choice->choices;

        // Choice and int parameters hold only whole raw values.
        parameter.wholeNumbers = ! parameter.choices.isEmpty() || dynamic_cast<const juce::AudioParameterInt*> (ranged) != nullptr;
        parameters.push_back (parameter);
    }

    // Taken right after construction, while every parameter is still at its default.
    processor.getStateInformation (defaultStateBlock);
    editorBounds = { LumivoxAudioProcessorEditor::editorWidth, LumivoxAudioProcessorEditor::editorHeight };
}

std::optional<std::vector<float>> ReferenceSynth::valuesIn (const juce::MemoryBlock& stateBlock) const
{
    // A block the processor accepts sets every parameter (from the block, or to its default),
    // so processors that start at opposite ends of every range agree after it exactly when the
    // block was accepted.
    std::vector<float> ends[2];

    onMessageThread ([&]
    {
        for (int end = 0; end < 2; ++end)
        {
            LumivoxAudioProcessor reader;

            // One reader starts with every parameter at normalised 0 and the other at normalised
            // 1.
            for (auto* p : reader.getParameters())
                p->setValueNotifyingHost ((float) end);

            reader.setStateInformation (stateBlock.getData(), (int) stateBlock.getSize());

            for (const auto& parameter : parameters)
                ends[end].push_back (reader.valueTreeState.getRawParameterValue (parameter.id)->load());
        }
    });

    // Any parameter the block left alone still differs between the two readers.
    if (ends[0] != ends[1])
        return std::nullopt;

    return ends[0];
}

double ReferenceSynth::getTailSeconds() const
{
    return processor.getTailLengthSeconds();
}
