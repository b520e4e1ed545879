#include "HostSide.h"
#include "MessageThread.h"

#include <cmath>

Instance createPreparedInstance (CheckContext& context, double sampleRate, int blockSize)
{
    Instance instance;
    juce::String error;
    onMessageThread ([&] { instance = context.plugin.createInstance (sampleRate, blockSize, error); });

    if (instance == nullptr)
    {
        context.log.expect (false, "a new instance of the plug-in", error);
        return {};
    }

    prepare (*instance, sampleRate, blockSize);
    return instance;
}

void destroyInstance (Instance& instance)
{
    onMessageThread ([&]
    {
        if (instance != nullptr)
            instance->releaseResources();

        instance.reset();
    });
}

void prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    // Only prepareToPlay: the framework's VST3 host skips preparing an active plug-in whose
    // rate and block size it already holds, so setting them first would leave the plug-in
    // prepared for the previous block size.
    onMessageThread ([&] { instance.prepareToPlay (sampleRate, blockSize); });
}

std::vector<juce::AudioProcessorParameter*> findSynthParameters (const CheckContext& context, juce::AudioPluginInstance& instance)
{
    std::vector<juce::AudioProcessorParameter*> found;
    const auto hosted = instance.getParameters();

    for (const auto& parameter : context.reference.getParameters())
    {
        juce::AudioProcessorParameter* match = nullptr;

        if (context.plugin.getFormat() == HostedPlugin::Format::vst3)
        {
            // A VST3 host numbers the parameters as the plug-in lists them.
            match = hosted[parameter.index];
        }
        else
        {
            // An LV2 host knows each parameter by its URI, which ends in the identifier.
            for (auto* p : hosted)
                if (const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (p))
                    if (withId->getParameterID().endsWith (":" + parameter.id))
                        match = p;
        }

        found.push_back (match);
    }

    return found;
}

namespace
{
// An LV2 host sees a parameter in its own units over a plain linear range.
juce::NormalisableRange<float> lv2HostRange (const ReferenceSynth::Parameter& parameter)
{
    return { parameter.minimum, parameter.maximum };
}
} // namespace

float hostValueFor (const CheckContext& context, const ReferenceSynth::Parameter& parameter, float rawValue)
{
    if (context.plugin.getFormat() == HostedPlugin::Format::vst3)
        return parameter.parameter->convertTo0to1 (rawValue);

    return lv2HostRange (parameter).convertTo0to1 (rawValue);
}

float rawValueReaching (const CheckContext& context, const ReferenceSynth::Parameter& parameter, float hostValue)
{
    const auto& p = *parameter.parameter;

    if (context.plugin.getFormat() == HostedPlugin::Format::vst3)
        return p.convertFrom0to1 (hostValue);

    // The host sends the value in the parameter's units, as a whole number where the
    // description says so (cut towards zero, as the framework's LV2 host does), and the
    // plug-in then keeps the nearest value its own range allows.
    auto sent = lv2HostRange (parameter).convertFrom0to1 (hostValue);

    if (parameter.wholeNumbers)
        sent = (float) (int) sent;

    return p.convertFrom0to1 (p.convertTo0to1 (sent));
}

float rawValueShown (const CheckContext& context, const ReferenceSynth::Parameter& parameter, float hostValue)
{
    if (context.plugin.getFormat() == HostedPlugin::Format::vst3)
        return parameter.parameter->convertFrom0to1 (hostValue);

    return lv2HostRange (parameter).convertFrom0to1 (hostValue);
}

bool sameRawValue (const ReferenceSynth::Parameter& parameter, float a, float b)
{
    // A host may show the value it set, which the plug-in keeps to its own steps.
    const auto interval = parameter.parameter->getNormalisableRange().interval;
    return std::abs (a - b) <= juce::jmax (1.0e-5f * std::abs (b), interval * 0.501f);
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    onMessageThread ([&] { instance.getStateInformation (state); });
    return state;
}

void restoreState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    onMessageThread ([&] { instance.setStateInformation (state.getData(), (int) state.getSize()); });
}

void runQuietBlocks (juce::AudioPluginInstance& instance, int numBlocks, int blockSize)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, instance.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < numBlocks; ++i)
    {
        buffer.clear();
        midi.clear();
        instance.processBlock (buffer, midi);
    }
}
